#include "wine.hpp"

namespace selftest {

bool running_under_wine() {
    return false;
}

}  // namespace selftest
