// The search for a program named without a directory on Windows: the directories of PATH, each
// tried with the extensions of PATHEXT.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"
#include "process/child_run.hpp"
#include "support/wide_text.hpp"

namespace scan_enumeration {

using harness::ErrorKind;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

namespace {

// The extensions a program may have when PATHEXT is not set.
constexpr std::wstring_view default_extensions = L".COM;.EXE;.BAT;.CMD";

std::wstring variable(const wchar_t* name) {
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

// The entries of a ";"-separated list, without the double quotes an entry may stand in; empty
// entries are left out.
std::vector<std::wstring> entries(std::wstring_view list) {
    std::vector<std::wstring> result;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(L';'), list.size());
        std::wstring entry(list.substr(0, end));
        std::erase(entry, L'"');
        if (!entry.empty()) {
            result.push_back(std::move(entry));
        }
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return result;
}

bool ends_with_extension(std::wstring_view name, std::wstring_view extension) {
    return name.size() > extension.size() &&
           ::CompareStringOrdinal(name.data() + name.size() - extension.size(),
                                  static_cast<int>(extension.size()), extension.data(),
                                  static_cast<int>(extension.size()), TRUE) == CSTR_EQUAL;
}

// The names a program may have on disk: the name itself when it already ends with one of the
// extensions, else the name with each extension in turn.
std::vector<std::wstring> file_names(const std::wstring& program,
                                     const std::vector<std::wstring>& extensions) {
    for (const std::wstring& extension : extensions) {
        if (ends_with_extension(program, extension)) {
            return {program};
        }
    }
    std::vector<std::wstring> names;
    for (const std::wstring& extension : extensions) {
        names.push_back(program + extension);
    }
    return names;
}

bool is_file(const std::wstring& candidate) {
    const DWORD attributes = ::GetFileAttributesW(candidate.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

Expected<std::string, IoError> find_program(const std::string& program) {
    if (program.find_first_of("/\\:") != std::string::npos) {
        return process::absolute_name(program);
    }
    const std::optional<std::wstring> name = harness::to_wide(program);
    if (!name) {
        return unexpected(
            IoError::with_message(ErrorKind::invalid_input, "program name is not valid UTF-8"));
    }
    const std::wstring listed_extensions = variable(L"PATHEXT");
    const std::vector<std::wstring> names = file_names(
        *name, entries(listed_extensions.empty() ? default_extensions : listed_extensions));
    for (const std::wstring& directory : entries(variable(L"PATH"))) {
        for (const std::wstring& file_name : names) {
            std::wstring candidate = directory;
            if (candidate.back() != L'\\' && candidate.back() != L'/') {
                candidate += L'\\';
            }
            candidate += file_name;
            if (is_file(candidate)) {
                return process::absolute_name(harness::from_wide_lossy(candidate));
            }
        }
    }
    return unexpected(IoError::with_message(ErrorKind::not_found, "program not found"));
}

}  // namespace scan_enumeration
