#include "environment_block_windows.hpp"

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include "system_text_windows.hpp"

namespace process {

using harness::Expected;
using harness::IoError;
using harness::unexpected;

namespace {

struct EnvironmentStrings {
    void operator()(wchar_t* block) const { ::FreeEnvironmentStringsW(block); }
};

struct Entry {
    std::wstring name;
    std::wstring text;  // "NAME=VALUE"
};

// The name of an entry: the text before its first "=" after the first character (the entries
// that keep each drive's current directory begin with "=").
std::wstring_view name_of(std::wstring_view entry) {
    const std::size_t equals = entry.find(L'=', 1);
    return entry.substr(0, equals);
}

bool same_name(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

Expected<std::wstring, IoError> environment_block(
    const std::map<std::string, std::optional<std::string>>& changes) {
    const std::unique_ptr<wchar_t, EnvironmentStrings> strings(::GetEnvironmentStringsW());
    if (!strings) {
        return unexpected(IoError::last_os_error());
    }
    std::vector<Entry> entries;
    for (const wchar_t* at = strings.get(); *at != L'\0';) {
        const std::wstring_view entry(at);
        entries.push_back(Entry{std::wstring(name_of(entry)), std::wstring(entry)});
        at += entry.size() + 1;
    }
    for (const auto& [name, value] : changes) {
        auto wide_name = system_text(name);
        if (!wide_name) {
            return unexpected(wide_name.error());
        }
        std::erase_if(entries,
                      [&](const Entry& entry) { return same_name(entry.name, wide_name.value()); });
        if (value) {
            auto wide_value = system_text(*value);
            if (!wide_value) {
                return unexpected(wide_value.error());
            }
            entries.push_back(
                Entry{wide_name.value(), wide_name.value() + L"=" + wide_value.value()});
        }
    }
    std::wstring block;
    for (const Entry& entry : entries) {
        block += entry.text;
        block += L'\0';
    }
    // An empty block still needs its two NULs.
    block += L'\0';
    if (entries.empty()) {
        block += L'\0';
    }
    return block;
}

}  // namespace process
