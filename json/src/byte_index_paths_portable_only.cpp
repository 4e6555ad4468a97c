// The byte index's paths where only the sixteen-byte one is built.
#include "byte_index.hpp"

namespace json::byte_index {

MarkBlocks marking(harness::Utf8Path) {
    return portable16;
}

}  // namespace json::byte_index
