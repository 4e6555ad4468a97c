// Lossy decoding and the validity check agree with the plain reference decoder on every input,
// along each path this processor runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reference_utf8.hpp"
#include "support/lossy_text.hpp"
#include "support/utf8.hpp"
#include "support/utf8_path.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fuzz::ReferenceDecoding expected = fuzz::reference_decoding(bytes);
    for (const harness::Utf8Path path : harness::all_utf8_paths) {
        if (!harness::utf8_path_available(path))
            continue;
        if (harness::lossy_text(bytes, path) != expected.text)
            std::abort();
        if (harness::is_valid_utf8(bytes, path) != (expected.replacements == 0))
            std::abort();
    }
    return 0;
}
