// The checker's location is compiled in: each build of the suite names exactly one checker.
#include "fixture.hpp"

#ifndef FERRULE_CHECKER_PATH
#error "FERRULE_CHECKER_PATH must name the checker executable"
#endif

namespace scan_enumeration {

std::string checker_path() {
    return FERRULE_CHECKER_PATH;
}

}  // namespace scan_enumeration
