// The keys of one document, each stored once in its arena.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "arena.hpp"

namespace json {

// A table of the keys stored so far, by a hash of their bytes, that grows with the number of
// distinct keys up to 65,536 of them; a key beyond those is stored each time it appears.
class StoredKeys {
  public:
    explicit StoredKeys(Arena& arena) : arena_(arena) {}

    // The stored bytes of `key`, as `Member` reads them: those of an equal key stored before,
    // else a fresh copy.
    const char* keep(std::string_view key);

  private:
    void grow();

    Arena& arena_;
    // Open addressing with linear probing, at most half full; empty until the first key.
    std::vector<const char*> slots_;
    int slot_bits_ = 0;
    std::size_t count_ = 0;
};

}  // namespace json
