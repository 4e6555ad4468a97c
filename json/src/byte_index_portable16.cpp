// The byte index's marking built for sixteen-byte vectors, on every processor.
#include "utf8_lanes_portable16.hpp"

#define HARNESS_UTF8_ENGINE_CODE
#include "byte_index_engine.hpp"

namespace json::byte_index {

const MarkBlocks portable16 = &Marker<harness::utf8_engine::Portable16Lanes>::mark;

}  // namespace json::byte_index
