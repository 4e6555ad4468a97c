// The wide UTF-8 path, for processors that `available` accepts; on others, and on other
// architectures, the portable path is used. What makes it fast:
// - Well-formed text is checked sixty-four bytes at a time, with three table lookups per pair of
//   adjacent bytes and two comparisons for the third and fourth bytes of sequences; runs of ASCII
//   are skipped 256 bytes at a time.
// - Checked bytes are appended a 16 KiB block at a time, while the block is in the nearest cache,
//   so that the input is read from memory once.
// - From the first ill-formed place on, each byte's role (kept, replaced, dropped) is classified as
//   a lane mask. One pass sums the text's exact size, so that the text is given its room once;
//   the second writes it, rewriting sixteen lanes at a time into three slots each and compressing
//   away the slots that are not kept.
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
