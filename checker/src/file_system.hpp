#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "native_handle.hpp"

namespace ferrule {

// The platform's file system as the checker uses it below the project root: every name is opened
// relative to the directory that holds it, one name at a time, and a name that is a link (a
// symbolic link, or on Windows any reparse point) is never followed. Errors are the platform's
// error codes, which compare equal to the portable conditions (std::errc) they stand for. One
// implementation file per platform.

// How a directory is opened: to list its entries, or only to open things in it.
enum class DirectoryUse { list, pass_through };

// Opens the directory `path` to open things below it. The path is the user's, and is followed
// wherever it leads.
UniqueHandle open_root_directory(const std::filesystem::path& path, std::error_code& error);

// Opens the directory `directory` once more, for `use`.
UniqueHandle reopen_directory(NativeHandle directory, DirectoryUse use, std::error_code& error);

// Opens the directory `name` (one name, never "." or "..") in the directory `parent` for `use`,
// without following a link: a name that is a link fails with
// errc::too_many_symbolic_link_levels.
UniqueHandle open_child_directory(NativeHandle parent, const std::string& name, DirectoryUse use,
                                  std::error_code& error);

// Opens a directory that a listing of `parent` gave as `name`, to list it in turn, without
// following a link.
UniqueHandle open_listed_directory(NativeHandle parent, const std::string& name,
                                   std::error_code& error);

// Whether the failure `error` to open or look at a name in `directory` lies with the directory
// itself: it cannot be searched, so nothing in it can be reached.
bool directory_at_fault(NativeHandle directory, const std::error_code& error);

enum class EntryType { regular_file, directory, other };

struct DirectoryEntry {
    std::string name;
    EntryType type = EntryType::other;  // `other` also for an entry gone since it was listed
    std::error_code error;              // set when the entry's type cannot be told
};

// The entries of a directory opened to be listed, in the order the system gives them ("." and
// ".." among them where the system lists them).
class DirectoryListing {
  public:
    // Takes the directory; sets `error` when it cannot be listed.
    DirectoryListing(UniqueHandle directory, std::error_code& error);
    DirectoryListing(DirectoryListing&&) noexcept;
    DirectoryListing& operator=(DirectoryListing&&) = delete;
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;
    ~DirectoryListing();

    // The directory, for opening things in it.
    NativeHandle handle() const;

    // The next entry; false at the end, or on an error, which then sets `error`.
    bool next(DirectoryEntry& entry, std::error_code& error);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// A file opened to be read, or why not.
struct FileOpening {
    enum class Result {
        regular_file,   // open: `handle` and `size`
        not_a_file,     // not a regular file (a directory, a link, a FIFO, ...): nothing is read
        open_failed,    // `error` says why
        status_failed,  // opened, but its type and size could not be had: `error` says why
    };
    Result result = Result::open_failed;
    UniqueHandle handle;
    std::uint64_t size = 0;
    std::error_code error;
};

// Opens the file `name` in the directory `directory` for reading, without following a link and
// without waiting on it (a FIFO put in place of a file cannot stall the open), and takes its type
// and size from what is open, before anything is read.
FileOpening open_file_to_read(NativeHandle directory, const char* name);

// Reads up to `count` bytes into `buffer`: the number read, 0 at the end; sets `error` on a
// failure.
std::size_t read_some(NativeHandle file, char* buffer, std::size_t count, std::error_code& error);

}  // namespace ferrule
