#include <algorithm>
#include <memory>
#include <new>

#include "platform/os_thread.hpp"

namespace harness {

namespace {

struct Launch {
    OsThread::Entry entry;
    void* argument;
};

void* launch(void* data) {
    const std::unique_ptr<Launch> what(static_cast<Launch*>(data));
    what->entry(what->argument);
    return nullptr;
}

}  // namespace

Expected<OsThread, IoError> OsThread::start(Entry entry, void* argument, std::size_t stack_size) {
    auto what = std::unique_ptr<Launch>(new (std::nothrow) Launch{entry, argument});
    if (!what) {
        return unexpected(IoError::of_kind(ErrorKind::out_of_memory));
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t handle;
    const int error = pthread_create(&handle, &attributes, launch, what.get());
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        return unexpected(IoError::os(error));
    }
    static_cast<void>(what.release());
    return OsThread(handle);
}

void OsThread::join() {
    pthread_join(native_, nullptr);
}

bool OsThread::join_until(std::chrono::system_clock::time_point deadline) {
    const auto since_epoch = deadline.time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    timespec at{};
    at.tv_sec = static_cast<time_t>(seconds.count());
    at.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count());
    return pthread_timedjoin_np(native_, nullptr, &at) == 0;
}

void OsThread::detach() {
    pthread_detach(native_);
}

void set_os_thread_name(std::string_view name) {
    // The system keeps at most 15 bytes of a thread's name; reports use the full name.
    char short_name[16] = {};
    std::copy_n(name.data(), std::min<std::size_t>(name.size(), 15), short_name);
    pthread_setname_np(pthread_self(), short_name);
}

}  // namespace harness
