// The UTF-8 engine: the validity check and the lossy decoding, written once over a vector layer
// and built for each vector width (utf8_path_portable16.cpp, utf8_path_avx2.cpp,
// utf8_path_avx512.cpp).
//
// The bytes are taken in blocks of 64, whatever the vector width: the layer compares a block's
// vectors lane by lane and turns each comparison into a 64-bit mask, one bit per byte; everything
// that relates a byte to its neighbours then happens on those masks, with shifts that carry from
// one block into the next. From a block's bytes and the byte before it come five masks (`Classes`):
// the bytes that are not ASCII, the continuation bytes, the bytes that ask for two and for three
// continuation bytes, and the bytes that are wrong where they stand, which are the bytes that never
// occur (C0, C1, F5..FF) and the continuation bytes outside the narrower range that follows E0,
// ED, F0 and F4 (utf8_rules.hpp holds both as tables).
// - The check: a block is well-formed when its continuation bytes are exactly the bytes that the
//   lead bytes before them ask for, and nothing is wrong where it stands. Runs of ASCII are
//   skipped 256 bytes at a time.
// - The lossy decoding checks a piece of 4 KiB, then appends it while it is still in the nearest
//   cache, so that the input is read from memory once. From the first ill-formed place on, each
//   byte gets a role: kept (ASCII, or part of a well-formed sequence), replaced (it begins an
//   ill-formed place, whose maximal subpart becomes one U+FFFD) or dropped (a later byte of such
//   a maximal subpart). A byte's role depends on the three bytes before and after it, so a
//   block's roles come from its classes and the next block's, with what the last three bytes of
//   the block before reach carried in. One pass sums the text's exact size, so that the text is
//   given its room once; the second writes it: runs of blocks whose bytes are all kept are
//   appended whole, and the layer rewrites the others (`write_block`).
//
// A layer `Lanes` gives: its `width` in bytes, the vector type `Bytes` and the lane-set type `Set`
// (combined with &, |, ^ and ~), `load`, `zero`, `none`, the comparisons `equal`, `at_least`,
// `signed_below` and `signed_above`, `subtract_where`, `earlier<distance>` (each lane's byte that
// many places before, across vectors), `bits` and `high_bits` (a set as a mask), `all_ascii`, and
// `write_block`, which rewrites a block's bytes by their roles with whatever byte shuffles and
// compression the instructions offer.
//
// Each path's translation unit defines HARNESS_UTF8_ENGINE_CODE before it includes this header:
// the attribute that compiles the engine's functions for the path's instructions (empty for the
// portable path). The engine is in an unnamed namespace, so that each of those translation units
// keeps its own build of it.
#pragma once

#ifndef HARNESS_UTF8_ENGINE_CODE
#error "utf8_engine.hpp needs HARNESS_UTF8_ENGINE_CODE: include it from a path's source file"
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "text_out.hpp"
#include "utf8_block_walk.hpp"
#include "utf8_rules.hpp"

namespace harness::utf8_engine {
namespace {

// Blocks skipped at once when they are all ASCII.
constexpr std::size_t ascii_stride = 4 * block_size;
// The lossy decoding checks this much before it appends it.
constexpr std::size_t piece_size = 1024;
// How much of the rest of the string the lossy decoding sizes before it takes room for its text.
constexpr std::size_t sample_size = 64 * 1024;

// What a block's bytes are, one bit per byte.
struct Classes {
    Mask high;          // 80..FF
    Mask continuation;  // 80..BF
    Mask needs_two;     // E0..FF: a lead byte that asks for two continuation bytes or more
    Mask needs_three;   // F0..FF: a lead byte that asks for three
    // C0, C1 and F5..FF, and a continuation byte outside the range its lead byte allows right
    // after it (utf8_rules::narrow_second_bytes).
    Mask misplaced;
};

// The narrow ranges of utf8_rules::narrow_second_bytes come in pairs that meet at a cut: the second
// byte after one lead byte must be at least the cut (E0: A0, F0: 90), after the other below it
// (ED: A0, F4: 90).
struct NarrowPair {
    unsigned char cut;
    unsigned char lead_at_least;
    unsigned char lead_below;
};

constexpr auto narrow_pairs = [] {
    using utf8_rules::narrow_second_bytes;
    std::array<NarrowPair, narrow_second_bytes.size() / 2> pairs{};
    std::size_t count = 0;
    for (const utf8_rules::SecondByteRange& at_least : narrow_second_bytes) {
        for (const utf8_rules::SecondByteRange& below : narrow_second_bytes) {
            if (at_least.lowest > utf8_rules::first_continuation && count < pairs.size() &&
                below.highest + 1 == at_least.lowest) {
                pairs[count++] = {at_least.lowest, at_least.lead, below.lead};
            }
        }
    }
    return pairs;
}();

static_assert(std::all_of(narrow_pairs.begin(), narrow_pairs.end(),
                          [](const NarrowPair& pair) { return pair.cut != 0; }),
              "every narrow range pairs up with another");

// The lanes of `bytes` that hold a continuation byte outside the range allowed after the lead byte
// in `before`, for one pair of narrow ranges. Where the byte is below the cut, the lead byte is
// moved by the two lead bytes' difference, so that one comparison with the lead byte that asks
// for a byte below the cut finds both kinds of misfit. Continuation bytes are -128..-65 as signed
// bytes, in the same order as unsigned, so a signed comparison places them against the cut; what
// it says of other lanes is not used.
template <typename Lanes, std::size_t pair>
HARNESS_UTF8_ENGINE_CODE typename Lanes::Set outside_narrow_pair(typename Lanes::Bytes before,
                                                                 typename Lanes::Bytes bytes) {
    constexpr NarrowPair narrow = narrow_pairs[pair];
    const typename Lanes::Set below_cut = Lanes::signed_below(bytes, narrow.cut);
    return Lanes::equal(
        Lanes::subtract_where(before, below_cut, narrow.lead_at_least - narrow.lead_below),
        narrow.lead_below);
}

template <typename Lanes, std::size_t... pairs>
HARNESS_UTF8_ENGINE_CODE typename Lanes::Set outside_narrow_ranges(typename Lanes::Bytes before,
                                                                   typename Lanes::Bytes bytes,
                                                                   std::index_sequence<pairs...>) {
    return (outside_narrow_pair<Lanes, pairs>(before, bytes) | ...);
}

// The vector before the block at `offset`: its last `Lanes::width` bytes, or zero bytes before the
// string.
template <typename Lanes>
HARNESS_UTF8_ENGINE_CODE typename Lanes::Bytes vector_before(const BlockWalk& walk,
                                                             std::size_t offset) {
    return offset == 0 ? Lanes::zero()
                       : Lanes::load(walk.block(offset - block_size) + block_size - Lanes::width);
}

// The lanes of `bytes` that are wrong where they stand, judged from them and the bytes in `before`
// (each lane's previous byte): the bytes that never occur, and continuation bytes outside the
// range their lead byte allows right after it.
template <typename Lanes>
HARNESS_UTF8_ENGINE_CODE typename Lanes::Set misplaced(typename Lanes::Bytes before,
                                                       typename Lanes::Bytes bytes,
                                                       typename Lanes::Set continuation) {
    using utf8_rules::lead_bytes;
    const typename Lanes::Set never =
        (Lanes::signed_below(bytes, lead_bytes.front().first) & ~continuation) |
        Lanes::at_least(bytes, lead_bytes.back().last + 1);
    return never | (outside_narrow_ranges<Lanes>(before, bytes,
                                                 std::make_index_sequence<narrow_pairs.size()>{}) &
                    continuation);
}

template <typename Lanes>
HARNESS_UTF8_ENGINE_CODE typename Lanes::Set continuation_bytes(typename Lanes::Bytes bytes) {
    return Lanes::signed_below(bytes, utf8_rules::last_continuation + 1);
}

// The classes of the block at `block`, whose vector before is `previous`; leaves its own last
// vector there, for the next block.
template <typename Lanes>
[[gnu::always_inline]] HARNESS_UTF8_ENGINE_CODE inline Classes classify(
    const unsigned char* block, typename Lanes::Bytes& previous) {
    using utf8_rules::lead_bytes;
    Classes classes{};
    for (std::size_t lane = 0; lane < block_size; lane += Lanes::width) {
        const typename Lanes::Bytes bytes = Lanes::load(block + lane);
        const typename Lanes::Bytes before = Lanes::template earlier<1>(previous, bytes);
        previous = bytes;
        const typename Lanes::Set continuation = continuation_bytes<Lanes>(bytes);
        classes.high |= Lanes::high_bits(bytes) << lane;
        classes.continuation |= Lanes::bits(continuation) << lane;
        classes.needs_two |= Lanes::bits(Lanes::at_least(bytes, lead_bytes[1].first)) << lane;
        classes.needs_three |= Lanes::bits(Lanes::at_least(bytes, lead_bytes[2].first)) << lane;
        classes.misplaced |= Lanes::bits(misplaced<Lanes>(before, bytes, continuation)) << lane;
    }
    return classes;
}

// The lanes of `bytes` whose byte is out of place in well-formed text, judged from them and the
// three bytes before each, the first from `previous`: a continuation byte where no lead byte asks
// for one, another byte where one does, or a misplaced byte. The check needs no more, so it stays
// with the lanes of the vectors, without the masks of the classes.
template <typename Lanes>
[[gnu::always_inline]] HARNESS_UTF8_ENGINE_CODE inline typename Lanes::Set out_of_place(
    typename Lanes::Bytes previous, typename Lanes::Bytes bytes) {
    using utf8_rules::lead_bytes;
    const typename Lanes::Bytes before = Lanes::template earlier<1>(previous, bytes);
    const typename Lanes::Set continuation = continuation_bytes<Lanes>(bytes);
    const typename Lanes::Set asked =
        Lanes::at_least(before, utf8_rules::last_continuation + 1) |
        Lanes::at_least(Lanes::template earlier<2>(previous, bytes), lead_bytes[1].first) |
        Lanes::at_least(Lanes::template earlier<3>(previous, bytes), lead_bytes[2].first);
    return (asked ^ continuation) | misplaced<Lanes>(before, bytes, continuation);
}

// True when the `ascii_stride` bytes at `at` are all ASCII.
template <typename Lanes>
HARNESS_UTF8_ENGINE_CODE bool stride_is_ascii(const unsigned char* at) {
    return Lanes::all_ascii(at, ascii_stride);
}

// The well-formedness check, block after block from the string's start.
template <typename Lanes>
class Checker {
  public:
    explicit Checker(const BlockWalk& walk) : walk_(walk) {}

    // The offset of the first block from `from` on, and before `to`, where the check finds a byte
    // out of place; `to` when there is none. The ill-formed place may have begun in the block
    // before. Each call goes on from where the one before stopped.
    HARNESS_UTF8_ENGINE_CODE std::size_t first_flaw(std::size_t from, std::size_t to) {
        typename Lanes::Bytes previous = vector_before<Lanes>(walk_, from);
        std::size_t offset = from;
        while (offset < to) {
            // After ASCII, whole strides of ASCII are looked for.
            if (Lanes::high_bits(previous) == 0 && offset + ascii_stride <= to &&
                walk_.in_place(offset, ascii_stride) &&
                stride_is_ascii<Lanes>(walk_.bytes() + offset)) {
                offset += ascii_stride;
                previous = Lanes::zero();
                continue;
            }
            const unsigned char* const block = walk_.block(offset);
            typename Lanes::Set flaws = Lanes::none();
            for (std::size_t lane = 0; lane < block_size; lane += Lanes::width) {
                const typename Lanes::Bytes bytes = Lanes::load(block + lane);
                flaws = flaws | out_of_place<Lanes>(previous, bytes);
                previous = bytes;
            }
            if (Lanes::bits(flaws) != 0) {
                return offset;
            }
            offset += block_size;
        }
        // A string that ends with a whole block may leave a sequence open: the zero bytes after
        // it would be out of place.
        if (to == walk_.size() && Lanes::bits(out_of_place<Lanes>(previous, Lanes::zero())) != 0) {
            return (walk_.size() - 1) / block_size * block_size;
        }
        return to;
    }

  private:
    const BlockWalk& walk_;
};

// The lanes `distance` places before those of `now`, the last ones from the start of `after`, the
// mask of the block after: one double-word shift.
inline Mask sooner(Mask now, Mask after, int distance) {
    return (now >> distance) | (after << (block_size - distance));
}

// The roles of a block's bytes; the bytes in neither are replaced.
struct Roles {
    Mask kept;
    Mask dropped;
};

// The lanes that the lead bytes in `one` reach, one lane on, two for those in `two` and three for
// those in `three`, with `carried`, what the block before reached of this one; leaves what these
// reach of the next block there.
inline Mask reach(Mask one, Mask two, Mask three, Mask& carried) {
    const Mask reached = (one << 1) | (two << 2) | (three << 3) | carried;
    carried = (one >> 63) | (two >> 62) | (three >> 61);
    return reached;
}

// What the lead bytes of the block before reach of the next one: of them all, and of the
// well-formed ones.
struct Reached {
    Mask any = 0;
    Mask well_formed = 0;
};

// The roles of the block with the classes `here`, followed by the block with `after`; `reached`
// holds what the block before reaches of this one and receives what this one reaches of the next.
// A lead byte reaches as far as its sequence goes well: its second byte must fit after it, its
// third and fourth must be continuation bytes. It is well-formed when it reaches as far as it
// asks. The bytes that the well-formed lead bytes reach are kept, those that the others reach are
// dropped.
inline Roles roles(const Classes& here, const Classes& after, Reached& reached) {
    const Mask needs_one = here.high & ~here.continuation & ~here.misplaced;
    const Mask needs_two = here.needs_two & ~here.misplaced;
    const Mask needs_three = here.needs_three & ~here.misplaced;
    const Mask fits = here.continuation & ~here.misplaced;
    const Mask fits_after = after.continuation & ~after.misplaced;
    const Mask one = needs_one & sooner(fits, fits_after, 1);
    const Mask two = needs_two & one & sooner(here.continuation, after.continuation, 2);
    const Mask three = needs_three & two & sooner(here.continuation, after.continuation, 3);
    // The lead bytes that ask for two (three) and reach one (two) fewer are not well-formed.
    const Mask well_formed = one & ~((needs_two ^ two) | (needs_three ^ three));
    const Mask any = reach(one, two, three, reached.any);
    const Mask well =
        reach(well_formed, well_formed & needs_two, well_formed & needs_three, reached.well_formed);
    return {~here.high | well_formed | well, any & ~well};
}

// The classes of the block at `offset`, which follows the last one classified; past the end, those
// of zero bytes.
template <typename Lanes>
[[gnu::always_inline]] HARNESS_UTF8_ENGINE_CODE inline Classes classes_at(
    const BlockWalk& walk, std::size_t offset, typename Lanes::Bytes& previous) {
    return offset < walk.size() ? classify<Lanes>(walk.block(offset), previous) : Classes{};
}

// Calls `visit(offset, roles)` with the roles of each block from the one at `from` on and before
// `to`, except for strides of ASCII that nothing reaches into, whose bytes are all kept. The state
// is held in local variables, which the compilers keep in registers.
template <typename Lanes, typename Visit>
[[gnu::always_inline]] HARNESS_UTF8_ENGINE_CODE inline void visit_roles(const BlockWalk& walk,
                                                                        std::size_t from,
                                                                        std::size_t to,
                                                                        Visit& visit) {
    typename Lanes::Bytes previous = vector_before<Lanes>(walk, from);
    Reached reached;
    Classes current = classes_at<Lanes>(walk, from, previous);
    // What the block before `from` carries over depends only on that block and its next.
    if (from >= block_size) {
        typename Lanes::Bytes previous_before = vector_before<Lanes>(walk, from - block_size);
        roles(classify<Lanes>(walk.block(from - block_size), previous_before), current, reached);
    }
    for (std::size_t offset = from; offset < to;) {
        if (current.high == 0 && reached.any == 0 && walk.in_place(offset, ascii_stride) &&
            stride_is_ascii<Lanes>(walk.bytes() + offset)) {
            offset += ascii_stride;
            previous = Lanes::zero();
            current = classes_at<Lanes>(walk, offset, previous);
            continue;
        }
        const Classes after = classes_at<Lanes>(walk, offset + block_size, previous);
        visit(offset, roles(current, after, reached));
        current = after;
        offset += block_size;
    }
}

// Sums how much the lossy text of the blocks grows beyond their bytes: each replaced byte becomes
// three, each dropped one none.
template <typename Lanes>
struct Growth {
    const BlockWalk& walk;
    std::size_t added = 0;
    std::size_t dropped = 0;

    HARNESS_UTF8_ENGINE_CODE void operator()(std::size_t offset, const Roles& roles) {
        const Mask lanes = walk.lanes(offset);
        added += 2 * static_cast<std::size_t>(std::popcount(~(roles.kept | roles.dropped) & lanes));
        dropped += static_cast<std::size_t>(std::popcount(roles.dropped & lanes));
    }
};

// Writes the lossy text: runs of blocks whose bytes are all kept are appended whole, the other
// blocks rewritten.
template <typename Lanes>
struct TextWrite {
    const BlockWalk& walk;
    TextOut& out;
    // Where the run of kept bytes not yet appended begins.
    std::size_t run_start;

    HARNESS_UTF8_ENGINE_CODE void operator()(std::size_t offset, const Roles& roles) {
        const Mask lanes = walk.lanes(offset);
        if ((roles.kept & lanes) == lanes) {
            return;
        }
        if (offset > run_start) {
            out.append(walk.bytes() + run_start, offset - run_start);
        }
        Lanes::write_block(out, walk.block(offset), roles.kept & lanes,
                           ~(roles.kept | roles.dropped) & lanes);
        run_start = offset + block_size;
    }
};

// The room to take for the lossy text of the string whose bytes before `from` are all kept: exact
// when the rest of the string is at most `sample_size` bytes; otherwise the rest is taken to grow
// as its first `sample_size` bytes do, with a sixteenth more (the text still grows if it must).
// Either way with room for the stores of the last block's rewriting past the text.
template <typename Lanes>
HARNESS_UTF8_ENGINE_CODE std::size_t text_room(const BlockWalk& walk, std::size_t from) {
    const std::size_t rest = walk.size() - from;
    const std::size_t sample = std::min(rest, sample_size);
    Growth<Lanes> growth{walk};
    visit_roles<Lanes>(walk, from, from + sample, growth);
    // Each ill-formed place replaces one byte and drops at most two.
    const std::size_t grown = growth.added - growth.dropped;
    const std::size_t unsampled = rest - sample;
    const std::size_t expected = unsampled / sample * grown + unsampled % sample * grown / sample;
    return walk.size() + grown + expected + expected / 16 + block_text_room;
}

// The lossy text of the string whose bytes before `from` are all kept, and already in `text` up to
// its size, which is at most `from`.
template <typename Lanes>
HARNESS_UTF8_ENGINE_CODE std::string rewrite(const BlockWalk& walk, std::size_t from,
                                             std::string text) {
    const std::size_t written = text.size();
    TextOut out(std::move(text), text_room<Lanes>(walk, from));
    TextWrite<Lanes> write{walk, out, written};
    visit_roles<Lanes>(walk, from, walk.size(), write);
    if (write.run_start < walk.size()) {
        out.append(walk.bytes() + write.run_start, walk.size() - write.run_start);
    }
    return std::move(out).done();
}

template <typename Lanes>
HARNESS_UTF8_ENGINE_CODE bool is_valid(std::string_view bytes) {
    const BlockWalk walk(bytes);
    return Checker<Lanes>(walk).first_flaw(0, walk.size()) == walk.size();
}

template <typename Lanes>
HARNESS_UTF8_ENGINE_CODE std::string lossy_text(std::string_view bytes) {
    const BlockWalk walk(bytes);
    Checker<Lanes> checker(walk);
    std::string text;
    // The room for well-formed text is taken once a whole piece has been found well-formed; a text
    // with an ill-formed place in its first piece is given its exact room once, when that place
    // is found.
    for (std::size_t from = 0; from < walk.size(); from += piece_size) {
        const std::size_t to = std::min(from + piece_size, walk.size());
        const std::size_t flawed = checker.first_flaw(from, to);
        if (flawed < to) {
            // The bytes are rewritten from the block before, where the place may have begun.
            const std::size_t rewrite_from = flawed < block_size ? 0 : flawed - block_size;
            text.resize(std::min(text.size(), rewrite_from));
            return rewrite<Lanes>(walk, rewrite_from, std::move(text));
        }
        text.reserve(bytes.size());
        text.append(bytes.data() + from, to - from);
    }
    return text;
}

}  // namespace
}  // namespace harness::utf8_engine
