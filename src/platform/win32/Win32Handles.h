#pragma once

// The owning types for every system resource the Windows platform holds: a COM pointer, a kernel
// handle, a window, a BSTR, a VARIANT, a connection-point advice, the OLE apartment and the process
// error mode.
// Each is movable (the error-mode scope excepted, which belongs to its block), not copyable;
// construction takes ownership and destruction gives the resource back on every path.

#include <cstddef>
#include <string>
#include <utility>

#include "platform/UniqueResource.h"
#include "platform/win32/Win32.h"

namespace welcome::win32 {

template <class T>
class TComPtr;
template <class S, class U>
HRESULT QueryTo(S* source, TComPtr<U>* target);

template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  TComPtr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  // Takes over a reference that the caller already owns (as COM's out parameters hand them over).
  static TComPtr Attach(T* pointer) {
    TComPtr result;
    result.FPointer = pointer;
    return result;
  }
  // Adds a reference of its own to a pointer that someone else owns.
  static TComPtr Share(T* pointer) {
    if (pointer) pointer->AddRef();
    return Attach(pointer);
  }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  TComPtr(TComPtr&& other) noexcept : FPointer(std::exchange(other.FPointer, nullptr)) {}
  TComPtr& operator=(TComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      FPointer = std::exchange(other.FPointer, nullptr);
    }
    return *this;
  }
  ~TComPtr() { Reset(); }

  void Reset() {
    if (T* old = std::exchange(FPointer, nullptr)) old->Release();
  }
  T* Get() const { return FPointer; }
  T* operator->() const { return FPointer; }
  explicit operator bool() const { return FPointer != nullptr; }
  // For COM out parameters: releases what is held and lends the slot.
  T** Put() {
    Reset();
    return &FPointer;
  }
  // Hands a new reference to a COM caller through an out parameter.
  T* CopyOut() const {
    if (FPointer) FPointer->AddRef();
    return FPointer;
  }
  // Another interface of the same object, or null where it has none (QueryTo keeps the reason).
  template <class U>
  TComPtr<U> As() const {
    TComPtr<U> result;
    QueryTo(FPointer, &result);
    return result;
  }

 private:
  T* FPointer = nullptr;
};

// Asks an object for another of its interfaces and answers the query's own result. On success the
// target holds the interface; on any failure it holds nothing, and an object that claims success without
// handing one over answers E_NOINTERFACE.
template <class S, class U>
HRESULT QueryTo(S* source, TComPtr<U>* target) {
  if (!target) return E_POINTER;
  target->Reset();
  if (!source) return E_POINTER;
  const HRESULT result = source->QueryInterface(__uuidof(U), reinterpret_cast<void**>(target->Put()));
  if (FAILED(result)) {
    target->Reset();
    return result;
  }
  return *target ? result : E_NOINTERFACE;
}

template <class S, class U>
HRESULT QueryTo(const TComPtr<S>& source, TComPtr<U>* target) {
  return QueryTo(source.Get(), target);
}

// A kernel object handle (process, thread, mutex, file) closed once when its owner goes.
using TUniqueHandle = TUniqueResource<HANDLE, &CloseHandle>;

// CreateFile answers INVALID_HANDLE_VALUE, not null, when it fails: either way the handle holds nothing.
inline TUniqueHandle AdoptFileHandle(HANDLE handle) {
  return TUniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// A window destroyed together with its owner object.
using TUniqueWindow = TUniqueResource<HWND, &DestroyWindow>;

// A BSTR, which COM callers own and free with the system's allocator.
using TBstr = TUniqueResource<BSTR, &SysFreeString>;

inline TBstr AllocBstr(const std::wstring& text) {
  return TBstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// A VARIANT whose contents (a string, an object's reference) are cleared when its owner goes.
class TVariant {
 public:
  TVariant() { VariantInit(&FValue); }
  TVariant(const TVariant&) = delete;
  TVariant& operator=(const TVariant&) = delete;
  TVariant(TVariant&& other) noexcept : FValue(other.FValue) { VariantInit(&other.FValue); }
  TVariant& operator=(TVariant&& other) noexcept {
    if (this != &other) {
      Reset();
      FValue = other.FValue;
      VariantInit(&other.FValue);
    }
    return *this;
  }
  ~TVariant() { Reset(); }

  static TVariant Int(LONG value) {
    TVariant result;
    V_VT(&result.FValue) = VT_I4;
    V_I4(&result.FValue) = value;
    return result;
  }
  // Takes over the string.
  static TVariant Text(TBstr text) {
    TVariant result;
    V_VT(&result.FValue) = VT_BSTR;
    V_BSTR(&result.FValue) = text.Release();
    return result;
  }

  void Reset() { VariantClear(&FValue); }
  VARIANT* Get() { return &FValue; }
  const VARIANT* Get() const { return &FValue; }
  // For COM out parameters: clears what is held and lends the slot.
  VARIANT* Put() {
    Reset();
    return &FValue;
  }

 private:
  VARIANT FValue;
};

// An event sink advised on a connection point, unadvised when the owner goes.
class TAdvice {
 public:
  TAdvice() = default;
  TAdvice(TComPtr<IConnectionPoint> point, DWORD cookie) : FPoint(std::move(point)), FCookie(cookie) {}
  TAdvice(const TAdvice&) = delete;
  TAdvice& operator=(const TAdvice&) = delete;
  TAdvice(TAdvice&& other) noexcept
      : FPoint(std::move(other.FPoint)), FCookie(std::exchange(other.FCookie, 0)) {}
  TAdvice& operator=(TAdvice&& other) noexcept {
    if (this != &other) {
      Reset();
      FPoint = std::move(other.FPoint);
      FCookie = std::exchange(other.FCookie, 0);
    }
    return *this;
  }
  ~TAdvice() { Reset(); }

  void Reset() {
    if (FPoint) FPoint->Unadvise(FCookie);
    FPoint.Reset();
    FCookie = 0;
  }

 private:
  TComPtr<IConnectionPoint> FPoint;
  DWORD FCookie = 0;
};

// The OLE apartment of the UI thread, for as long as the application object lives.
class TOleApartment {
 public:
  TOleApartment() : FResult(OleInitialize(nullptr)) {}
  TOleApartment(const TOleApartment&) = delete;
  TOleApartment& operator=(const TOleApartment&) = delete;
  ~TOleApartment() {
    if (Started()) OleUninitialize();
  }
  bool Started() const { return SUCCEEDED(FResult); }
  HRESULT Result() const { return FResult; }

 private:
  HRESULT FResult;
};

// Sets the process error mode for the length of a block and puts the previous one back on every path
// out.
class TErrorModeScope {
 public:
  explicit TErrorModeScope(UINT mode) : FPrevious(SetErrorMode(mode)) {}
  ~TErrorModeScope() { SetErrorMode(FPrevious); }
  TErrorModeScope(const TErrorModeScope&) = delete;
  TErrorModeScope& operator=(const TErrorModeScope&) = delete;

 private:
  UINT FPrevious;
};

}  // namespace welcome::win32
