# Sourced by the stand-in checkers of the suite's end-to-end tests. The functions below answer
# each scenario as a correct checker would; each stand-in redefines the one or two it gets wrong
# and then calls `answer`. The manifest in the working directory tells which scenario runs.

standard_report() {
    printf '%s\n' '{"requirements": [{"id": "REQ-BUILD-ROOT", "stages": {"impl":' \
        '{"required": true, "evidence": [{"path": "CMakeLists.txt", "line": 1}]}}}],' \
        '"findings": []}'
}

off_report() {
    printf '%s\n' '{"requirements": [{"id": "REQ-BUILD-ROOT", "stages": {"impl":' \
        '{"required": true, "evidence": [{"path": "CMakeLists.txt", "line": 1}]}}}],' \
        '"findings": [{"kind": "malformed_tag", "path": "build/junk.md", "line": 1},' \
        '{"kind": "undeclared_requirement", "path": "build/vendored.c", "line": 1}]}'
}

overlap_report() {
    printf '%s\n' '{"requirements": [{"id": "REQ-OVERLAP-ONE", "stages": {"impl":' \
        '{"required": true, "evidence": [{"path": "src/lib.rs", "line": 1}]}}}],' \
        '"findings": []}'
}

unknown_strategy() {
    printf '%s\n' "error[manifest_error]: unknown git strategy: git 'tracked'" >&2
    exit 2
}

answer() {
    manifest=$(cat ferrule.toml)
    case "$*|$manifest" in
        'check --json|'*REQ-OVERLAP-ONE*) overlap_report ;;
        "check|"*'git = "tracked"'*) unknown_strategy ;;
        'check --json|'*'git = "off"'*) off_report ;;
        'check --json|'*) standard_report ;;
        *)
            printf 'unexpected arguments: %s\n' "$*" >&2
            exit 64
            ;;
    esac
}
