#include <windows.h>

#include "platform/alternate_signal_stack.hpp"

namespace harness {

namespace {

// Room for the handler that shows what a thread had captured when its stack overflowed.
constexpr ULONG handler_room = 64 * 1024;

}  // namespace

// A thread needs no memory of its own here: the room is kept at the end of its stack.
AlternateSignalStack::AlternateSignalStack() = default;

AlternateSignalStack::~AlternateSignalStack() = default;

AlternateSignalStack::Installation AlternateSignalStack::install() const {
    ULONG room = handler_room;
    if (!::SetThreadStackGuarantee(&room)) {
        return {};
    }
    return Installation(SavedSignalStack{});
}

// The room stays kept until the thread ends.
AlternateSignalStack::Installation::~Installation() = default;

}  // namespace harness
