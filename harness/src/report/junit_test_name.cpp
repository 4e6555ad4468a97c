/*
 * Splits a test's name into the class and test name of its junit entry, choosing the split by the
 * record's kind. Both parts are views into the record's name or into string literals, so nothing
 * is copied and a result must not outlive the text behind the name.
 */
#include "report/junit_test_name.hpp"

namespace harness {

namespace {

std::string_view trimmed_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text made up of blanks alone, or empty, ends here, which keeps npos out of the length
    // arithmetic below.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

JunitTestName documentation_name(std::string_view name) {
    static constexpr std::string_view separator = " - ";
    // A later separator stays in the item: "a - b - c" gives "a" and "b - c".
    const std::size_t at = name.find(separator);
    if (at == std::string_view::npos) {
        return {junit_top_level_class, trimmed_blanks(name)};
    }
    return {trimmed_blanks(name.substr(0, at)), trimmed_blanks(name.substr(at + separator.size()))};
}

JunitTestName unit_name(std::string_view name) {
    static constexpr std::string_view separator = "::";
    // Searching from the end keeps the whole path in the class: "a::b::c" gives class "a::b" and
    // test "c".
    const std::size_t at = name.rfind(separator);
    if (at == std::string_view::npos) {
        return {junit_top_level_class, name};
    }
    return {name.substr(0, at), name.substr(at + separator.size())};
}

}  // namespace

JunitTestName junit_test_name(const TestRecord& record) {
    switch (record.kind) {
        case TestKind::integration:
            return {"integration", record.name};
        case TestKind::documentation:
            return documentation_name(record.name);
        case TestKind::unit:
            return unit_name(record.name);
        case TestKind::unknown:
            break;
    }
    return {"unknown", record.name};
}

}  // namespace harness
