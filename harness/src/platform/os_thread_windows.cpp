#include <windows.h>

#include <algorithm>
#include <memory>
#include <new>

#include "platform/os_thread.hpp"
#include "support/wide_text.hpp"

namespace harness {

namespace {

struct Launch {
    OsThread::Entry entry;
    void* argument;
};

DWORD WINAPI launch(void* data) {
    const std::unique_ptr<Launch> what(static_cast<Launch*>(data));
    what->entry(what->argument);
    return 0;
}

}  // namespace

Expected<OsThread, IoError> OsThread::start(Entry entry, void* argument, std::size_t stack_size) {
    auto what = std::unique_ptr<Launch>(new (std::nothrow) Launch{entry, argument});
    if (!what) {
        return unexpected(IoError::of_kind(ErrorKind::out_of_memory));
    }
    // The size is what the thread may grow to; the system commits pages as the stack grows.
    const HANDLE handle = ::CreateThread(nullptr, stack_size, launch, what.get(),
                                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle == nullptr) {
        return unexpected(IoError::last_os_error());
    }
    static_cast<void>(what.release());
    return OsThread(handle);
}

void OsThread::join() {
    ::WaitForSingleObject(native_, INFINITE);
    ::CloseHandle(native_);
}

bool OsThread::join_until(std::chrono::system_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::system_clock::now());
    const auto wait = std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INFINITE - 1);
    if (::WaitForSingleObject(native_, static_cast<DWORD>(wait)) != WAIT_OBJECT_0) {
        return false;
    }
    ::CloseHandle(native_);
    return true;
}

void OsThread::detach() {
    ::CloseHandle(native_);
}

void set_os_thread_name(std::string_view name) {
    // Only newer systems name threads; on the others there is nothing to set.
    using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto describe = reinterpret_cast<Describe>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (describe != nullptr) {
        describe(::GetCurrentThread(), to_wide_lossy(name).c_str());
    }
}

}  // namespace harness
