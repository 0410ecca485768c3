#pragma once

// The one owning type for system resources that are given back by a single call: kernel handles,
// windows, file descriptors, GLib objects and memory. Each kind is an alias that names its release call
// and the value that holds nothing. Movable, not copyable; construction takes ownership and destruction
// gives the resource back on every path.

#include <type_traits>
#include <utility>

namespace welcome {

template <class T, auto Free, T Empty = T{}>
class TUniqueResource {
 public:
  TUniqueResource() = default;
  explicit TUniqueResource(T value) : FValue(value) {}
  TUniqueResource(const TUniqueResource&) = delete;
  TUniqueResource& operator=(const TUniqueResource&) = delete;
  TUniqueResource(TUniqueResource&& other) noexcept : FValue(std::exchange(other.FValue, Empty)) {}
  TUniqueResource& operator=(TUniqueResource&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.FValue, Empty));
    return *this;
  }
  ~TUniqueResource() { Reset(); }

  // Gives back what is held and takes the new value, if any.
  void Reset(T value = Empty) noexcept {
    if (const T old = std::exchange(FValue, value); old != Empty) Free(old);
  }
  T Get() const { return FValue; }
  T operator->() const requires std::is_pointer_v<T> { return FValue; }
  explicit operator bool() const { return FValue != Empty; }
  // Hands the resource over to the caller, who gives it back from now on (or leaves that to the system
  // when the process ends).
  T Release() { return std::exchange(FValue, Empty); }

 private:
  T FValue = Empty;
};

}  // namespace welcome
