// The forgiving lookups: key, index, as list, as text and equals text, chained as the report
// document is read.
#include <gtest/gtest.h>

#include <string>

#include "harness/check.hpp"
#include "json/reader.hpp"

namespace {

// A failed parse is recorded as a test failure and Null is returned, so the caller carries on
// without reading a result that is not there.
json::Value parse_ok(std::string_view document) {
    auto result = json::parse(document);
    EXPECT_TRUE(result.has_value());
    return result.has_value() ? std::move(result).value() : json::Value();
}

// The findings mix shapes on purpose of the lookups: a text path, a numeric path, an element that
// is no object, an object without a path, and a last good one at index 4.
const std::string report = R"({
  "findings": [{"path": "CMakeLists.txt", "line": 3}, {"path": 7}, "stray", {"line": 1},
               {"path": "build/junk.md"}],
  "requirements": [{"stages": {"impl": {"evidence": [{"path": "CMakeLists.txt"}]}}}]
})";

TEST(Lookups, ChainThroughTheReportDocument) {
    const json::Value doc = parse_ok(report);
    const json::Value& evidence = doc["requirements"][0]["stages"]["impl"]["evidence"];
    ASSERT_TRUE(evidence.as_list().has_value());
    EXPECT_EQ(evidence.as_list()->size(), 1u);
    EXPECT_EQ(evidence[0]["path"], "CMakeLists.txt");
    EXPECT_EQ(doc["findings"][4]["path"].as_text(), "build/junk.md");
}

// There is one requirement, so index 1 gives Null, and each further step on Null gives Null again.
// Keys are case-sensitive, a key on a list or text finds nothing, and an index on an object finds
// nothing even when the object has the key "0".
TEST(Lookups, MissingStepsYieldNullAndStayNull) {
    const json::Value doc = parse_ok(report);
    EXPECT_TRUE(doc["requirements"][1]["stages"]["impl"].is_null());
    EXPECT_TRUE(doc["Findings"].is_null());
    EXPECT_TRUE(doc["findings"][99].is_null());
    EXPECT_TRUE(doc["findings"]["path"].is_null());
    EXPECT_TRUE(doc[0].is_null());
    EXPECT_TRUE(parse_ok(R"({"0": 1})")[0].is_null());
    EXPECT_TRUE(parse_ok(R"({"evidence": []})")["evidence"][0]["path"].is_null());
    EXPECT_TRUE(parse_ok("\"text\"")["findings"].is_null());
    EXPECT_TRUE(parse_ok("[1]")["findings"].is_null());
}

TEST(Lookups, AsListAndAsTextOnlyForTheirKinds) {
    const json::Value doc = parse_ok(report);
    // Elements are counted whatever their kind, so the stray text is included.
    EXPECT_EQ(doc["findings"].as_list()->size(), 5u);
    for (std::string_view other : {"null", "{}", "\"x\"", "1", "true"}) {
        EXPECT_FALSE(parse_ok(other).as_list().has_value()) << other;
    }
    EXPECT_EQ(doc["findings"][2].as_text(), "stray");
    for (std::string_view other : {"null", "{}", "[]", "1", "false"}) {
        EXPECT_FALSE(parse_ok(other).as_text().has_value()) << other;
    }
}

TEST(Lookups, EqualsTextOnlyForATextWithTheSameBytes) {
    EXPECT_TRUE(parse_ok(R"("CMakeLists.txt")") == "CMakeLists.txt");
    EXPECT_TRUE(parse_ok(R"("CMake\u004cists.txt")") == "CMakeLists.txt");
    EXPECT_FALSE(parse_ok(R"("CMakeLists.txt")") == "cmakelists.txt");
    EXPECT_FALSE(parse_ok("1") == "1");
    EXPECT_FALSE(parse_ok("null") == "");
    EXPECT_FALSE(parse_ok("[\"a\"]") == "a");
    EXPECT_FALSE(parse_ok("{\"a\": \"a\"}") == "a");
    EXPECT_FALSE(parse_ok("true") == "true");
    EXPECT_TRUE(parse_ok("\"\"") == std::string());
    EXPECT_TRUE(parse_ok("\"a\"") != "b");
}

// The message a failed equality check builds: the JSON rendering left, quoted text right.
TEST(Lookups, ComparisonMessageShowsBothSides) {
    const json::Value doc = parse_ok(R"({"path": "build/junk.md"})");
    EXPECT_EQ(harness::detail::comparison_message("==", nullptr, doc["path"], "CMakeLists.txt"),
              "assertion `left == right` failed\n  left: String(\"build/junk.md\")\n right: "
              "\"CMakeLists.txt\"");
    // A missing key shows up as Null in the message, just as a null stored in the document would.
    EXPECT_EQ(harness::detail::comparison_message("==", nullptr, doc["none"], "CMakeLists.txt"),
              "assertion `left == right` failed\n  left: Null\n right: \"CMakeLists.txt\"");
}

// A copy of a value, even of one inside a tree, owns a tree of its own and outlives the original.
TEST(Values, CopiesOwnTheirTreeAndOutliveTheOriginal) {
    json::Value doc = parse_ok(report);
    // Declared as a value, not a reference, because `doc` is replaced below and a reference into
    // it would no longer show the old findings.
    const json::Value findings = doc["findings"];
    json::Value whole = doc;
    // Rendered before `doc` is replaced, as it is the reference text for both copies.
    const std::string expected = harness::debug_text(doc["findings"]);
    doc = parse_ok(R"({"other": ["xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"]})");
    EXPECT_EQ(harness::debug_text(findings), expected);
    EXPECT_EQ(harness::debug_text(whole["findings"]), expected);
    const json::Value moved = std::move(whole);
    // A moved-from value is Null, which is more than the "valid but unspecified" state usual for
    // library types, and this test holds the type to it.
    EXPECT_TRUE(whole.is_null());
    EXPECT_EQ(moved["findings"][4]["path"], "build/junk.md");
    json::Value text = json::Value(std::string("made by hand"));
    // Assigns the value to itself through a second name. An assignment that released the old tree
    // before copying would lose the text.
    const json::Value& same = text;
    text = same;
    EXPECT_EQ(text, "made by hand");
}

}  // namespace
