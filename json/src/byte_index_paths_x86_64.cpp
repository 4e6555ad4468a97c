// The byte index's paths on x86-64: sixteen-byte vectors (SSE2) on every processor, AVX2 and
// AVX-512 where the processor has them.
#include "byte_index.hpp"

namespace json::byte_index {

MarkBlocks marking(harness::Utf8Path path) {
    switch (path) {
        case harness::Utf8Path::avx2:
            return avx2;
        case harness::Utf8Path::avx512:
            return avx512;
        case harness::Utf8Path::portable16:
            break;
    }
    return portable16;
}

}  // namespace json::byte_index
