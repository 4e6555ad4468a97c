// The UTF-8 engine built for sixteen-byte vectors, on every processor.
#include "utf8_lanes_portable16.hpp"
#include "utf8_paths.hpp"

#define HARNESS_UTF8_ENGINE_CODE
#include "utf8_engine.hpp"

namespace harness::utf8_paths {

const PathFunctions portable16 = {&utf8_engine::Portable16Lanes::available,
                                  &utf8_engine::is_valid<utf8_engine::Portable16Lanes>,
                                  &utf8_engine::lossy_text<utf8_engine::Portable16Lanes>};

}  // namespace harness::utf8_paths
