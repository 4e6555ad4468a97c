// The byte index's marking built for 64-byte vectors, with AVX-512.
#include "utf8_lanes_avx512.hpp"

#define HARNESS_UTF8_ENGINE_CODE HARNESS_AVX512_CODE
#include "byte_index_engine.hpp"

namespace json::byte_index {

const MarkBlocks avx512 = &Marker<harness::utf8_engine::Avx512Lanes>::mark;

}  // namespace json::byte_index
