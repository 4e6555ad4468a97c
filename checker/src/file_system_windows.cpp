// The checker's file system on Windows: every name opened relative to the handle of the directory
// that holds it (the system's own open, NtCreateFile, which alone opens relative to a handle),
// reparse points (symbolic links, junctions and the like) opened as themselves and refused, and
// the system's error codes.
#include <windows.h>
// After windows.h, which it needs.
#include <winternl.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "file_system.hpp"
#include "windows_text.hpp"

namespace ferrule {
namespace {

// Not in every SDK's headers: open a reparse point itself instead of what it points to.
constexpr ULONG kOpenReparsePoint = 0x00200000;
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::error_code system_error(DWORD code) {
    return std::error_code(static_cast<int>(code), std::system_category());
}

std::error_code last_error() {
    return system_error(::GetLastError());
}

// One name of a relative path as the system takes it, or none: a name that is empty, "." or
// "..", that holds a separator (the system would go through more than one directory) or a colon
// (it would name a stream of a file), or that is not well-formed UTF-8 names nothing here.
std::optional<std::wstring> single_name(std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\/:") != std::string_view::npos) {
        return std::nullopt;
    }
    return windows_text(name);
}

// Opens `name` in `parent` with `access` and the open options `options`, never through a reparse
// point; sets `error` on a failure.
UniqueHandle open_relative(NativeHandle parent, const std::wstring& name, ACCESS_MASK access,
                           ULONG options, std::error_code& error) {
    if (name.size() * sizeof(wchar_t) > std::numeric_limits<USHORT>::max()) {
        error = system_error(ERROR_FILENAME_EXCED_RANGE);
        return UniqueHandle();
    }
    UNICODE_STRING object_name;
    object_name.Buffer = const_cast<wchar_t*>(name.data());
    object_name.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    object_name.MaximumLength = object_name.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &object_name, OBJ_CASE_INSENSITIVE, parent, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE opened = nullptr;
    const NTSTATUS result =
        ::NtCreateFile(&opened, access | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes, &status,
                       nullptr, 0, kShareAll, FILE_OPEN,
                       options | kOpenReparsePoint | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (!NT_SUCCESS(result)) {
        error = system_error(::RtlNtStatusToDosError(result));
        return UniqueHandle();
    }
    return UniqueHandle(opened);
}

// The attributes of what `handle` has open; none when they cannot be had.
std::optional<DWORD> attributes_of(HANDLE handle, std::error_code& error) {
    FILE_BASIC_INFO information{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &information, sizeof(information))) {
        error = last_error();
        return std::nullopt;
    }
    return information.FileAttributes;
}

ACCESS_MASK access_for(DirectoryUse use) {
    return use == DirectoryUse::list ? FILE_LIST_DIRECTORY | FILE_TRAVERSE : FILE_TRAVERSE;
}

}  // namespace

UniqueHandle open_root_directory(const std::filesystem::path& path, std::error_code& error) {
    UniqueHandle directory(
        ::CreateFileW(path.c_str(), FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!directory.valid()) {
        error = last_error();
    }
    return directory;
}

UniqueHandle reopen_directory(NativeHandle directory, DirectoryUse use, std::error_code& error) {
    // An empty name relative to a handle opens what the handle has open once more.
    return open_relative(directory, std::wstring(), access_for(use), FILE_DIRECTORY_FILE, error);
}

UniqueHandle open_child_directory(NativeHandle parent, const std::string& name, DirectoryUse use,
                                  std::error_code& error) {
    const std::optional<std::wstring> wide_name = single_name(name);
    if (!wide_name) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return UniqueHandle();
    }
    UniqueHandle directory =
        open_relative(parent, *wide_name, access_for(use), FILE_DIRECTORY_FILE, error);
    if (error) {
        return directory;
    }
    const std::optional<DWORD> attributes = attributes_of(directory.get(), error);
    if (!attributes) {
        return UniqueHandle();
    }
    if ((*attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
        return UniqueHandle();
    }
    return directory;
}

UniqueHandle open_listed_directory(NativeHandle parent, const std::string& name,
                                   std::error_code& error) {
    return open_child_directory(parent, name, DirectoryUse::list, error);
}

bool directory_at_fault(NativeHandle, const std::error_code&) {
    // Windows does not ask for permission to pass through a directory (everyone may bypass that
    // check unless an administrator takes the right away), so a name that cannot be opened is the
    // name's own fault.
    return false;
}

struct DirectoryListing::State {
    UniqueHandle directory;
    // The entries of the last query, and where the next one starts in it.
    std::vector<unsigned char> buffer = std::vector<unsigned char>(std::size_t{64} << 10);
    std::size_t next = 0;
    bool filled = false;
    bool ended = false;
};

DirectoryListing::DirectoryListing(UniqueHandle directory, std::error_code& error)
    : state_(std::make_unique<State>()) {
    if (!error) {
        state_->directory = std::move(directory);
    }
}

DirectoryListing::DirectoryListing(DirectoryListing&&) noexcept = default;
DirectoryListing::~DirectoryListing() = default;

NativeHandle DirectoryListing::handle() const {
    return state_->directory.get();
}

bool DirectoryListing::next(DirectoryEntry& entry, std::error_code& error) {
    State& state = *state_;
    if (state.ended) {
        return false;
    }
    if (!state.filled) {
        // Each query fills the buffer with as many entries as fit, from where the last one
        // stopped.
        if (!::GetFileInformationByHandleEx(state.directory.get(), FileIdBothDirectoryInfo,
                                            state.buffer.data(),
                                            static_cast<DWORD>(state.buffer.size()))) {
            const DWORD code = ::GetLastError();
            if (code != ERROR_NO_MORE_FILES) {
                error = system_error(code);
            }
            state.ended = true;
            return false;
        }
        state.filled = true;
        state.next = 0;
    }
    const auto* listed =
        reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(state.buffer.data() + state.next);
    entry.name =
        utf8_text(std::wstring_view(listed->FileName, listed->FileNameLength / sizeof(wchar_t)));
    entry.error.clear();
    const DWORD attributes = listed->FileAttributes;
    // A reparse point is neither followed nor read, whatever it points to.
    entry.type = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryType::other
                 : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? EntryType::directory
                                                                  : EntryType::regular_file;
    if (listed->NextEntryOffset == 0) {
        state.filled = false;
    } else {
        state.next += listed->NextEntryOffset;
    }
    return true;
}

FileOpening open_file_to_read(NativeHandle directory, const char* name) {
    FileOpening opening;
    const std::optional<std::wstring> wide_name = single_name(name);
    if (!wide_name) {
        opening.error = std::make_error_code(std::errc::no_such_file_or_directory);
        return opening;
    }
    // The type is taken from what is open, before anything is read: a directory or a reparse
    // point is closed unread.
    opening.handle =
        open_relative(directory, *wide_name, FILE_READ_DATA, FILE_SEQUENTIAL_ONLY, opening.error);
    if (opening.error) {
        return opening;
    }
    FILE_STANDARD_INFO standard{};
    const std::optional<DWORD> attributes = attributes_of(opening.handle.get(), opening.error);
    if (!attributes || !::GetFileInformationByHandleEx(opening.handle.get(), FileStandardInfo,
                                                       &standard, sizeof(standard))) {
        if (!opening.error) {
            opening.error = last_error();
        }
        opening.result = FileOpening::Result::status_failed;
        return opening;
    }
    if ((*attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
        standard.Directory || ::GetFileType(opening.handle.get()) != FILE_TYPE_DISK) {
        opening.handle.reset();
        opening.result = FileOpening::Result::not_a_file;
        return opening;
    }
    opening.result = FileOpening::Result::regular_file;
    opening.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
    return opening;
}

std::size_t read_some(NativeHandle file, char* buffer, std::size_t count, std::error_code& error) {
    DWORD read = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(count, DWORD{1} << 30));
    if (!::ReadFile(file, buffer, asked, &read, nullptr)) {
        error = last_error();
        return 0;
    }
    return read;
}

}  // namespace ferrule
