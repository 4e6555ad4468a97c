#include "utf8_wide.hpp"

#if HARNESS_UTF8_WIDE

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text_out.hpp"
#include "utf8_wide_check.hpp"
#include "utf8_wide_chunks.hpp"
#include "utf8_wide_roles.hpp"

namespace harness::utf8_wide {

namespace {

// The offset of the first chunk from `from` on, and before `to`, where the well-formedness check
// finds a byte out of place; `to` when there is none. The ill-formed place may have begun in the
// chunk before that one.
HARNESS_WIDE_CODE std::size_t first_flawed_chunk(const ChunkWalk& walk, std::size_t from,
                                                 std::size_t to) {
    std::size_t offset = from;
    // After an ASCII chunk, ASCII strides are tried: they need no lookbehind, as nothing is open.
    bool ascii_before = false;
    while (offset < to) {
        if (ascii_before && offset + ascii_stride <= to && walk.stride_in_place(offset) &&
            stride_is_ascii(walk.bytes() + offset)) {
            offset += ascii_stride;
            continue;
        }
        if (!chunk_is_well_formed(walk.window_at(offset), ascii_before)) {
            return offset;
        }
        offset += chunk;
    }
    if (to == walk.size() && !walk.ends_closed()) {
        return (walk.size() - 1) / chunk * chunk;
    }
    return to;
}

HARNESS_WIDE_CODE std::size_t count(Mask lanes) {
    return static_cast<std::size_t>(_mm_popcnt_u64(lanes));
}

// The size of the lossy text of the string whose chunks before `from` are all kept.
HARNESS_WIDE_CODE std::size_t text_size(const ChunkWalk& walk, std::size_t from) {
    Classifier classifier = classifier_at(walk, from);
    std::size_t size = from;
    for (std::size_t offset = from; offset < walk.size(); offset += chunk) {
        const Mask lanes = walk.lanes(offset);
        const Roles roles = classifier.classify(walk.chunk_at(offset));
        size += count(roles.kept & lanes) + 3 * count(~(roles.kept | roles.dropped) & lanes);
    }
    return size;
}

// A chunk's lanes are rewritten sixteen at a time into 48 slots, three for each lane: a kept
// byte's first slot holds it, a replaced byte's three hold U+FFFD in UTF-8, and compressing away
// every other slot leaves the text.
constexpr std::size_t lanes_per_part = 16;
constexpr std::size_t slots_per_lane = 3;
constexpr Mask first_slots = 0x0000'2492'4924'9249;

// For each part of a chunk, the lane each slot comes from.
constexpr auto slot_sources = [] {
    std::array<std::array<unsigned char, chunk>, chunk / lanes_per_part> sources{};
    for (std::size_t part = 0; part < sources.size(); ++part) {
        for (std::size_t slot = 0; slot < lanes_per_part * slots_per_lane; ++slot) {
            sources[part][slot] =
                static_cast<unsigned char>(part * lanes_per_part + slot / slots_per_lane);
        }
    }
    return sources;
}();

constexpr auto replacement_slots = [] {
    std::array<unsigned char, chunk> slots{};
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        slots[slot] = std::array<unsigned char, 3>{0xEF, 0xBF, 0xBD}[slot % slots_per_lane];
    }
    return slots;
}();

HARNESS_WIDE_CODE void write_chunk(TextOut& out, const unsigned char* at, const Roles& roles,
                                   Mask lanes) {
    const __m512i bytes = load(at);
    const __m512i replacement = load(replacement_slots.data());
    const Mask kept = roles.kept & lanes;
    const Mask replaced = ~(roles.kept | roles.dropped) & lanes;
    // Each part's store writes a whole vector, past the slots it keeps.
    char* const start =
        out.room((chunk / lanes_per_part - 1) * lanes_per_part * slots_per_lane + sizeof(__m512i));
    char* cursor = start;
    for (std::size_t part = 0; part < slot_sources.size(); ++part) {
        const unsigned shift = static_cast<unsigned>(part * lanes_per_part);
        const Mask kept_slots = _pdep_u64((kept >> shift) & 0xFFFF, first_slots);
        const Mask replaced_slots = _pdep_u64((replaced >> shift) & 0xFFFF, first_slots) * 7;
        const __m512i slots = _mm512_mask_permutexvar_epi8(replacement, ~replaced_slots,
                                                           load(slot_sources[part].data()), bytes);
        _mm512_storeu_si512(cursor, _mm512_maskz_compress_epi8(kept_slots | replaced_slots, slots));
        cursor += count(kept_slots | replaced_slots);
    }
    out.wrote(static_cast<std::size_t>(cursor - start));
}

// The lossy text of the string whose bytes before `from` are all kept, and already in `text` up to
// its size.
HARNESS_WIDE_CODE std::string rewrite(const ChunkWalk& walk, std::size_t from, std::string text) {
    // Runs of chunks whose bytes are all kept are appended whole.
    std::size_t run_start = text.size();
    TextOut out(std::move(text), text_size(walk, from));
    Classifier classifier = classifier_at(walk, from);
    std::size_t offset = from;
    while (offset < walk.size()) {
        if (walk.stride_in_place(offset) && stride_is_ascii(walk.bytes() + offset)) {
            offset += ascii_stride;
            classifier.restart();
            continue;
        }
        const Mask lanes = walk.lanes(offset);
        const Roles roles = classifier.classify(walk.chunk_at(offset));
        if ((roles.kept & lanes) != lanes) {
            out.append(walk.bytes() + run_start, offset - run_start);
            write_chunk(out, walk.chunk_at(offset), roles, lanes);
            run_start = offset + chunk;
        }
        offset += chunk;
    }
    if (run_start < walk.size()) {
        out.append(walk.bytes() + run_start, walk.size() - run_start);
    }
    return std::move(out).done();
}

}  // namespace

bool available() {
    static const bool has_instructions = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    }();
    return has_instructions;
}

bool is_valid(std::string_view bytes) {
    const ChunkWalk walk(bytes);
    return first_flawed_chunk(walk, 0, walk.size()) == walk.size();
}

std::string lossy_text(std::string_view bytes) {
    const ChunkWalk walk(bytes);
    std::string text;
    // Well-formed bytes are checked a block at a time and appended while the block is still in
    // the processor's nearest cache, so that they are read from memory once. The room for them
    // is taken once a whole block has been found well-formed; a text with an ill-formed place in
    // its first block is given its exact room once, when that place is found.
    constexpr std::size_t block = 16 * 1024;
    for (std::size_t from = 0; from < walk.size(); from += block) {
        const std::size_t to = std::min(from + block, walk.size());
        const std::size_t flawed = first_flawed_chunk(walk, from, to);
        if (flawed < to) {
            // The bytes are rewritten from the chunk before, where the place may have begun.
            const std::size_t rewrite_from = flawed < chunk ? 0 : flawed - chunk;
            text.resize(std::min(text.size(), rewrite_from));
            return rewrite(walk, rewrite_from, std::move(text));
        }
        text.reserve(bytes.size());
        text.append(bytes.data() + from, to - from);
    }
    return text;
}

}  // namespace harness::utf8_wide

#else

namespace harness::utf8_wide {

bool available() {
    return false;
}

}  // namespace harness::utf8_wide

#endif
