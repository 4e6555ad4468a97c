/*
 * Settles how many tests run at once by asking three sources in order of precedence; the first
 * that is set decides.
 */
#include "options/thread_count.hpp"

#include <thread>

#include "harness/check.hpp"
#include "options/number_rule.hpp"

namespace harness {

std::size_t thread_count(const RunConfig& config, const Environment& environment) {
    if (config.test_threads) {
        return *config.test_threads;
    }
    if (std::optional<std::string> value = environment.text("TEST_THREADS")) {
        auto number = parse_number(*value);
        // Zero parses as a number but is refused with the malformed values.
        if (!number.has_value() || number.value() == 0) {
            fail_test("{} is `{}`, should be a positive integer.", "TEST_THREADS", *value);
        }
        return static_cast<std::size_t>(number.value());
    }
    unsigned processors = std::thread::hardware_concurrency();
    // `hardware_concurrency` returns 0 when the count cannot be determined.
    return processors == 0 ? 1 : processors;
}

}  // namespace harness
