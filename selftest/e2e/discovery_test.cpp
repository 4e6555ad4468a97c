// CTest discovery of a suite's tests (harness_discover_tests): each test of the fixture suite is a
// CTest test of its own under its exact name, whatever bytes the name holds, with its attributes
// turned into CTest's properties.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <variant>

#include "child_run.hpp"
#include "json/reader.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using testing::Contains;

// A property's value as these tests compare it: a text as it is, true or false, a number as
// written with the fewest digits, and a list of texts as ["a","b"].
std::string property_text(const json::Value& value) {
    if (const auto text = value.as_text()) {
        return std::string(*text);
    }
    if (const auto flag = value.as_bool()) {
        return *flag ? "true" : "false";
    }
    if (const auto number = value.as_number()) {
        const double held =
            std::visit([](auto n) { return static_cast<double>(n); }, number->held());
        std::ostringstream out;
        out << held;
        return out.str();
    }
    std::string list = "[";
    for (const json::Value& item : value.as_list().value_or(std::span<const json::Value>{})) {
        list += (list.size() > 1 ? ",\"" : "\"") + property_text(item) + "\"";
    }
    return list + "]";
}

// The properties of each test of the CTest folder `folder`, as `ctest -N` shows them.
std::map<std::string, std::map<std::string, std::string>> ctest_properties(
    const std::filesystem::path& folder) {
    const ChildResult listing =
        run_child({.program = CTEST_COMMAND,
                   .arguments = {"--test-dir", folder.string(), "-N", "--show-only=json-v1"}});
    EXPECT_EQ(listing.status, 0) << listing.err;
    auto document = json::parse(listing.out);
    if (!document) {
        ADD_FAILURE() << "ctest -N printed no JSON document:\n" << listing.out;
        return {};
    }
    std::map<std::string, std::map<std::string, std::string>> tests;
    for (const json::Value& test :
         document.value()["tests"].as_list().value_or(std::span<const json::Value>{})) {
        auto& properties = tests[std::string(test["name"].as_text().value_or(""))];
        for (const json::Value& property :
             test["properties"].as_list().value_or(std::span<const json::Value>{})) {
            properties[std::string(property["name"].as_text().value_or(""))] =
                property_text(property["value"]);
        }
    }
    return tests;
}

// Makes `folder` a CTest folder whose tests are those discovered in the suite at `executable`,
// named `suite`, with the discovery's further arguments `settings`.
void discover_into(const TemporaryFolder& folder, const std::string& suite,
                   const std::string& executable, const std::string& settings = {}) {
    const std::string tests_file = (folder.path() / "discovered_tests.cmake").string();
    std::ofstream(folder.path() / "CTestTestfile.cmake")
        << "include([==[" << HARNESS_DISCOVERY_MODULE << "]==])\n"
        << "harness_write_discovered_tests(CMAKE [==[" << CMAKE_COMMAND << "]==] SUITE " << suite
        << " EXECUTABLE [==[" << executable << "]==] OUTPUT [==[" << tests_file
        << "]==] DISCOVERY_TIMEOUT 60 " << settings << ")\n"
        << "include([==[" << tests_file << "]==])\n";
}

TEST(Discovery, EachTestIsACTestTestWithItsAttributesAsProperties) {
    TemporaryFolder folder;
    discover_into(folder, "fixture", FIXTURE_SUITE_PATH,
                  "TIMEOUT 7 LABELS harness ENVIRONMENT A=1 B=2 EXPECTED_FAILURES "
                  "fails::expect_true PROPERTIES COST 3");
    const auto tests = ctest_properties(folder.path());
    ASSERT_TRUE(tests.contains("fixture/passes"));
    // Benchmarks are not tests of their own.
    EXPECT_FALSE(tests.contains("fixture/benches::sums_squares"));

    const auto& passes = tests.at("fixture/passes");
    EXPECT_EQ(passes.at("TIMEOUT"), "7");
    EXPECT_EQ(passes.at("LABELS"), R"(["harness","unit"])");
    EXPECT_EQ(passes.at("ENVIRONMENT"), R"(["A=1","B=2"])");
    EXPECT_EQ(passes.at("COST"), "3");
    EXPECT_FALSE(passes.contains("DISABLED"));
    EXPECT_FALSE(passes.contains("WILL_FAIL"));

    EXPECT_EQ(tests.at("fixture/integration_passes").at("LABELS"), R"(["harness","integration"])");
    EXPECT_EQ(tests.at("fixture/ignored_with_message").at("DISABLED"), "true");
    EXPECT_EQ(tests.at("fixture/fails::expect_true").at("WILL_FAIL"), "true");
    // The test's own limit, and a second for the suite's own report of the time-out.
    EXPECT_EQ(tests.at("fixture/hangs::with_a_child").at("TIMEOUT"), "1.3");
    EXPECT_EQ(tests.at("fixture/exclusive::file_a").at("RESOURCE_LOCK"), R"(["shared_file"])");
    EXPECT_EQ(tests.at("fixture/exclusive::alone").at("RUN_SERIAL"), "true");
    EXPECT_FALSE(tests.at("fixture/exclusive::beside_a").contains("RESOURCE_LOCK"));
}

TEST(Discovery, TestsRunByTheirExactNamesWhateverBytesTheyHold) {
    TemporaryFolder folder;
    discover_into(folder, "fixture", FIXTURE_SUITE_PATH);
    const ChildResult run =
        run_child({.program = CTEST_COMMAND,
                   .arguments = {"--test-dir", folder.path().string(), "-R",
                                 "escaping::|^fixture/passes$", "--output-on-failure"}});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, testing::HasSubstr("100% tests passed, 0 tests failed out of 3"));
    EXPECT_THAT(run.out, testing::HasSubstr("fixture/escaping::prints \"markup\" <&> \\ text"));
}

TEST(Discovery, ASuiteThatCannotListIsOneFailingTest) {
    TemporaryFolder folder;
    discover_into(folder, "missing", (folder.path() / "no-such-suite").string());
    const auto tests = ctest_properties(folder.path());
    EXPECT_EQ(tests.size(), 1u);
    EXPECT_TRUE(tests.contains("missing/listing"));
}

}  // namespace
}  // namespace selftest
