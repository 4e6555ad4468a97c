// The option stage on arbitrary argument vectors: it always ends in one of its four forms, and a
// message it gives is text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "options/option_stage.hpp"
#include "report/report_formats.hpp"
#include "support/lossy_text.hpp"
#include "support/utf8.hpp"

namespace {

// The first input byte chooses which of the environment settings that the stage reads are set.
class ChosenEnvironment final : public harness::Environment {
  public:
    explicit ChosenEnvironment(std::uint8_t choice) : choice_(choice) {}
    std::optional<std::string> get(std::string_view name) const override {
        if (name == "TEST_ALLOW_UNSTABLE" && (choice_ & 1) != 0)
            return "1";
        if (name == "TEST_SHUFFLE" && (choice_ & 2) != 0)
            return "1";
        if (name == "TEST_SHUFFLE_SEED" && (choice_ & 4) != 0)
            return (choice_ & 8) ? "42" : "x";
        if (name == "TEST_NOCAPTURE" && (choice_ & 16) != 0)
            return "1";
        return std::nullopt;
    }

  private:
    std::uint8_t choice_;
};

void check_message(const std::string& message) {
    if (message.empty() || !harness::is_valid_utf8(message))
        std::abort();
}

}  // namespace

// The arguments are the input after its first byte, split at NUL bytes; the command line hands
// the stage only text, so each argument is made text first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const ChosenEnvironment environment(data[0]);
    std::vector<std::string> arguments;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t start = 0;
    while (start <= rest.size() && arguments.size() < 64) {
        const std::size_t end = std::min(rest.find('\0', start), rest.size());
        arguments.push_back(harness::lossy_text(rest.substr(start, end - start)));
        start = end + 1;
    }
    const harness::OptionStageResult result =
        harness::parse_options(arguments, environment, harness::output_formats());
    if (const auto* error = std::get_if<harness::OptionError>(&result))
        check_message(error->message);
    if (const auto* failure = std::get_if<harness::MainThreadFailure>(&result)) {
        check_message(failure->message);
    }
    return 0;
}
