// SipHash over a stream of bytes, with the number of compression and finalisation rounds as
// parameters (the shuffle uses one and three rounds and both keys 0).
#pragma once

#include <cstdint>
#include <string_view>

namespace harness {

class SipHasher {
  public:
    SipHasher(int compression_rounds, int finalization_rounds, std::uint64_t key0,
              std::uint64_t key1);

    void write(std::string_view bytes);
    void write_byte(unsigned char byte);
    // Feeds the number as 8 bytes, least significant first.
    void write_u64(std::uint64_t value);
    std::uint64_t finish() const;

  private:
    void round(std::uint64_t (&v)[4]) const;
    void compress(std::uint64_t word);

    int compression_rounds_;
    int finalization_rounds_;
    std::uint64_t v_[4];
    std::uint64_t tail_ = 0;  // bytes not yet making a whole word, least significant first
    unsigned tail_length_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace harness
