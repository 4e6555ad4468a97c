// The system's texts for Windows error codes, and the texts that stand in when there is none.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "os_error_windows.hpp"
#include "support/io_error.hpp"
#include "support/render.hpp"
#include "wine.hpp"

namespace harness {
namespace {

// A code with the bit of native statuses set: STATUS_ACCESS_VIOLATION, looked up in NTDLL.DLL.
constexpr int native_access_violation = static_cast<int>(0xC0000005u | (1u << 28));

// A code no message table holds.
constexpr int code_without_text = 0x2000ABCD;

TEST(WindowsSystemMessage, IsTheSystemsOwnTextWithoutTrailingWhiteSpace) {
    if (selftest::running_under_wine()) {
        GTEST_SKIP() << "wine's message texts are not Windows'";
    }
    EXPECT_EQ(system_message(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified.");
    EXPECT_EQ(debug_text(IoError::os(ERROR_ACCESS_DENIED)),
              "Os { code: 5, kind: PermissionDenied, message: \"Access is denied.\" }");
}

TEST(WindowsSystemMessage, NativeStatusesComeFromTheNativeLayersTexts) {
    if (selftest::running_under_wine()) {
        GTEST_SKIP() << "wine's NTDLL.DLL has no message texts";
    }
    EXPECT_TRUE(system_message(native_access_violation).starts_with("The instruction at"))
        << system_message(native_access_violation);
}

TEST(WindowsSystemMessage, HasTheSystemsTextForKnownCodes) {
    // Whatever the system's wording, a known code has a text of its own, trimmed.
    const std::string text = system_message(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.starts_with("OS Error")) << text;
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
    EXPECT_NE(text.back(), ' ');
}

TEST(WindowsSystemMessage, NamesTheLookupsErrorWhenTheSystemHasNoText) {
    EXPECT_EQ(system_message(code_without_text),
              "OS Error 536914893 (FormatMessageW() returned error 317)");
}

TEST(WindowsSystemMessage, NativeStatusWithoutTextNamesTheFullCode) {
    if (!selftest::running_under_wine()) {
        GTEST_SKIP() << "Windows' NTDLL.DLL has a text for this status";
    }
    EXPECT_EQ(system_message(native_access_violation),
              "OS Error -805306363 (FormatMessageW() returned error 317)");
}

TEST(WindowsSystemMessage, FormsTheMessageFromTheLookupsAnswer) {
    EXPECT_EQ(system_message_from(2, L"Not here.\r\n", 0), "Not here.");
    EXPECT_EQ(system_message_from(2, L"Tabs and NBSP\t\u00a0\u3000", 0), "Tabs and NBSP");
    EXPECT_EQ(system_message_from(2, L"caf\u00e9", 0), "caf\xc3\xa9");
    EXPECT_EQ(system_message_from(7, L"", 15100),
              "OS Error 7 (FormatMessageW() returned error 15100)");
    EXPECT_EQ(system_message_from(7, L"lone \xd800 surrogate", 0),
              "OS Error 7 (FormatMessageW() returned invalid UTF-16)");
    EXPECT_EQ(system_message_from(7, L"swapped \xdc00\xd800", 0),
              "OS Error 7 (FormatMessageW() returned invalid UTF-16)");
}

}  // namespace
}  // namespace harness
