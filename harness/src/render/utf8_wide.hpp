// The wide UTF-8 path: bytes classified sixty-four at a time into lane masks, and ill-formed places
// rewritten sixteen lanes at a time by compressing an expanded copy. Only for processors that
// `available` accepts; on others, and on other architectures, the portable path is used.
#pragma once

#include <string>
#include <string_view>

// The wide path is built for x86-64 processors, by compilers that compile single functions for
// other instruction sets than the rest.
#if defined(__x86_64__) && defined(__GNUC__)
#define HARNESS_UTF8_WIDE 1
#else
#define HARNESS_UTF8_WIDE 0
#endif

namespace harness::utf8_wide {

// True when this processor has the instructions the wide path is built with.
bool available();

#if HARNESS_UTF8_WIDE
bool is_valid(std::string_view bytes);

std::string lossy_text(std::string_view bytes);
#endif

}  // namespace harness::utf8_wide
