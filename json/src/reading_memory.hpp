// What the reader works with besides the arena of the tree it builds, kept from one document to
// the next by a `Reader`.
#pragma once

#include <string>

#include "arena.hpp"
#include "byte_index.hpp"
#include "json/value.hpp"
#include "key_hash.hpp"
#include "member_order.hpp"
#include "stored_keys.hpp"
#include "view_stack.hpp"

namespace json {

struct ReadingMemory {
    explicit ReadingMemory(Arena& arena) : keys(arena, process_hash_key()) {}

    // Forgets what the last document left, keeping the memory: its keys are stored anew, in
    // an arena that was emptied.
    void forget() {
        keys.forget();
        orders.forget();
        values.clear();
        members.clear();
    }

    StoredKeys keys;
    MemberOrders orders;
    // The values of the open lists, and the members of the open objects, innermost last.
    ViewStack<Value> values;
    ViewStack<Member> members;
    // The decoded bytes of a text with escapes.
    std::string scratch;
    ByteIndex index;
};

}  // namespace json
