// The process's own environment variables.
#pragma once

#include "options/option_stage.hpp"

namespace harness {

// Reads the process environment; a value that is not valid UTF-8 counts as unset.
class ProcessEnvironment final : public Environment {
  public:
    std::optional<std::string> get(std::string_view name) const override;
};

}  // namespace harness
