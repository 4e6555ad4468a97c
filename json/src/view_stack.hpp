// The stacks on which a reading gathers the elements of its open lists and the members of its
// open objects.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace json {

// A stack of values or members inside a tree: views, which own nothing, so they are dropped
// without being destroyed. Pushing stays inline; only growing, which doubles the room, is a call.
// The room is kept for the next reading.
template <class T>
class ViewStack {
  public:
    ViewStack() = default;
    ViewStack(ViewStack&& other) noexcept
        : storage_(std::move(other.storage_)),
          top_(std::exchange(other.top_, nullptr)),
          limit_(std::exchange(other.limit_, nullptr)) {}
    ViewStack& operator=(ViewStack&& other) noexcept {
        storage_ = std::move(other.storage_);
        top_ = std::exchange(other.top_, nullptr);
        limit_ = std::exchange(other.limit_, nullptr);
        return *this;
    }

    std::size_t size() const { return static_cast<std::size_t>(top_ - base()); }
    T* at(std::size_t place) { return base() + place; }
    T& top() { return top_[-1]; }

    [[gnu::always_inline]] void push(T&& view) {
        if (top_ == limit_) [[unlikely]] {
            grow();
        }
        new (top_) T(std::move(view));
        ++top_;
    }

    // Pushes the view that `make` returns, made in its place rather than moved from a temporary:
    // a double goes from its register to the stack at once.
    template <class Make>
    [[gnu::always_inline]] void push_made(Make make) {
        if (top_ == limit_) [[unlikely]] {
            grow();
        }
        new (top_) T(make());
        ++top_;
    }

    // Drops the views from `place` on.
    void drop_from(std::size_t place) { top_ = base() + place; }
    void clear() { top_ = base(); }

  private:
    static constexpr std::size_t first_room = 64;

    T* base() const { return reinterpret_cast<T*>(storage_.get()); }

    [[gnu::noinline]] void grow() {
        const std::size_t count = size();
        const std::size_t room = count == 0 ? first_room : 2 * count;
        auto larger = std::make_unique_for_overwrite<std::byte[]>(room * sizeof(T));
        T* moved = reinterpret_cast<T*>(larger.get());
        for (std::size_t i = 0; i < count; ++i) {
            new (moved + i) T(std::move(base()[i]));
        }
        storage_ = std::move(larger);
        top_ = moved + count;
        limit_ = moved + room;
    }

    std::unique_ptr<std::byte[]> storage_;
    T* top_ = nullptr;
    T* limit_ = nullptr;
};

}  // namespace json
