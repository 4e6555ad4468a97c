#include "standard_streams.hpp"

namespace ferrule {

// POSIX streams carry bytes as they are already.
void use_binary_standard_streams() {}

}  // namespace ferrule
