// The order in which an object keeps its members: ascending byte order of the keys, and of
// members with equal keys only the last one.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "json/value.hpp"

namespace json {

// Byte order of keys; keys that differ in their first byte are told apart without comparing
// the rest.
inline bool key_bytes_less(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a.front() != b.front()) {
        return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
    }
    return a < b;
}

// Sets `order` to the places in `members` of the members kept, in key order.
void find_member_order(std::span<const Member> members, std::vector<std::size_t>& order);

// The orders of the objects read so far, remembered by the stored keys of their members in
// document order. Records of one kind repeat the same keys in the same order and, with equal keys
// sharing their stored bytes, are recognised by comparing key pointers: their order is found once
// and reused without comparing a key's bytes again.
class MemberOrders {
  public:
    // The order of `members`, valid until the next call.
    std::span<const std::size_t> order_of(std::span<const Member> members);
    // Forgets every order, for objects whose keys are stored anew (where others were before).
    void forget();

  private:
    static constexpr int slot_bits = 6;

    struct Remembered {
        std::vector<const char*> keys;
        std::vector<std::size_t> order;
    };

    std::array<Remembered, std::size_t{1} << slot_bits> remembered_;
};

}  // namespace json
