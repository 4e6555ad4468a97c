// Must not compile: expect_eq on a type that has no debug rendering, although it converts to
// bool. The build stops with a message that names the customisation point.
#include "harness/check.hpp"

namespace {

struct Flag {
    operator bool() const { return true; }
    bool operator==(const Flag&) const = default;
};

}  // namespace

void compare_flags() {
    harness::expect_eq(Flag{}, Flag{});
}
