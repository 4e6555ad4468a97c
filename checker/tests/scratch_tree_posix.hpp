#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"
#include "scratch_tree.hpp"
#include "unique_fd.hpp"

namespace ferrule::testing {

// A FIFO that this process holds open for writing, with text waiting in it, as a writer that put
// it in place of a file would leave it.
class FedFifo {
  public:
    FedFifo(const std::filesystem::path& path, std::string_view text);

    // What is still waiting in the FIFO: everything written, unless someone read from it.
    std::string unread() const;

  private:
    UniqueFd fd_;
};

// Runs the built checker in `tree` as a user whom file permissions bind: as this process when it
// is not root, else through setpriv as user and group 65534 ("nobody"), to whom everything in the
// tree is handed first. Returns nothing when that user cannot reach the tree (a temporary directory
// closed to others) or setpriv cannot be run.
std::optional<ProcessResult> run_ferrule_unprivileged(const ScratchTree& tree,
                                                      const std::vector<std::string>& args);

}  // namespace ferrule::testing
