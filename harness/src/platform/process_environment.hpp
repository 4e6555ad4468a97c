// The process's own environment variables.
#pragma once

#include "platform/environment.hpp"

namespace harness {

class ProcessEnvironment final : public Environment {
  public:
    std::optional<std::string> get(std::string_view name) const override;
};

}  // namespace harness
