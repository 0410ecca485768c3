#pragma once

// The owning types for every system resource the Windows platform holds: a COM pointer, a kernel
// handle, a window, a BSTR, a connection-point advice and the OLE apartment. Each is movable, not
// copyable; construction takes ownership and destruction gives the resource back on every path.

#include <cstddef>
#include <string>
#include <utility>

#include "platform/win32/Win32.h"

namespace welcome::win32 {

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
  template <class U>
  TComPtr<U> As() const {
    TComPtr<U> result;
    if (FPointer) FPointer->QueryInterface(__uuidof(U), reinterpret_cast<void**>(result.Put()));
    return result;
  }

 private:
  T* FPointer = nullptr;
};

// A kernel object handle (process, thread, mutex) closed once when its owner goes.
class TUniqueHandle {
 public:
  TUniqueHandle() = default;
  explicit TUniqueHandle(HANDLE handle) : FHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;
  TUniqueHandle(TUniqueHandle&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
  TUniqueHandle& operator=(TUniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      FHandle = std::exchange(other.FHandle, nullptr);
    }
    return *this;
  }
  ~TUniqueHandle() { Reset(); }

  void Reset() {
    if (HANDLE old = std::exchange(FHandle, nullptr)) CloseHandle(old);
  }
  HANDLE Get() const { return FHandle; }
  explicit operator bool() const { return FHandle != nullptr; }
  // Keeps the object alive until the process ends; the system closes it then.
  HANDLE ReleaseToProcess() { return std::exchange(FHandle, nullptr); }

 private:
  HANDLE FHandle = nullptr;
};

// A window destroyed together with its owner object.
class TUniqueWindow {
 public:
  TUniqueWindow() = default;
  explicit TUniqueWindow(HWND window) : FWindow(window) {}
  TUniqueWindow(const TUniqueWindow&) = delete;
  TUniqueWindow& operator=(const TUniqueWindow&) = delete;
  TUniqueWindow(TUniqueWindow&& other) noexcept : FWindow(std::exchange(other.FWindow, nullptr)) {}
  TUniqueWindow& operator=(TUniqueWindow&& other) noexcept {
    if (this != &other) {
      Reset();
      FWindow = std::exchange(other.FWindow, nullptr);
    }
    return *this;
  }
  ~TUniqueWindow() { Reset(); }

  void Reset() {
    if (HWND old = std::exchange(FWindow, nullptr)) DestroyWindow(old);
  }
  HWND Get() const { return FWindow; }
  explicit operator bool() const { return FWindow != nullptr; }

 private:
  HWND FWindow = nullptr;
};

class TBstr {
 public:
  explicit TBstr(const std::wstring& text)
      : FText(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  TBstr(const TBstr&) = delete;
  TBstr& operator=(const TBstr&) = delete;
  ~TBstr() { SysFreeString(FText); }
  BSTR Get() const { return FText; }

 private:
  BSTR FText;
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
  TOleApartment() : FStarted(SUCCEEDED(OleInitialize(nullptr))) {}
  TOleApartment(const TOleApartment&) = delete;
  TOleApartment& operator=(const TOleApartment&) = delete;
  ~TOleApartment() {
    if (FStarted) OleUninitialize();
  }
  bool Started() const { return FStarted; }

 private:
  bool FStarted;
};

}  // namespace welcome::win32
