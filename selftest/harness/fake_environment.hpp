// An environment of fixed variables for tests of the harness.
#pragma once

#include <map>
#include <string>

#include "platform/environment.hpp"

namespace harness {

// Answers lookups only from the map given at construction, so tests do not depend on the variables
// of the real process; an empty value counts as set, and a missing name gives nullopt.
class FakeEnvironment final : public Environment {
  public:
    FakeEnvironment() = default;
    explicit FakeEnvironment(std::map<std::string, std::string, std::less<>> variables)
        : variables_(std::move(variables)) {}
    std::optional<std::string> get(std::string_view name) const override {
        // The map's std::less<> lets find take the string_view without building a string.
        auto found = variables_.find(name);
        if (found == variables_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

  private:
    std::map<std::string, std::string, std::less<>> variables_;
};

}  // namespace harness
