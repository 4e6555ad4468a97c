/*
 * Events of a run and of a listing become JSON objects, one to a line. Each method starts an
 * object as an open string, appends members that bring their own leading comma, and passes it to
 * write_line, which closes it and writes it out. Nothing is held back between events, so the
 * counts in the last line come from the tally or the listed records and not from state kept here.
 */
#include "report/json_writer.hpp"

#include <algorithm>
#include <string_view>

#include "report/json_escape.hpp"
#include "report/seconds_number.hpp"
#include "support/lossy_text.hpp"

namespace harness {

namespace {

// Appends `, "KEY": "VALUE"` with the value escaped.
void append_string_member(std::string& line, std::string_view key, std::string_view value) {
    // The leading comma means the object must already hold a member. The key is copied unescaped,
    // so it has to be a plain literal; only the value may hold arbitrary text.
    line += ", \"";
    line += key;
    line += "\": \"";
    append_json_escaped(line, value);
    line += '"';
}

// Appends `, "KEY": VALUE` with the value as it is.
void append_plain_member(std::string& line, std::string_view key, std::string_view value) {
    // The value goes in without quotes or escaping, so the caller must pass text that is already
    // valid JSON, such as a number, true or false.
    line += ", \"";
    line += key;
    line += "\": ";
    line += value;
}

// A test stopped at its time limit shares the word "failed" and is told apart by the "reason"
// member that test_finished adds. Measured results do not get here from test_finished, which
// writes them as "bench" lines first.
std::string_view event_word(TestOutcome::Kind kind) {
    switch (kind) {
        case TestOutcome::Kind::passed:
            return "ok";
        case TestOutcome::Kind::ignored:
            return "ignored";
        case TestOutcome::Kind::failed:
        case TestOutcome::Kind::failed_with_message:
        case TestOutcome::Kind::measured:
        case TestOutcome::Kind::time_limit_exceeded:
            break;
    }
    return "failed";
}

// `{ "type": "test", "event": "EVENT", "name": "NAME"` without the line's end.
std::string test_event_start(std::string_view event, const TestRecord& record) {
    // The object is left open so that write_line can close it.
    std::string line = "{ \"type\": \"test\", \"event\": \"";
    line += event;
    line += '"';
    append_string_member(line, "name", record.name);
    return line;
}

}  // namespace

namespace {

// How the listing names a test's kind.
std::string_view test_kind_name(TestKind kind) {
    switch (kind) {
        case TestKind::unit:
            return "unit";
        case TestKind::integration:
            return "integration";
        case TestKind::documentation:
            return "documentation";
        case TestKind::unknown:
            break;
    }
    return "unknown";
}

}  // namespace

JsonWriter::JsonWriter(Output& out, bool show_output, bool list_attributes)
    : out_(out), show_output_(show_output), list_attributes_(list_attributes) {}

void JsonWriter::write_line(std::string line) {
    // Callers leave off the closing brace, and one that added it would produce a broken line.
    // Object and newline go out in a single write.
    line += " }\n";
    out_.write(line);
}

void JsonWriter::run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) {
    std::string line = "{ \"type\": \"suite\", \"event\": \"started\"";
    append_plain_member(line, "test_count", std::to_string(test_count));
    if (shuffle_seed) {
        append_plain_member(line, "shuffle_seed", std::to_string(*shuffle_seed));
    }
    write_line(std::move(line));
}

void JsonWriter::test_started(const TestRecord& record) {
    write_line(test_event_start("started", record));
}

void JsonWriter::test_running_long(const TestRecord& record) {
    // This event says that the test is still running. A test that exceeded its time limit is
    // reported by test_finished as "failed" instead.
    write_line(test_event_start("timeout", record));
}

void JsonWriter::test_finished(const FinishedTest& result, const RunTally&) {
    const TestRecord& record = *result.record;
    const TestOutcome::Kind kind = result.outcome.kind;
    // A benchmark result has its own shape, with median and deviation in nanoseconds, and carries
    // no event, execution time or output.
    if (kind == TestOutcome::Kind::measured) {
        std::string line = "{ \"type\": \"bench\"";
        append_string_member(line, "name", record.name);
        append_plain_member(line, "median", std::to_string(result.outcome.bench.median_ns));
        append_plain_member(line, "deviation", std::to_string(result.outcome.bench.deviation_ns));
        write_line(std::move(line));
        return;
    }
    std::string line = "{ \"type\": \"test\"";
    append_string_member(line, "name", record.name);
    append_string_member(line, "event", event_word(kind));
    if (result.exec_time) {
        append_plain_member(line, "exec_time", seconds_number(*result.exec_time));
    }
    // Output of a passed test needs show_output_; for the other kinds that reach this point it is
    // written whenever there is some. It goes through lossy_text first because the escaping copies
    // non-ASCII bytes unchanged, so ill-formed UTF-8 would otherwise end up in the JSON.
    if (!result.captured_output.empty() && (show_output_ || kind != TestOutcome::Kind::passed)) {
        append_string_member(line, "stdout", lossy_text(result.captured_output));
    }
    // At most one explanatory member is added. A plain failure, or an ignored test without a
    // message, gets none.
    if (kind == TestOutcome::Kind::failed_with_message) {
        append_string_member(line, "message", result.outcome.message);
    } else if (kind == TestOutcome::Kind::time_limit_exceeded) {
        append_string_member(line, "reason", "time limit exceeded");
    } else if (kind == TestOutcome::Kind::ignored && record.ignore_message) {
        append_string_member(line, "message", *record.ignore_message);
    }
    write_line(std::move(line));
}

bool JsonWriter::run_finished(const RunTally& tally) {
    const bool success = tally.failed == 0;
    std::string line = "{ \"type\": \"suite\", \"event\": \"";
    line += success ? "ok" : "failed";
    line += '"';
    append_plain_member(line, "passed", std::to_string(tally.passed));
    append_plain_member(line, "failed", std::to_string(tally.failed));
    append_plain_member(line, "ignored", std::to_string(tally.ignored));
    append_plain_member(line, "measured", std::to_string(tally.measured));
    append_plain_member(line, "filtered_out", std::to_string(tally.filtered_out));
    append_plain_member(line, "exec_time", seconds_number(tally.exec_time));
    write_line(std::move(line));
    return success;
}

void JsonWriter::listing_started() {
    write_line("{ \"type\": \"suite\", \"event\": \"discovery\"");
}

void JsonWriter::test_listed(const TestRecord& record) {
    std::string line = "{ \"type\": \"";
    line += record.is_benchmark() ? "benchmark" : "test";
    line += "\", \"event\": \"discovered\"";
    append_string_member(line, "name", record.name);
    append_plain_member(line, "ignore", record.ignore ? "true" : "false");
    // The listing writes this member even when there is no message, as an empty string, so the
    // basic members are the same on every discovered line. A finished ignored test without a
    // message leaves it out.
    append_string_member(line, "ignore_message", record.ignore_message.value_or(""));
    append_string_member(line, "source_path", record.source_path);
    append_plain_member(line, "start_line", std::to_string(record.start_line));
    append_plain_member(line, "start_col", std::to_string(record.start_col));
    append_plain_member(line, "end_line", std::to_string(record.end_line));
    append_plain_member(line, "end_col", std::to_string(record.end_col));
    if (list_attributes_) {
        append_string_member(line, "kind", test_kind_name(record.kind));
        append_plain_member(line, "timeout", seconds_number(record.timeout));
        append_string_member(line, "exclusive", record.exclusive);
        append_plain_member(line, "serial", record.serial ? "true" : "false");
    }
    write_line(std::move(line));
}

void JsonWriter::listing_finished(std::span<const TestRecord> listed) {
    const auto ignored = std::count_if(listed.begin(), listed.end(),
                                       [](const TestRecord& record) { return record.ignore; });
    const auto benchmarks =
        std::count_if(listed.begin(), listed.end(),
                      [](const TestRecord& record) { return record.is_benchmark(); });
    std::string line = "{ \"type\": \"suite\", \"event\": \"completed\"";
    // Benchmarks are counted within the same span, so the subtraction cannot go below zero: five
    // records with two benchmarks give tests 3, benchmarks 2, total 5. The ignored count covers
    // both sorts and overlaps them.
    append_plain_member(line, "tests", std::to_string(listed.size() - benchmarks));
    append_plain_member(line, "benchmarks", std::to_string(benchmarks));
    append_plain_member(line, "total", std::to_string(listed.size()));
    append_plain_member(line, "ignored", std::to_string(ignored));
    write_line(std::move(line));
}

}  // namespace harness
