/*
 * Hands report text to outside programs and turns what they say into GoogleTest failures of the
 * calling test. The JSON and XML functions write their text to a ScratchFile, run python3 or
 * xmllint on its path through run_child and expect exit status 0. For JSON, the words the script
 * prints come back through parsed_member and from_hex as JsonMember values; for XML, the exit
 * status or the printed XPath result is the answer. A failed expectation does not stop these
 * functions, so a caller may still get a partial or empty result.
 */
#include "report_checks.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_run.hpp"

namespace selftest {

namespace {

constexpr const char* python = "/usr/bin/python3";
constexpr const char* xmllint = "/usr/bin/xmllint";

// Prints each line's members as KEY:TYPE:HEX, where HEX is the value's UTF-8 bytes in hex.
constexpr const char* json_lines_script = R"(
import json, sys
text = open(sys.argv[1], 'rb').read().decode('utf-8')
lines = text.split('\n')
if lines[-1] != '':
    sys.exit('the last line has no line feed')
for line in lines[:-1]:
    if not line.startswith('{'):
        sys.exit('not a JSON object: ' + line)
    members = []
    for key, value in json.loads(line, object_pairs_hook=lambda pairs: pairs):
        if isinstance(value, bool):
            kind, spelling = 'b', 'true' if value else 'false'
        elif isinstance(value, int):
            kind, spelling = 'i', str(value)
        elif isinstance(value, float):
            kind, spelling = 'f', repr(value)
        elif isinstance(value, str):
            kind, spelling = 's', value
        else:
            sys.exit('unexpected value in: ' + line)
        members.append(key + ':' + kind + ':' + spelling.encode('utf-8').hex())
    print(' '.join(members))
)";

// A file in the temporary directory holding the given bytes, removed with the object.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& contents) {
        static std::atomic<int> counter = 0;
        // The process id keeps test processes running side by side apart, and the counter keeps
        // the files of one process apart: process 4242 makes selftest-report-4242-0, then
        // selftest-report-4242-1.
        path_ = std::filesystem::temp_directory_path() /
                ("selftest-report-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // The unnamed stream is closed at the end of this statement, so the bytes are written out
        // before a child opens the path.
        std::ofstream(path_, std::ios::binary) << contents;
    }
    ~ScratchFile() { std::filesystem::remove(path_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

std::string from_hex(std::string_view hex) {
    std::string bytes;
    // Two digits make one byte: "c3a9" gives C3 and then A9. An odd last digit is left out.
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
    }
    return bytes;
}

JsonMember parsed_member(const std::string& word) {
    const std::size_t type_at = word.find(':');
    // The hex part may be empty: "name:s:" has its first colon at 4 and a size of 7, so it passes
    // and yields an empty value.
    if (type_at == std::string::npos || type_at + 2 >= word.size()) {
        ADD_FAILURE() << "malformed parser output: " << word;
        return {};
    }
    return {word.substr(0, type_at), word[type_at + 1], from_hex(word.substr(type_at + 3))};
}

}  // namespace

std::vector<JsonObject> parsed_json_lines(const std::string& text) {
    ScratchFile file(text);
    ChildResult parse =
        run_child({.program = python, .arguments = {"-c", json_lines_script, file.path()}});
    EXPECT_EQ(parse.status, 0) << parse.err << "\nin:\n" << text;
    std::vector<JsonObject> objects;
    std::istringstream lines(parse.out);
    for (std::string line; std::getline(lines, line);) {
        JsonObject object;
        // Hex holds no white space, so a string value with spaces still arrives as one word. An
        // object without members prints an empty line and becomes an empty JsonObject.
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            object.push_back(parsed_member(word));
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

std::string member(const JsonObject& object, const std::string& key) {
    // If a key occurs more than once, the first occurrence is the one returned.
    auto found = std::find_if(object.begin(), object.end(),
                              [&](const JsonMember& member) { return member.key == key; });
    if (found == object.end()) {
        ADD_FAILURE() << "no member " << key;
        return {};
    }
    return found->value;
}

void expect_valid_junit(const std::string& document) {
    // Together with the next check, this proves that the one line feed is the last byte.
    EXPECT_EQ(std::count(document.begin(), document.end(), '\n'), 1) << document;
    EXPECT_TRUE(document.ends_with('\n')) << document;
    ScratchFile file(document);
    const std::string schema = std::string(TESTDATA_DIR) + "/junit-10.xsd";
    const bool have_schema = std::filesystem::is_regular_file(schema);
    std::vector<std::string> arguments = {"--noout", file.path()};
    if (have_schema) {
        // Inserted after "--noout", so that the option and its schema path stay next to each other
        // and the document comes last.
        arguments.insert(arguments.begin() + 1, {"--schema", schema});
    }
    ChildResult check = run_child({.program = xmllint, .arguments = arguments});
    EXPECT_EQ(check.status, 0) << check.err << "\nin:\n" << document;
    if (!have_schema) {
        // The macro returns from this function only: the caller's later statements still run. A
        // failure recorded above outweighs the skip.
        GTEST_SKIP() << "the JUnit schema is not at " << schema
                     << " (the document was only checked to be well-formed); set the CMake cache "
                        "variable TESTDATA_DIR to the test-data folder";
    }
}

std::string xpath_string(const std::string& document, const std::string& expression) {
    ScratchFile file(document);
    ChildResult query = run_child(
        {.program = xmllint, .arguments = {"--xpath", "string(" + expression + ")", file.path()}});
    EXPECT_EQ(query.status, 0) << query.err;
    // xmllint ends the printed value with a line feed of its own.
    if (query.out.ends_with('\n')) {
        // Only one is removed, so a value that itself ends with a line feed keeps its own.
        query.out.pop_back();
    }
    return query.out;
}

}  // namespace selftest
