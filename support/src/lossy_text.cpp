#include "support/lossy_text.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "support/utf8_path.hpp"
#include "text_out.hpp"
#include "utf8_blocks.hpp"
#include "utf8_wide.hpp"

namespace harness {

namespace {

using utf8_blocks::block_size;

// A byte, or U+FFFD REPLACEMENT CHARACTER in UTF-8, is written as one 32-bit word whose first
// bytes in memory are the ones that count.
constexpr bool little_endian = std::endian::native == std::endian::little;
constexpr std::uint32_t replacement_word = little_endian ? 0x00BDBFEF : 0xEFBFBD00;
constexpr int first_byte_shift = little_endian ? 0 : 24;

// Writes a block whose bytes have the given roles: kept bytes as they are, a U+FFFD for each
// replaced one, nothing for dropped ones; each lane with one store, without branching on its role.
void write_block(TextOut& out, const unsigned char* block, std::size_t count,
                 const utf8_blocks::Roles& roles) {
    unsigned char kept[block_size];
    unsigned char lengths[block_size];
    const utf8_blocks::Lanes replaced = ~(roles.kept | roles.dropped);
    const utf8_blocks::Lanes length =
        (roles.kept & utf8_blocks::splat(1)) | (replaced & utf8_blocks::splat(3));
    std::memcpy(kept, &roles.kept, block_size);
    std::memcpy(lengths, &length, block_size);
    char* const start = out.room(3 * block_size + sizeof replacement_word);
    char* at = start;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t keep = 0u - (kept[i] & 1u);
        const std::uint32_t word =
            ((std::uint32_t{block[i]} << first_byte_shift) & keep) | (replacement_word & ~keep);
        std::memcpy(at, &word, sizeof word);
        at += lengths[i];
    }
    out.wrote(static_cast<std::size_t>(at - start));
}

}  // namespace

std::string lossy_text(std::string_view bytes) {
    return lossy_text(bytes, fastest_utf8_path());
}

std::string lossy_text(std::string_view bytes, Utf8Path path) {
#if HARNESS_UTF8_WIDE
    if (path == Utf8Path::wide) {
        return utf8_wide::lossy_text(bytes);
    }
#endif
    utf8_blocks::BlockWalk walk(bytes);
    utf8_blocks::Classifier classifier;
    std::optional<utf8_blocks::Roles> roles = utf8_blocks::skip_kept(walk, classifier);
    if (!roles) {
        return std::string(bytes);
    }
    // Well-formed runs are copied whole; only the blocks with an ill-formed place are rewritten.
    // Room for twice the length, what random bytes come to.
    TextOut out(2 * bytes.size() + 3 * block_size);
    out.append(walk.bytes(), walk.offset());
    while (roles) {
        write_block(out, walk.block(), walk.count(), *roles);
        walk.advance();
        const std::size_t run_start = walk.offset();
        roles = utf8_blocks::skip_kept(walk, classifier);
        const std::size_t run_end = std::min(walk.offset(), bytes.size());
        if (run_end > run_start) {
            out.append(walk.bytes() + run_start, run_end - run_start);
        }
    }
    return std::move(out).done();
}

}  // namespace harness
