// The UTF-8 paths of x86-64: sixteen-byte vectors (SSE2) on every processor, AVX2 and AVX-512
// where the processor has them.
#include "utf8_paths.hpp"

namespace harness::utf8_paths {

const PathFunctions& functions(Utf8Path path) {
    switch (path) {
        case Utf8Path::avx2:
            return avx2;
        case Utf8Path::avx512:
            return avx512;
        case Utf8Path::portable16:
            break;
    }
    return portable16;
}

}  // namespace harness::utf8_paths
