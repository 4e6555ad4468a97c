// The start-up attribute that limits what a Windows child inherits to the handles meant for it.
#pragma once

#include <windows.h>

#include <vector>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

class InheritedHandles {
  public:
    // `handles` must be inheritable and stay open until the child has started; a child started
    // with this list and handle inheritance on gets these and no other.
    explicit InheritedHandles(std::vector<HANDLE> handles);
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles();

    // Done when the attribute list was made; else the error.
    harness::Expected<harness::Done, harness::IoError> status() const;
    LPPROC_THREAD_ATTRIBUTE_LIST get() { return list(); }

  private:
    LPPROC_THREAD_ATTRIBUTE_LIST list() {
        return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    }

    std::vector<HANDLE> handles_;
    std::vector<unsigned char> storage_;
    DWORD error_ = ERROR_SUCCESS;
    bool made_ = false;
};

}  // namespace process
