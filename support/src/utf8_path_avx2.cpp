// The UTF-8 engine built for 32-byte vectors, with AVX2.
#include "utf8_lanes_avx2.hpp"
#include "utf8_paths.hpp"

#define HARNESS_UTF8_ENGINE_CODE HARNESS_AVX2_CODE
#include "utf8_engine.hpp"

namespace harness::utf8_paths {

const PathFunctions avx2 = {&utf8_engine::Avx2Lanes::available,
                            &utf8_engine::is_valid<utf8_engine::Avx2Lanes>,
                            &utf8_engine::lossy_text<utf8_engine::Avx2Lanes>};

}  // namespace harness::utf8_paths
