// The checker's location is compiled in: each build of the suite names exactly one checker. The
// build writes the path into checker_path_bytes.hpp (see cmake/checker_path.cmake).
#include "checker_path.hpp"

#include "checker_path_bytes.hpp"

namespace scan_enumeration {

std::string checker_path() {
    return {checker_path_bytes, sizeof checker_path_bytes - 1};
}

}  // namespace scan_enumeration
