// The UTF-8 engine built for 64-byte vectors, with AVX-512 and its byte instructions.
#include "utf8_lanes_avx512.hpp"
#include "utf8_paths.hpp"

#define HARNESS_UTF8_ENGINE_CODE HARNESS_AVX512_CODE
#include "utf8_engine.hpp"

namespace harness::utf8_paths {

const PathFunctions avx512 = {&utf8_engine::Avx512Lanes::available,
                              &utf8_engine::is_valid<utf8_engine::Avx512Lanes>,
                              &utf8_engine::lossy_text<utf8_engine::Avx512Lanes>};

}  // namespace harness::utf8_paths
