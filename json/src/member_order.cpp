/*
 * Finds which members an object keeps and in what order, and remembers the answer per sequence of
 * stored keys. A lookup hashes the key pointers to one of a fixed set of slots and sorts only when
 * that slot holds another sequence.
 */
#include "member_order.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <string_view>

#include "tree.hpp"

namespace json {

namespace {

// Up to this many members an insertion sort, which is stable and needs no buffer.
constexpr std::size_t insertion_sort_limit = 16;

}  // namespace

void find_member_order(std::span<const Member> members, std::vector<std::size_t>& order) {
    order.resize(members.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto key_less = [members](std::size_t a, std::size_t b) {
        return key_bytes_less(members[a].key(), members[b].key());
    };
    // Equal neighbours count as out of order, so a list that passes is strictly ascending and its
    // identity order needs no duplicate removal.
    const auto out_of_order = [&](std::size_t a, std::size_t b) { return !key_less(a, b); };
    if (std::adjacent_find(order.begin(), order.end(), out_of_order) == order.end()) {
        return;
    }
    if (order.size() <= insertion_sort_limit) {
        for (auto at = order.begin() + 1; at != order.end(); ++at) {
            const std::size_t moving = *at;
            auto into = at;
            for (; into != order.begin() && key_less(moving, into[-1]); --into) {
                *into = into[-1];
            }
            *into = moving;
        }
    } else {
        std::stable_sort(order.begin(), order.end(), key_less);
    }
    // Of a run of equal keys keep the last member, which the stable sort left at the run's end.
    auto kept = order.begin();
    // Keys b, a, b sort to places 1, 0, 2; place 0 is skipped because place 2 has the same key,
    // leaving 1, 2.
    for (auto at = order.begin(); at != order.end(); ++at) {
        if (at + 1 != order.end() && members[at[1]].key() == members[*at].key()) {
            continue;
        }
        *kept++ = *at;
    }
    order.erase(kept, order.end());
}

std::span<const std::size_t> MemberOrders::order_of(std::span<const Member> members) {
    const std::size_t count = members.size();
    std::uint64_t hash = count;
    if (count != 0) {
        // The rotation keeps a single member's pointer, both first and last, from cancelling
        // itself out.
        hash ^= std::bit_cast<std::uintptr_t>(Tree::stored_key_of(members.front())) ^
                std::rotl(std::bit_cast<std::uintptr_t>(Tree::stored_key_of(members.back())), 17);
    }
    // The top six bits pick one of 64 slots; different sequences may share one, so the full
    // comparison below decides.
    Remembered& slot = remembered_[(hash * 0x9E3779B97F4A7C15) >> (64 - slot_bits)];
    const bool known =
        slot.keys.size() == count && std::equal(members.begin(), members.end(), slot.keys.begin(),
                                                [](const Member& member, const char* key) {
                                                    return Tree::stored_key_of(member) == key;
                                                });
    if (!known) {
        slot.keys.resize(count);
        std::transform(members.begin(), members.end(), slot.keys.begin(), Tree::stored_key_of);
        find_member_order(members, slot.order);
    }
    return slot.order;
}

// A cleared slot matches only an empty member list, for which its empty order is right.
void MemberOrders::forget() {
    for (Remembered& slot : remembered_) {
        slot.keys.clear();
        slot.order.clear();
    }
}

}  // namespace json
