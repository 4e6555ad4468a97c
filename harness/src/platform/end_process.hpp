// Ending the process once the harness is done with it.
#pragma once

namespace harness {

// Flushes the standard streams and ends the process at once with `status`, without waiting for
// test threads a fail-fast run left running.
[[noreturn]] void end_process(int status);

}  // namespace harness
