/*
 * Turns a symbol name into readable C++ with the ABI demangler, whose malloc'd result the
 * unique_ptr hands to std::free.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "failure/stack_frames.hpp"

namespace harness {

std::string demangled_name(const char* name) {
    if (name == nullptr) {
        return "<unknown>";
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

}  // namespace harness
