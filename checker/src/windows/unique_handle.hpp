#pragma once

#include <windows.h>

#include <utility>

namespace ferrule {

// Owns one Windows handle and closes it when destroyed.
class UniqueHandle {
  public:
    UniqueHandle() = default;
    // Both INVALID_HANDLE_VALUE and a null handle mean "none": the functions that make handles
    // report failure with one or the other.
    explicit UniqueHandle(HANDLE handle)
        : handle_(handle == nullptr ? INVALID_HANDLE_VALUE : handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

    // Gives up ownership: the caller closes the handle.
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

    void reset() {
        if (valid()) {
            ::CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace ferrule
