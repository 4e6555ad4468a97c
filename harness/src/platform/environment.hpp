// The environment settings a process reads, behind one interface so that tests can hand in
// settings of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace harness {

class Environment {
  public:
    virtual ~Environment() = default;
    // The variable's value as set, byte for byte; none when the variable is not set.
    virtual std::optional<std::string> get(std::string_view name) const = 0;
    // The value of a setting read as text: a value that is not valid UTF-8 counts as not set.
    std::optional<std::string> text(std::string_view name) const;
};

}  // namespace harness
