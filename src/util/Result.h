#pragma once

// What a call below the toolkit's interfaces answers: its value, or the failure that stopped it. A
// failure holds the reason the failing call gave, taken right where it failed: errno and
// GetLastError() belong to whichever call failed last, so a reason asked for later may be another
// call's.

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace welcome {

class TFailure {
 public:
  // The call that failed, the code it left (errno, GetLastError()) and the system's words for it.
  TFailure(const char* call, int code, std::string reason)
      : FCall(call), FCode(code), FReason(std::move(reason)) {}
  // A refusal that no system code names: what a file is, a library's own message.
  TFailure(const char* call, std::string reason) : TFailure(call, 0, std::move(reason)) {}

  const char* Call() const { return FCall; }
  // 0 for a refusal given in words alone.
  int Code() const { return FCode; }
  const std::string& Reason() const { return FReason; }

 private:
  const char* FCall;
  int FCode;
  std::string FReason;
};

// errno as the call that has just failed left it (or the code given), told in the system's words: made
// before anything else runs that may set it. A failure holds words rather than a std::error_code: the
// standard library's error categories would bring the 8-bit FormatMessageA into the Windows launcher.
inline TFailure ErrnoFailure(const char* call, int code = errno) {
  return {call, code, std::generic_category().message(code)};
}

template <typename T>
class [[nodiscard]] TResult {
 public:
  // Not explicit: a function returns its value or its failure as it is.
  TResult(T value) : FState(std::in_place_index<0>, std::move(value)) {}
  TResult(TFailure failure) : FState(std::in_place_index<1>, std::move(failure)) {}

  explicit operator bool() const { return FState.index() == 0; }
  T& operator*() & { return std::get<0>(FState); }
  const T& operator*() const& { return std::get<0>(FState); }
  T&& operator*() && { return std::get<0>(std::move(FState)); }
  T* operator->() { return &std::get<0>(FState); }
  const T* operator->() const { return &std::get<0>(FState); }
  // Only for a result that holds no value.
  const TFailure& Failure() const { return std::get<1>(FState); }

 private:
  std::variant<T, TFailure> FState;
};

// A call that answers nothing but whether it did what it was asked.
template <>
class [[nodiscard]] TResult<void> {
 public:
  TResult() = default;
  TResult(TFailure failure) : FFailure(std::move(failure)) {}

  explicit operator bool() const { return !FFailure; }
  const TFailure& Failure() const { return *FFailure; }

 private:
  std::optional<TFailure> FFailure;
};

}  // namespace welcome
