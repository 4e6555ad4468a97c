#include "platform/thread_trace.hpp"

namespace harness {

TraceTarget::TraceTarget(TraceSlot*) : previous_(nullptr) {}

TraceTarget::~TraceTarget() = default;

// Another thread's stack is not read here: the trace is left out.
std::vector<void*> thread_return_addresses(unsigned long, TraceSlot&, std::chrono::milliseconds) {
    return {};
}

// Nor does a faulting thread record its own.
void prepare_own_return_addresses() {}

void record_own_return_addresses(const void*, int) {}

std::vector<void*> own_return_addresses(const TraceSlot&) {
    return {};
}

}  // namespace harness
