// What the Windows tests of the suite's fixture share: a folder of a test's own, a variable set
// for the length of a test, files read back byte for byte, and the message a failing fixture
// operation ends its test with.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "failure/failure.hpp"

namespace selftest {

// A folder below the system temporary folder, removed with what it holds when the test ends.
class WindowsFolder {
  public:
    WindowsFolder() {
        wchar_t base[MAX_PATH + 1];
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
        static unsigned made = 0;
        // A name of its own: process ids come round again, and a folder may be left from before.
        do {
            path_ = std::filesystem::path(std::wstring(base, length)) /
                    (L"selftest-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                     std::to_wstring(++made));
        } while (!::CreateDirectoryW(path_.c_str(), nullptr) &&
                 ::GetLastError() == ERROR_ALREADY_EXISTS);
    }
    WindowsFolder(const WindowsFolder&) = delete;
    WindowsFolder& operator=(const WindowsFolder&) = delete;
    ~WindowsFolder() {
        // Files marked read-only (as git marks its objects) cannot be removed as they are.
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// An environment variable of this process set (or, with no value, removed) for the length of a
// test, then put back.
class WindowsVariable {
  public:
    WindowsVariable(std::wstring name, const std::optional<std::wstring>& value)
        : name_(std::move(name)) {
        const DWORD size = ::GetEnvironmentVariableW(name_.c_str(), nullptr, 0);
        if (size > 0) {
            std::wstring old(size, L'\0');
            old.resize(::GetEnvironmentVariableW(name_.c_str(), old.data(), size));
            old_ = old;
        }
        ::SetEnvironmentVariableW(name_.c_str(), value ? value->c_str() : nullptr);
    }
    WindowsVariable(const WindowsVariable&) = delete;
    WindowsVariable& operator=(const WindowsVariable&) = delete;
    ~WindowsVariable() { ::SetEnvironmentVariableW(name_.c_str(), old_ ? old_->c_str() : nullptr); }

  private:
    std::wstring name_;
    std::optional<std::wstring> old_;
};

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the failure that `operation` ends with; fails the test if it does not fail.
template <class Operation>
std::string failure_message(Operation operation) {
    try {
        operation();
    } catch (const harness::TestFailure& failure) {
        return failure.message;
    }
    ADD_FAILURE() << "the operation did not fail";
    return {};
}

}  // namespace selftest
