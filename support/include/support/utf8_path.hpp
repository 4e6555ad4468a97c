// The ways the UTF-8 validity check and the lossy decoding can classify bytes: the portable way,
// sixteen bytes at a time with plain vector arithmetic, runs everywhere; the wide way, sixty-four
// bytes at a time with byte-mask instructions, runs where the processor has them. Both give the
// same results; the public functions take the fastest this processor runs.
#pragma once

#include <string_view>

namespace harness {

enum class Utf8Path { portable, wide };

// True when this processor runs the path.
bool utf8_path_available(Utf8Path path);

// The fastest path this processor runs, decided once.
Utf8Path fastest_utf8_path();

// The validity check along a given path, which must be available.
bool is_valid_utf8(std::string_view bytes, Utf8Path path);

}  // namespace harness
