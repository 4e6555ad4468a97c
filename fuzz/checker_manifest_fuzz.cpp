// The checker's manifest reader on arbitrary text: a manifest or a manifest error, never a crash;
// an accepted scan root stays inside the project root, and an error's position lies in the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "manifest.hpp"

namespace {

// A normalised prefix is "" or names relative to the project root, with no way out of it.
bool stays_inside(std::string_view prefix) {
    if (prefix.starts_with('/'))
        return false;
    for (const char c : prefix) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    std::size_t start = 0;
    while (start <= prefix.size()) {
        const std::size_t end = std::min(prefix.find('/', start), prefix.size());
        const std::string_view component = prefix.substr(start, end - start);
        if (component == ".." || (component.empty() && !prefix.empty()))
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const ferrule::Manifest manifest = ferrule::parse_manifest(text);
        for (const ferrule::ScanRoot& root : manifest.roots) {
            if (!stays_inside(root.prefix))
                std::abort();
        }
    } catch (const ferrule::ManifestError& error) {
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        if (error.line() > lines + 1)
            std::abort();
    }
    return 0;
}
