#include "unreadable_finding.hpp"

namespace ferrule {

Finding unreadable_directory(const std::string& path, const std::error_code& error) {
    return Finding{finding_kind::kUnreadable, path, 0,
                   "cannot read directory " + (path.empty() ? std::string(".") : path) + ": " +
                       error.message()};
}

Finding unreadable_file(const std::string& path, const std::error_code& error) {
    return Finding{finding_kind::kUnreadable, path, 0, "cannot read file: " + error.message()};
}

}  // namespace ferrule
