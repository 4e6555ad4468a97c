#include "inherited_handles_windows.hpp"

namespace process {

using harness::Done;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

InheritedHandles::InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    // The first call only measures, and reports that as an insufficient buffer.
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    if (!::InitializeProcThreadAttributeList(list(), 1, 0, &size)) {
        error_ = ::GetLastError();
        return;
    }
    made_ = true;
    if (!::UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
        error_ = ::GetLastError();
    }
}

InheritedHandles::~InheritedHandles() {
    if (made_) {
        ::DeleteProcThreadAttributeList(list());
    }
}

Expected<Done, IoError> InheritedHandles::status() const {
    if (error_ != ERROR_SUCCESS) {
        return unexpected(IoError::os(static_cast<int>(error_)));
    }
    return Done{};
}

}  // namespace process
