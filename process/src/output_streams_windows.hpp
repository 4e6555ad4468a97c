// The pipes that carry a Windows child's output, and their reading ends drained side by side.
#pragma once

#include <array>
#include <string>

#include "process/unique_handle.hpp"
#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

struct OutputPipe {
    UniqueHandle read_end;   // this process's: read with overlapped I/O, never inherited
    UniqueHandle write_end;  // the child's: inheritable
};

// A pipe of its own name for one output stream. Anonymous pipes cannot be read with overlapped
// I/O, which lets one thread wait on both streams at once; a named pipe can.
harness::Expected<OutputPipe, harness::IoError> make_output_pipe();

struct OutputStream {
    UniqueHandle read_end;  // absent: nothing to read for this stream
    std::string* sink;
};

// Reads every stream present until all have ended, appending what each yields to its sink and
// closing each reading end as its stream ends. Waits on all at once, so that a writer blocked on a
// full pipe is never left waiting while another pipe is read. On an error the reads still under
// way are cancelled before this returns.
harness::Expected<harness::Done, harness::IoError> drain(std::array<OutputStream, 2>& streams);

}  // namespace process
