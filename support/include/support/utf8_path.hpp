// The paths the UTF-8 validity check and the lossy decoding can take: one algorithm, built for
// three vector widths. Sixteen bytes at a time with portable vector arithmetic runs everywhere (on
// x86-64 it is SSE2, which every processor has); 32 bytes at a time with AVX2 and 64 bytes at a
// time with AVX-512's byte instructions run on x86-64 processors that have them. All give the same
// results; the functions without a path take the fastest this processor runs.
#pragma once

#include <array>
#include <string_view>

namespace harness {

enum class Utf8Path { portable16, avx2, avx512 };

// Every path, from the narrowest vectors to the widest.
inline constexpr std::array<Utf8Path, 3> all_utf8_paths = {Utf8Path::portable16, Utf8Path::avx2,
                                                           Utf8Path::avx512};

// The path's name, as its enumerator is spelt.
std::string_view utf8_path_name(Utf8Path path);

// True when this processor runs the path.
bool utf8_path_available(Utf8Path path);

// The fastest path this processor runs (the widest), decided once.
Utf8Path fastest_utf8_path();

// The validity check along a given path, which must be available.
bool is_valid_utf8(std::string_view bytes, Utf8Path path);

}  // namespace harness
