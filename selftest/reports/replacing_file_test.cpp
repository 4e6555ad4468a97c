// A report file written under a temporary name changes its destination only once complete, and
// leaves no temporary file behind, whether it was completed, abandoned or failed.
#include "report/replacing_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace harness {
namespace {

namespace fs = std::filesystem;

// Failures are expected to carry this text after "creating " or "writing ", in place of the path
// of the file.
const std::string label = "TEST_JUNIT_FILE `report.xml`";

// A folder of the test's own in the system's temporary folder, removed with what it holds.
class Folder {
  public:
    // The random number keeps test runs that share the temporary folder from meeting in the same
    // place.
    Folder()
        : path_(fs::temp_directory_path() /
                ("selftest-replacing-file-" + std::to_string(std::random_device()()))) {
        fs::create_directory(path_);
    }
    // Takes the error code form of remove_all so that a failed removal is ignored and does not
    // throw from a destructor.
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the first object still used it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Looks at the top level only, not inside subfolders. The set gives a fixed order, which
    // directory iteration does not promise.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

  private:
    fs::path path_;
};

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// next step. An existing file is overwritten.
void put(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Reads in binary, so line ends are compared as written. A file that cannot be opened gives an
// empty string.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ReplacingFile, TheDestinationChangesOnlyWhenTheFileIsComplete) {
    Folder folder;
    const std::string destination = folder.file("report.xml");
    put(destination, "the last run's report");
    ReplacingFile file(destination, label);
    file.output().write("this run's ");
    file.output().write("report");
    // Two separate writes have been made by now, yet the old report must still be readable in
    // full.
    EXPECT_EQ(contents(destination), "the last run's report");
    // The second name is the temporary file, which therefore lies in the same folder as the
    // destination.
    EXPECT_EQ(folder.names().size(), 2u);
    file.complete();
    EXPECT_EQ(contents(destination), "this run's report");
    EXPECT_EQ(folder.names(), std::set<std::string>{"report.xml"});
}

TEST(ReplacingFile, AFileNeverCompletedIsRemovedAndTheDestinationKept) {
    Folder folder;
    const std::string destination = folder.file("report.xml");
    put(destination, "the last run's report");
    {
        // The inner block ends the object's life without complete, so the checks after it see what
        // its destructor left.
        ReplacingFile file(destination, label);
        file.output().write("half a report");
    }
    EXPECT_EQ(contents(destination), "the last run's report");
    EXPECT_EQ(folder.names(), std::set<std::string>{"report.xml"});
}

TEST(ReplacingFile, AFileThatCannotBeCreatedNamesTheLabel) {
    Folder folder;
    try {
        // The missing parent folder must make the constructor itself throw; the line after it is
        // reached only if it did not.
        ReplacingFile file(folder.file("no-such-folder/report.xml"), label);
        ADD_FAILURE() << "a file in a missing folder was created";
    } catch (const ReportIoFailure& failure) {
        EXPECT_EQ(failure.activity, "creating " + label);
        EXPECT_EQ(failure.error.kind(), ErrorKind::not_found);
    }
    // The failed attempt must not have created the missing folder either.
    EXPECT_TRUE(folder.names().empty());
}

TEST(ReplacingFile, ADestinationThatCannotBeReplacedNamesTheLabelAndLeavesNoTemporaryFile) {
    Folder folder;
    // A folder that holds a file cannot be replaced by a file.
    const std::string destination = folder.file("report.xml");
    fs::create_directory(destination);
    put(folder.file("report.xml/kept"), "");
    {
        // Creating and writing succeed here, because the temporary file has a name of its own;
        // only the replacement in complete can fail.
        ReplacingFile file(destination, label);
        file.output().write("a report");
        try {
            file.complete();
            ADD_FAILURE() << "a folder was replaced by a file";
        } catch (const ReportIoFailure& failure) {
            // The activity is "writing" and not "creating", which tells this failure from that of
            // the constructor.
            EXPECT_EQ(failure.activity, "writing " + label);
        }
    }
    // Checked after the block, once the object is gone. The listing is not recursive, so the file
    // kept inside the folder does not appear.
    EXPECT_EQ(folder.names(), std::set<std::string>{"report.xml"});
    EXPECT_TRUE(fs::is_directory(destination));
}

}  // namespace
}  // namespace harness
