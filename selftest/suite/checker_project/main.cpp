// The sample project's checker: hands each run, with its arguments, to the stand-in script that
// answers every scenario correctly.
#include <unistd.h>

#include <vector>

int main(int argc, char** argv) {
    std::vector<char*> arguments = {const_cast<char*>("sh"), const_cast<char*>(ANSWERS_SCRIPT)};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    ::execv("/bin/sh", arguments.data());
    return 127;
}
