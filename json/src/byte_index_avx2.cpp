// The byte index's marking built for 32-byte vectors, with AVX2.
#include "utf8_lanes_avx2.hpp"

#define HARNESS_UTF8_ENGINE_CODE HARNESS_AVX2_CODE
#include "byte_index_engine.hpp"

namespace json::byte_index {

const MarkBlocks avx2 = &Marker<harness::utf8_engine::Avx2Lanes>::mark;

}  // namespace json::byte_index
