// The reading ends of a child's output pipes, drained side by side.
#pragma once

#include <array>
#include <string>

#include "process/unique_fd.hpp"
#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

struct OutputStream {
    UniqueFd read_end;  // absent: nothing to read for this stream
    std::string* sink;
};

// Reads every stream present until all have ended, appending what each yields to its sink and
// closing each reading end as its stream ends. Waits on all at once, so that a writer blocked on a
// full pipe is never left waiting while another pipe is read.
harness::Expected<harness::Done, harness::IoError> drain(std::array<OutputStream, 2>& streams);

}  // namespace process
