#include "running_child_windows.hpp"

#include <windows.h>

namespace process {

using harness::Expected;
using harness::IoError;
using harness::unexpected;

namespace {

// The exit code given to a child that is ended because its output could no longer be read.
constexpr UINT kEndedCode = 1;

}  // namespace

RunningChild::~RunningChild() {
    if (process_.valid()) {
        ::TerminateProcess(process_.get(), kEndedCode);
        ::WaitForSingleObject(process_.get(), INFINITE);
    }
}

Expected<int, IoError> RunningChild::wait() {
    if (::WaitForSingleObject(process_.get(), INFINITE) != WAIT_OBJECT_0) {
        return unexpected(IoError::last_os_error());
    }
    DWORD code = 0;
    if (!::GetExitCodeProcess(process_.get(), &code)) {
        const IoError error = IoError::last_os_error();
        process_.reset();
        return unexpected(error);
    }
    process_.reset();
    // The 32 bits as a signed number: 0xC0000005 is -1073741819.
    return static_cast<int>(code);
}

}  // namespace process
