#pragma once

// Reference counting for the COM objects that the browser host hands to the control. The UI thread
// is the only one that calls them, so a plain counter is enough.

#include "platform/win32/Win32.h"

namespace welcome::win32 {

template <class... Interfaces>
class TComObject : public Interfaces... {
 public:
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --FReferences;
    if (left == 0) delete this;
    return left;
  }

 protected:
  TComObject() = default;
  virtual ~TComObject() = default;

  // Answers the interface pointer for a QueryInterface that found a match.
  template <class Interface>
  HRESULT Found(Interface* pointer, void** result) {
    *result = pointer;
    AddRef();
    return S_OK;
  }
  static HRESULT NotFound(void** result) {
    *result = nullptr;
    return E_NOINTERFACE;
  }

 private:
  ULONG FReferences = 1;
};

}  // namespace welcome::win32
