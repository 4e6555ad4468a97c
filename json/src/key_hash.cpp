/*
 * Fills a function-local static, which concurrent first callers initialise only once.
 */
#include "key_hash.hpp"

#include <random>

namespace json {

const HashKey& process_hash_key() {
    static const HashKey key = [] {
        std::random_device device;
        // Joins two 32-bit draws.
        const auto word = [&device] { return std::uint64_t{device()} << 32 | device(); };
        return HashKey{word(), word()};
    }();
    return key;
}

}  // namespace json
