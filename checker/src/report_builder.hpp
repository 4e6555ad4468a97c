#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "manifest.hpp"
#include "report.hpp"
#include "tag_scanner.hpp"

namespace ferrule {

// Gathers the tags of the scanned files against the manifest's requirements and turns them into
// a report with evidence and findings.
class ReportBuilder {
  public:
    explicit ReportBuilder(const Manifest& manifest);

    // Records the tags and malformed tags of one scanned file.
    void add_file(std::string_view path, const TagScan& scan);

    void add_finding(Finding finding);

    // Adds a missing-evidence finding for every required stage without evidence, and sorts.
    Report finish() &&;

  private:
    struct Stages {
        std::vector<std::string> required;
        // In the order added: sorted and freed of repeats by `finish`. Files come in path order
        // and tags in line order, so it is usually sorted already.
        std::map<std::string, std::vector<Evidence>, std::less<>> evidence;
        std::size_t line = 0;
    };

    std::vector<std::string> order_;
    std::map<std::string, Stages, std::less<>> requirements_;
    std::vector<Finding> findings_;
    std::size_t files_scanned_ = 0;
};

}  // namespace ferrule
