#include "below_root.hpp"

#include <algorithm>

namespace ferrule {
namespace {

std::vector<std::string> split(std::string_view relative) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        names.emplace_back(relative.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

std::size_t path_depth(std::string_view relative) {
    return relative.empty()
               ? 0
               : static_cast<std::size_t>(std::count(relative.begin(), relative.end(), '/')) + 1;
}

UniqueHandle open_directory_below(NativeHandle root, std::string_view relative, DirectoryUse use,
                                  std::error_code& error) {
    error.clear();
    const std::vector<std::string> names = split(relative);
    UniqueHandle directory = reopen_directory(root, use, error);
    if (error) {
        return directory;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The directories on the way are only passed through; the last one is opened for `use`.
        const DirectoryUse step = i + 1 == names.size() ? use : DirectoryUse::pass_through;
        directory = open_child_directory(directory.get(), names[i], step, error);
        if (error) {
            return UniqueHandle();
        }
    }
    return directory;
}

NativeHandle DirectoryCursor::enter(std::string_view relative, std::error_code& error,
                                    std::string_view& at_fault) {
    error.clear();
    // Keep the open directories that `relative` passes through too.
    std::size_t kept = 0;
    while (kept < ends_.size()) {
        const std::size_t end = ends_[kept];
        const bool shared = relative.size() >= end &&
                            relative.substr(0, end) == std::string_view(path_).substr(0, end) &&
                            (relative.size() == end || relative[end] == '/');
        if (!shared) {
            break;
        }
        ++kept;
    }
    handles_.resize(kept);
    ends_.resize(kept);
    path_.resize(kept == 0 ? 0 : ends_.back());
    std::size_t start = kept == 0 ? 0 : ends_.back() + 1;
    while (start < relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const NativeHandle parent = handles_.empty() ? root_ : handles_.back().get();
        UniqueHandle directory =
            open_child_directory(parent, std::string(relative.substr(start, end - start)),
                                 DirectoryUse::pass_through, error);
        if (error) {
            const std::size_t parent_end = start == 0 ? 0 : start - 1;
            at_fault = relative.substr(0, directory_at_fault(parent, error) ? parent_end : end);
            return kNoHandle;
        }
        handles_.push_back(std::move(directory));
        path_ = relative.substr(0, end);
        ends_.push_back(end);
        start = end + 1;
    }
    return handles_.empty() ? root_ : handles_.back().get();
}

}  // namespace ferrule
