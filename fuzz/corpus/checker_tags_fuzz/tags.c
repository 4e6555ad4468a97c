// [impl->REQ-BUILD-ROOT]
int a[node->id];
# [test -> REQ-2] [bad->] [impl->REQ-3][impl->req]
