#include "run/run_loop.hpp"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "failure/capture.hpp"
#include "options/shuffle_seed.hpp"
#include "options/time_thresholds.hpp"
#include "platform/crash_watch.hpp"
#include "platform/own_children.hpp"
#include "platform/stop_signals.hpp"
#include "platform/thread_number.hpp"
#include "run/body_runner.hpp"
#include "run/result_queue.hpp"
#include "run/selection.hpp"
#include "run/shuffle.hpp"
#include "run/start_order.hpp"
#include "run/test_crash.hpp"
#include "run/time_limit.hpp"
#include "run/worker_thread.hpp"

namespace harness {

namespace {

using Clock = std::chrono::steady_clock;

// How soon a stop reaches the main thread of a sequential run while a test runs.
constexpr std::chrono::milliseconds stop_check_period{50};

struct PendingTest {
    std::size_t id;
    const TestRecord* record;
};

// What test threads share with the main thread. Held jointly, so that threads a fail-fast run
// leaves running never outlive it.
struct SharedRunState {
    bool capture;
    bool measure_benchmarks;
    std::optional<TimeOptions> time_options;
    std::vector<TestRecord> selection;
    ResultQueue results;
};

// Hands the result of a test whose thread was ended under it over to the queue, as the thread
// unwinds through the test's frame to its end; does nothing once disarmed, when the body returned.
class ThreadEndHandOver {
  public:
    ThreadEndHandOver(SharedRunState& state, const PendingTest& test, CaptureBuffer& buffer,
                      std::optional<Clock::time_point> start)
        : state_(state), test_(test), buffer_(buffer), start_(start) {}
    ThreadEndHandOver(const ThreadEndHandOver&) = delete;
    ThreadEndHandOver& operator=(const ThreadEndHandOver&) = delete;
    ~ThreadEndHandOver() {
        if (!armed_) {
            return;
        }
        std::optional<std::chrono::nanoseconds> exec_time;
        if (start_) {
            exec_time = Clock::now() - *start_;
        }
        state_.results.push(
            {test_.id, test_.record, thread_end_outcome(*test_.record), exec_time, buffer_.take()});
    }

    void disarm() { armed_ = false; }

  private:
    SharedRunState& state_;
    const PendingTest& test_;
    CaptureBuffer& buffer_;
    std::optional<Clock::time_point> start_;
    bool armed_ = true;
};

// Runs one test on the calling thread and hands its result to the queue. Its output goes to the
// watched test's buffer, where the main thread reads it when the test runs past its time limit.
void run_one(SharedRunState& state, const PendingTest& test, WatchedTest& watched) {
    watched.thread_number = os_thread_number();
    const TraceTarget trace_target(&watched.trace);
    CaptureBuffer& buffer = watched.output;
    std::optional<ThreadCapture> capture;
    if (state.capture) {
        capture.emplace(&buffer);
    }
    const std::optional<TimeOptions>& time_options = state.time_options;
    Clock::time_point start = time_options ? Clock::now() : Clock::time_point{};
    std::optional<Bencher> bencher;
    if (test.record->is_benchmark()) {
        bencher.emplace(state.measure_benchmarks);
    }
    ThreadEndHandOver thread_end(state, test, buffer,
                                 time_options ? std::optional(start) : std::nullopt);
    TestOutcome outcome = run_test_body(*test.record, bencher ? &*bencher : nullptr);
    thread_end.disarm();
    std::optional<std::chrono::nanoseconds> exec_time;
    if (time_options) {
        exec_time = Clock::now() - start;
    }
    capture.reset();
    if (outcome.kind == TestOutcome::Kind::passed && time_options &&
        time_options->error_on_excess &&
        time_level(*exec_time, threshold_for(test.record->kind, *time_options)) ==
            TimeLevel::critical) {
        outcome = TestOutcome::time_limit_exceeded();
    }
    state.results.push({test.id, test.record, std::move(outcome), exec_time, buffer.take()});
}

// A test whose thread is running: the thread (absent when the test did not get one), what the
// main thread shares with it, and the moment its time limit runs out, if it has one.
struct LaunchedTest {
    PendingTest test;
    std::optional<TestThread> thread;
    std::shared_ptr<WatchedTest> watched;
    Clock::time_point started;
    std::optional<std::chrono::nanoseconds> limit;

    std::optional<Clock::time_point> limit_at() const {
        if (!thread || !limit) {
            return std::nullopt;
        }
        return started + std::chrono::duration_cast<Clock::duration>(*limit);
    }
};

// The threads of the tests still running, by test id. A run that ends before they do (fail fast,
// or an I/O error of the report) leaves them to themselves: the process ends without waiting.
class RunningTests {
  public:
    RunningTests() = default;
    RunningTests(const RunningTests&) = delete;
    RunningTests& operator=(const RunningTests&) = delete;
    ~RunningTests() {
        for (auto& [id, test] : threads) {
            if (test.thread) {
                test.thread->detach();
            }
        }
    }

    // The earliest moment a running test's time limit runs out.
    std::optional<Clock::time_point> first_limit_at() const {
        std::optional<Clock::time_point> first;
        for (const auto& [id, test] : threads) {
            const std::optional<Clock::time_point> at = test.limit_at();
            if (at && (!first || *at < *first)) {
                first = at;
            }
        }
        return first;
    }

    std::map<std::size_t, LaunchedTest> threads;
};

struct Deadline {
    std::size_t id;
    const TestRecord* record;
    Clock::time_point at;
};

class TestRun {
  public:
    TestRun(const RunConfig& config, const RunSettings& settings, ReportWriter& writer,
            std::shared_ptr<SharedRunState> state)
        : config_(config),
          settings_(settings),
          writer_(writer),
          state_(state),
          unreported_(state->selection.size()) {}

    RunTally& tally() { return tally_; }

    void run_sequential(const std::vector<PendingTest>& tests);
    void run_concurrent(const std::vector<PendingTest>& tests, std::size_t thread_count);
    // Reports the test whose thread crashed, unless it was reported already (past its time limit).
    void report_crash(const Crash& crash);

  private:
    // Starts a test's thread, or hands an ignored test's result over at once. The thread is
    // absent when the test did not get one.
    LaunchedTest launch(const PendingTest& test);
    // Waits for the end of the thread of the one test running (sequential mode), looking in on the
    // queue every `stop_check_period` so that a stop reaches the main thread while the test runs.
    // False when the test's time limit ran out first: the thread is then left to itself.
    bool wait_for_end(LaunchedTest& test);
    // The result of a test whose time limit ran out, its thread left to itself.
    FinishedTest time_out(const LaunchedTest& launched);
    // Reports the running tests whose time limit has run out by `now` and leaves their threads to
    // themselves; true when the run must stop (fail fast).
    bool report_time_outs(RunningTests& running, Clock::time_point now);
    // The next result of `test_id`; results that tests past their time limit hand over late are
    // dropped.
    FinishedTest result_of(std::size_t test_id);
    // Reports one result and counts it; true when the run must stop (fail fast).
    bool report(FinishedTest&& result);

    // A launched test that is not reported yet: what its thread shares and when it started.
    struct Unreported {
        std::shared_ptr<WatchedTest> watched;
        Clock::time_point started;
    };

    const RunConfig& config_;
    const RunSettings& settings_;
    ReportWriter& writer_;
    std::shared_ptr<SharedRunState> state_;
    RunTally tally_;
    // By test id.
    std::vector<std::optional<Unreported>> unreported_;
};

LaunchedTest TestRun::launch(const PendingTest& test) {
    LaunchedTest launched{test, std::nullopt, std::make_shared<WatchedTest>(), Clock::now(),
                          time_limit_of(*test.record, settings_.hard_timeout)};
    // Without tests to run (--bench alone), tests are reported as ignored; benchmarks still run.
    if (test.record->ignore || (!config_.run_tests && !test.record->is_benchmark())) {
        state_->results.push({test.id, test.record, TestOutcome::ignored(), std::nullopt, {}});
        return launched;
    }
    unreported_[test.id] = Unreported{launched.watched, launched.started};
    // A crash of the test's own thread is reported by the main thread; one of the main thread
    // takes its usual course.
    launched.thread =
        TestThread::start(test.record->name, [state = state_, test, watched = launched.watched] {
            const CrashHandOver hand_over;
            run_one(*state, test, *watched);
        });
    if (!launched.thread) {
        // No thread to be had: the main thread runs the test itself, to its end.
        run_one(*state_, test, *launched.watched);
    }
    return launched;
}

FinishedTest TestRun::time_out(const LaunchedTest& launched) {
    std::optional<std::chrono::nanoseconds> exec_time;
    if (config_.time_options) {
        exec_time = Clock::now() - launched.started;
    }
    return time_limit_result(launched.test.id, *launched.test.record, *launched.watched,
                             *launched.limit, exec_time);
}

bool TestRun::report_time_outs(RunningTests& running, Clock::time_point now) {
    for (auto entry = running.threads.begin(); entry != running.threads.end();) {
        LaunchedTest& launched = entry->second;
        const std::optional<Clock::time_point> limit_at = launched.limit_at();
        if (!limit_at || *limit_at > now) {
            ++entry;
            continue;
        }
        launched.thread->detach();
        launched.thread.reset();
        FinishedTest result = time_out(launched);
        entry = running.threads.erase(entry);
        if (report(std::move(result))) {
            return true;
        }
    }
    return false;
}

FinishedTest TestRun::result_of(std::size_t test_id) {
    for (;;) {
        FinishedTest result = state_->results.pop();
        if (result.test_id == test_id) {
            return result;
        }
    }
}

bool TestRun::report(FinishedTest&& result) {
    unreported_[result.test_id].reset();
    writer_.test_finished(result, tally_);
    bool stop = config_.fail_fast && result.outcome.is_failure();
    tally_.record(std::move(result));
    return stop;
}

void TestRun::run_sequential(const std::vector<PendingTest>& tests) {
    for (const PendingTest& test : tests) {
        writer_.test_started(*test.record);
        // A test's thread hands its result over before it ends: waiting for the end is the one
        // wait per test.
        LaunchedTest launched = launch(test);
        const bool ended = !launched.thread || wait_for_end(launched);
        if (report(ended ? result_of(test.id) : time_out(launched))) {
            return;
        }
    }
}

bool TestRun::wait_for_end(LaunchedTest& test) {
    TestThread& thread = *test.thread;
    const std::optional<Clock::time_point> limit_at = test.limit_at();
    for (;;) {
        std::chrono::nanoseconds wait = stop_check_period;
        if (limit_at) {
            wait = std::min(wait, std::max(std::chrono::nanoseconds::zero(),
                                           std::chrono::nanoseconds(*limit_at - Clock::now())));
        }
        if (thread.join_until(
                std::chrono::system_clock::now() +
                std::chrono::duration_cast<std::chrono::system_clock::duration>(wait))) {
            return true;
        }
        if (limit_at && Clock::now() >= *limit_at) {
            thread.detach();
            return false;
        }
        try {
            state_->results.throw_if_stopped();
        } catch (...) {
            // A run stopped or ended by a crash leaves its running test to itself, as a run ended
            // early does.
            thread.detach();
            throw;
        }
    }
}

void TestRun::report_crash(const Crash& crash) {
    for (std::size_t id = 0; id < unreported_.size(); ++id) {
        std::optional<Unreported>& test = unreported_[id];
        if (!test || test->watched->thread_number.load() != crash.thread) {
            continue;
        }
        std::optional<std::chrono::nanoseconds> exec_time;
        if (config_.time_options) {
            exec_time = Clock::now() - test->started;
        }
        static_cast<void>(report(
            crash_result(id, state_->selection[id], *test->watched, crash.fault, exec_time)));
        return;
    }
}

void TestRun::run_concurrent(const std::vector<PendingTest>& tests, std::size_t thread_count) {
    RunningTests running_tests;
    auto& running = running_tests.threads;
    std::deque<Deadline> deadlines;
    std::vector<const TestRecord*> records;
    records.reserve(tests.size());
    for (const PendingTest& test : tests) {
        records.push_back(test.record);
    }
    StartOrder order(std::move(records));
    std::vector<const TestRecord*> running_records;
    while (!order.done() || !running.empty()) {
        while (running.size() < thread_count) {
            running_records.clear();
            if (order.constrained()) {
                for (const auto& [id, launched] : running) {
                    running_records.push_back(launched.test.record);
                }
            }
            const std::optional<std::size_t> position = order.take_next(running_records);
            if (!position) {
                break;
            }
            const PendingTest& test = tests[*position];
            writer_.test_started(*test.record);
            Clock::time_point launched = Clock::now();
            running.emplace(test.id, launch(test));
            deadlines.push_back({test.id, test.record, launched + settings_.long_running_after});
        }

        std::optional<Clock::time_point> wake = running_tests.first_limit_at();
        if (!deadlines.empty() && (!wake || deadlines.front().at < *wake)) {
            wake = deadlines.front().at;
        }
        std::optional<FinishedTest> result =
            wake ? state_->results.pop_until(*wake) : std::optional(state_->results.pop());
        const Clock::time_point now = Clock::now();
        while (!deadlines.empty() && deadlines.front().at <= now) {
            if (running.contains(deadlines.front().id)) {
                writer_.test_running_long(*deadlines.front().record);
            }
            deadlines.pop_front();
        }
        // A result handed over late by a test past its time limit is not reported again.
        auto entry = result ? running.find(result->test_id) : running.end();
        if (entry != running.end()) {
            if (entry->second.thread) {
                entry->second.thread->join();
            }
            running.erase(entry);
            if (report(std::move(*result))) {
                // Fail fast: the tests still running are never reported.
                return;
            }
        }
        if (report_time_outs(running_tests, now)) {
            return;
        }
    }
}

}  // namespace

bool run_tests(const RunConfig& config, std::span<const TestRecord> registry, ReportWriter& writer,
               const RunSettings& settings) {
    const Clock::time_point start = Clock::now();

    auto state =
        std::make_shared<SharedRunState>(!config.nocapture, config.bench_benchmarks,
                                         config.time_options, select_tests(config, registry));
    const std::vector<TestRecord>& selection = state->selection;
    std::vector<PendingTest> tests;
    tests.reserve(selection.size());
    for (std::size_t id = 0; id < selection.size(); ++id) {
        tests.push_back({id, &selection[id]});
    }
    TestRun run(config, settings, writer, state);
    run.tally().total = selection.size();
    run.tally().filtered_out = registry.size() - selection.size();

    // In place before the report's first byte, so that a stop at any moment ends the report.
    StopSignals stop_signals(
        [&results = state->results](int signal_number) { results.stop(signal_number); });
    const CrashWatch crash_watch(
        [&results = state->results](const Crash& crash) { results.crash(crash); });
    std::optional<std::uint64_t> seed = shuffle_seed(config);
    writer.run_started(selection.size(), seed);
    if (seed) {
        shuffle_by_seed(tests, *seed, [](const PendingTest& test) { return test.record; });
    }

    try {
        if (settings.thread_count == 1) {
            run.run_sequential(tests);
        } else {
            run.run_concurrent(tests, settings.thread_count);
        }
        // A stop that came after the last result was taken ends the run as a stop all the same.
        if (const std::optional<int> signal = stop_signals.caught()) {
            throw RunStopped{*signal};
        }
    } catch (const TestCrashed& crashed) {
        // The crashed test is reported and the report ended, with the tests finished so far; the
        // tests still running are left to themselves. Then the fault ends the process.
        claim_the_end_of_the_process();
        run.report_crash(crashed.crash);
        run.tally().exec_time = Clock::now() - start;
        static_cast<void>(writer.run_finished(run.tally()));
        end_by_fault(crashed.crash.fault);
    } catch (const RunStopped& stopped) {
        // The tests' children get the signal too, as they would have from a terminal; then the
        // report is ended and the signal ends the process.
        signal_own_children(stopped.signal);
        run.tally().exec_time = Clock::now() - start;
        writer.run_stopped(run.tally(), stopped.signal);
        end_by_signal(stopped.signal);
    }
    run.tally().exec_time = Clock::now() - start;
    const bool success = writer.run_finished(run.tally());
    // A thread the run had left (one past its time limit) that crashed while the end of the
    // report was being written: the report is complete, and the fault now ends the process.
    if (const std::optional<Crash> crash = state->results.crashed()) {
        claim_the_end_of_the_process();
        end_by_fault(crash->fault);
    }
    // A stop while the end of the report was being written: the report is complete, and the
    // signal now ends the process as it would have.
    if (const std::optional<int> signal = stop_signals.release()) {
        signal_own_children(*signal);
        end_by_signal(*signal);
    }
    return success;
}

}  // namespace harness
