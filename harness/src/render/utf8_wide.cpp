#include "render/utf8_wide.hpp"

#if HARNESS_UTF8_WIDE

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "render/text_out.hpp"

// The functions that use the wide instructions are compiled for them one by one, so that nothing
// else in the program is, and are only reached after `available` has said yes.
#define HARNESS_WIDE_CODE [[gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2,popcnt")]]

namespace harness::utf8_wide {

namespace {

constexpr std::size_t chunk = 64;
// How far past a chunk the classification reads: the rest of a sequence begun in its last byte.
constexpr std::size_t lookahead = 3;
// Chunks skipped at once when they are all ASCII.
constexpr std::size_t ascii_stride = 4 * chunk;

using Mask = std::uint64_t;

// How far before a chunk the well-formedness check reads: the earlier bytes of a sequence that
// ends in its first byte.
constexpr std::size_t lookbehind = 3;

// A byte string visited chunk by chunk. The chunks whose reads would pass the string's start or
// end are read from copies padded with zero bytes: ASCII, so that they end whatever sequence is
// still open, as the string's end does, and begin none, as its start does not.
class ChunkWalk {
  public:
    explicit ChunkWalk(std::string_view bytes)
        : bytes_(reinterpret_cast<const unsigned char*>(bytes.data())),
          size_(bytes.size()),
          padded_from_(
              size_ < chunk + lookahead ? 0 : (size_ - chunk - lookahead) / chunk * chunk + chunk) {
        if (padded_from_ > 0) {
            std::memcpy(head_ + lookbehind, bytes_, chunk);
            std::memcpy(tail_, bytes_ + padded_from_ - lookbehind,
                        size_ - padded_from_ + lookbehind);
        } else {
            std::memcpy(tail_ + lookbehind, bytes_, size_);
        }
    }

    std::size_t size() const { return size_; }
    const unsigned char* bytes() const { return bytes_; }
    // Where the chunk at `offset` and its lookahead can be read.
    const unsigned char* chunk_at(std::size_t offset) const {
        return offset < padded_from_ ? bytes_ + offset
                                     : tail_ + lookbehind + (offset - padded_from_);
    }
    // Where the chunk at `offset` can be read from its lookbehind on.
    const unsigned char* window_at(std::size_t offset) const {
        if (offset >= padded_from_) {
            return tail_ + (offset - padded_from_);
        }
        return offset == 0 ? head_ : bytes_ + offset - lookbehind;
    }
    // The lanes of the chunk at `offset` that hold the string's bytes.
    Mask lanes(std::size_t offset) const {
        const std::size_t count = size_ - offset;
        return count >= chunk ? ~Mask{0} : (Mask{1} << count) - 1;
    }
    // True when `ascii_stride` bytes from `offset` on, and the lookbehind, can be read in place.
    bool stride_in_place(std::size_t offset) const {
        return offset >= chunk && offset + ascii_stride <= padded_from_;
    }
    // True when no sequence is left open at the string's end.
    bool ends_closed() const {
        const auto byte_before_end = [&](std::size_t distance) -> unsigned {
            return size_ >= distance ? bytes_[size_ - distance] : 0;
        };
        return byte_before_end(1) < 0xC0 && byte_before_end(2) < 0xE0 && byte_before_end(3) < 0xF0;
    }

  private:
    const unsigned char* bytes_;
    std::size_t size_;
    // Chunks from here on are read from `tail_`: those within `chunk + lookahead` bytes of the
    // end, at most two.
    std::size_t padded_from_;
    // The first chunk with its lookbehind, when it is read in place.
    unsigned char head_[lookbehind + chunk] = {};
    // The chunks from `padded_from_` on, with their lookbehind.
    unsigned char tail_[lookbehind + 3 * chunk] = {};
};

HARNESS_WIDE_CODE __m512i load(const unsigned char* at) {
    return _mm512_loadu_si512(at);
}

HARNESS_WIDE_CODE __m512i splat(unsigned char value) {
    return _mm512_set1_epi8(static_cast<char>(value));
}

// The lanes whose byte is within [low, high].
HARNESS_WIDE_CODE Mask within(__m512i bytes, unsigned char low, unsigned char high) {
    return _mm512_cmple_epu8_mask(_mm512_sub_epi8(bytes, splat(low)),
                                  splat(static_cast<unsigned char>(high - low)));
}

HARNESS_WIDE_CODE Mask equal(__m512i bytes, unsigned char value) {
    return _mm512_cmpeq_epi8_mask(bytes, splat(value));
}

// True when the `ascii_stride` bytes at `at` are all ASCII.
HARNESS_WIDE_CODE bool stride_is_ascii(const unsigned char* at) {
    const __m512i any =
        _mm512_or_si512(_mm512_or_si512(load(at), load(at + chunk)),
                        _mm512_or_si512(load(at + 2 * chunk), load(at + 3 * chunk)));
    return _mm512_movepi8_mask(any) == 0;
}

// The roles of a chunk's bytes as lane masks; the bytes in neither are replaced. As for the
// portable classification: a byte is kept when it is ASCII or part of a well-formed sequence,
// dropped when it is a later byte of an ill-formed place's maximal subpart.
struct Roles {
    Mask kept;
    Mask dropped;
};

class Classifier {
  public:
    // The roles of the chunk at `at`, reading `lookahead` bytes past it; the chunk before it must
    // have been the last one classified, or all ASCII after a `restart`.
    HARNESS_WIDE_CODE Roles classify(const unsigned char* at) {
        const __m512i first = load(at);
        const Mask ascii = ~_mm512_movepi8_mask(first);
        if (ascii == ~Mask{0}) {
            // Nothing begun before reaches an ASCII byte, and no sequence begins here.
            restart();
            return {ascii, 0};
        }
        const __m512i second = load(at + 1);
        // Continuation bytes, 80..BF, are the bytes below C0 when read as signed.
        const __m512i continuation_end = splat(0xC0);
        const Mask third_continues = _mm512_cmplt_epi8_mask(load(at + 2), continuation_end);
        const Mask fourth_continues = _mm512_cmplt_epi8_mask(load(at + 3), continuation_end);

        // How many continuation bytes a lead byte asks for, as three nested masks, and the range
        // its second byte must be in (narrower after E0, ED, F0 and F4, which excludes overlong
        // forms, surrogates and values beyond U+10FFFF).
        const Mask needs_one = within(first, 0xC2, 0xF4);
        const Mask needs_two = within(first, 0xE0, 0xF4);
        const Mask needs_three = within(first, 0xF0, 0xF4);
        __m512i low = splat(0x80);
        low = _mm512_mask_mov_epi8(low, equal(first, 0xE0), splat(0xA0));
        low = _mm512_mask_mov_epi8(low, equal(first, 0xF0), splat(0x90));
        __m512i high = splat(0xBF);
        high = _mm512_mask_mov_epi8(high, equal(first, 0xED), splat(0x9F));
        high = _mm512_mask_mov_epi8(high, equal(first, 0xF4), splat(0x8F));
        const Mask second_fits =
            _mm512_cmpge_epu8_mask(second, low) & _mm512_cmple_epu8_mask(second, high);

        // How far the sequence begun at each lead byte reaches: through its second, third and
        // fourth byte; it is well-formed when it reaches as far as its lead byte asks.
        const Mask reaches_one = needs_one & second_fits;
        const Mask reaches_two = needs_two & reaches_one & third_continues;
        const Mask reaches_three = needs_three & reaches_two & fourth_continues;
        const Mask well_formed =
            reaches_one & (~needs_two | reaches_two) & (~needs_three | reaches_three);

        // The bytes a lead byte reaches are the next one, two or three lanes; those past the
        // chunk are carried into the next one.
        const Mask reached_well = reach(well_formed, reaches_two, reaches_three, carried_well_);
        const Mask reached_ill =
            reach(~well_formed & reaches_one, reaches_two, reaches_three, carried_ill_);
        return {ascii | well_formed | reached_well, reached_ill};
    }

    // Forgets what was carried, for a chunk that follows bytes that reach into nothing.
    void restart() {
        carried_well_ = 0;
        carried_ill_ = 0;
    }

  private:
    // The lanes that the given lead bytes reach, with what earlier chunks reached of this one;
    // keeps what these reach of the next chunk in `carried`.
    static Mask reach(Mask leads, Mask reaches_two, Mask reaches_three, Mask& carried) {
        const Mask two = leads & reaches_two;
        const Mask three = leads & reaches_three;
        const Mask reached = (leads << 1) | (two << 2) | (three << 3) | carried;
        carried = (leads >> 63) | (two >> 62) | (three >> 61);
        return reached;
    }

    Mask carried_well_ = 0;
    Mask carried_ill_ = 0;
};

// A classifier ready for the chunk at `offset`: what the chunk before it carries over depends only
// on that chunk's own bytes and its lookahead, so classifying that one chunk is enough.
HARNESS_WIDE_CODE Classifier classifier_at(const ChunkWalk& walk, std::size_t offset) {
    Classifier classifier;
    if (offset >= chunk) {
        classifier.classify(walk.chunk_at(offset - chunk));
    }
    return classifier;
}

// The ill-formed places a pair of adjacent bytes shows by itself, one bit each. Each bit is set
// in three tables, looked up by the first byte's high half, its low half and the second byte's
// high half, for the halves that make the place; a pair shows a place when all three agree.
constexpr unsigned char lead_cut_short = 1 << 0;      // a lead byte, then no continuation byte
constexpr unsigned char stray_continuation = 1 << 1;  // ASCII, then a continuation byte
constexpr unsigned char lead_c0_c1 = 1 << 2;          // a lead byte that is always overlong
constexpr unsigned char surrogate = 1 << 3;           // ED, then A0..BF
constexpr unsigned char overlong_three = 1 << 4;      // E0, then 80..9F
constexpr unsigned char overlong_four = 1 << 5;       // F0, or F5..FF, then 80..8F
constexpr unsigned char beyond_last_scalar = 1 << 6;  // F4..FF, then 90..BF
// Two continuation bytes: well-formed only as the third or fourth byte of a sequence, which the
// check finds out from the bytes before them.
constexpr unsigned char continuation_pair = 1 << 7;

constexpr std::array<unsigned char, 16> by_first_high = {
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    continuation_pair,
    continuation_pair,
    continuation_pair,
    continuation_pair,
    lead_cut_short | lead_c0_c1,
    lead_cut_short,
    lead_cut_short | surrogate | overlong_three,
    lead_cut_short | overlong_four | beyond_last_scalar};

constexpr auto by_first_low = [] {
    std::array<unsigned char, 16> table{};
    for (unsigned low = 0; low < table.size(); ++low) {
        unsigned bits = lead_cut_short | stray_continuation | continuation_pair;
        bits |= low <= 1 ? lead_c0_c1 : 0;
        bits |= low == 0xD ? surrogate : 0;
        bits |= low == 0 ? overlong_three : 0;
        bits |= low == 0 || low >= 5 ? overlong_four : 0;
        bits |= low >= 4 ? beyond_last_scalar : 0;
        table[low] = static_cast<unsigned char>(bits);
    }
    return table;
}();

constexpr auto by_second_high = [] {
    std::array<unsigned char, 16> table{};
    for (unsigned high = 0; high < table.size(); ++high) {
        const bool continuation = high >= 8 && high <= 0xB;
        unsigned bits =
            continuation ? stray_continuation | lead_c0_c1 | continuation_pair : lead_cut_short;
        bits |= high >= 0xA && high <= 0xB ? surrogate : 0;
        bits |= high >= 8 && high <= 9 ? overlong_three : 0;
        bits |= high == 8 ? overlong_four : 0;
        bits |= high >= 9 && high <= 0xB ? beyond_last_scalar : 0;
        table[high] = static_cast<unsigned char>(bits);
    }
    return table;
}();

// A table in each sixteen-byte part of a vector, where each part's lookups find it.
constexpr std::array<unsigned char, chunk> in_each_part(
    const std::array<unsigned char, 16>& table) {
    std::array<unsigned char, chunk> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i] = table[i % table.size()];
    }
    return parts;
}

constexpr auto first_high_parts = in_each_part(by_first_high);
constexpr auto first_low_parts = in_each_part(by_first_low);
constexpr auto second_high_parts = in_each_part(by_second_high);

// True when every byte of the chunk whose lookbehind is at `window` is ASCII or in the place it
// has in a well-formed sequence, judged from it and the three bytes before it. A sequence left
// open at the chunk's end is found with the next chunk, or by `ChunkWalk::ends_closed`. Says as
// well whether the chunk is all ASCII.
HARNESS_WIDE_CODE bool chunk_is_well_formed(const unsigned char* window, bool& all_ascii) {
    const __m512i current = load(window + lookbehind);
    all_ascii = _mm512_movepi8_mask(current) == 0;
    const __m512i previous = load(window + lookbehind - 1);
    const __m512i halves = splat(0x0F);
    const __m512i first_high = _mm512_and_si512(_mm512_srli_epi16(previous, 4), halves);
    const __m512i first_low = _mm512_and_si512(previous, halves);
    const __m512i second_high = _mm512_and_si512(_mm512_srli_epi16(current, 4), halves);
    const __m512i places = _mm512_and_si512(
        _mm512_and_si512(_mm512_shuffle_epi8(load(first_high_parts.data()), first_high),
                         _mm512_shuffle_epi8(load(first_low_parts.data()), first_low)),
        _mm512_shuffle_epi8(load(second_high_parts.data()), second_high));
    // A byte must be a continuation byte after a continuation byte exactly when a three-byte
    // lead is two bytes before it or a four-byte lead three bytes before it.
    const Mask third_byte = _mm512_cmpge_epu8_mask(load(window + lookbehind - 2), splat(0xE0));
    const Mask fourth_byte = _mm512_cmpge_epu8_mask(load(window), splat(0xF0));
    const Mask pairs = _mm512_movepi8_mask(places);
    return (_mm512_test_epi8_mask(places, splat(0x7F)) | (pairs ^ (third_byte | fourth_byte))) == 0;
}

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
