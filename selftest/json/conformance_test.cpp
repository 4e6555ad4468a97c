// The public JSON parsing conformance cases, prepared by tools/fetch_json_test_suite.sh and found
// through JSON_TEST_SUITE_DIR: every y_ case parses, every n_ case fails with one of the reader's
// messages and a position, and every i_ case ends one way or the other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "json/reader.hpp"
#include "support/render.hpp"

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Messages the reader produces when it reads a document into a value.
bool is_reader_message(const json::ParseError& error) {
    const json::ErrorCode* code = error.code();
    return code != nullptr && *code != json::ErrorCode::missing_quote &&
           *code != json::ErrorCode::key_not_numeric && *code != json::ErrorCode::key_not_finite;
}

TEST(JsonTestSuite, AcceptsRejectsAndSurvivesEveryCase) {
    const char* dir = std::getenv("JSON_TEST_SUITE_DIR");
    if (dir == nullptr) {
        GTEST_SKIP() << "JSON_TEST_SUITE_DIR is not set (tools/fetch_json_test_suite.sh prints it)";
    }
    std::size_t accepted = 0;
    std::size_t rejected = 0;
    std::size_t either = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const auto result = json::parse(read_file(entry.path()));
        if (name.starts_with("y_")) {
            EXPECT_TRUE(result.has_value())
                << name << ": " << harness::format_message("{}", result.error());
            ++accepted;
        } else if (name.starts_with("n_")) {
            ASSERT_FALSE(result.has_value()) << name;
            EXPECT_TRUE(is_reader_message(result.error())) << name;
            EXPECT_GE(result.error().line(), 1u) << name;
            ++rejected;
        } else if (name.starts_with("i_")) {
            ++either;
        }
    }
    EXPECT_GT(accepted, 0u) << "no y_ cases in " << dir;
    EXPECT_GT(rejected, 0u) << "no n_ cases in " << dir;
    EXPECT_GT(either, 0u) << "no i_ cases in " << dir;
}

}  // namespace
