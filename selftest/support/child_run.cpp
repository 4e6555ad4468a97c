#include "child_run.hpp"

#include <stdexcept>

#include "support/render.hpp"

namespace selftest {

ChildResult run_child(const ChildCommand& command) {
    auto output = process::run_command(command);
    if (!output) {
        throw std::runtime_error("run " + command.program + ": " +
                                 harness::debug_text(output.error()));
    }
    process::ChildOutput& ended = output.value();
    return ChildResult{std::move(ended.standard_output), std::move(ended.standard_error),
                       ended.exit_code, ended.signal};
}

}  // namespace selftest
