#include "platform/gtk/WebKitLibrary.h"

#include <dlfcn.h>

#include <string>

#include "platform/Toolkit.h"
#include "platform/gtk/GtkFailures.h"

namespace welcome {

TWebKitLibrary::TWebKitLibrary() {
  // Found by the name a program linked with it would ask for.
  void* library = dlopen(WELCOME_WEBKIT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  FLibrary = library;
  if (library == nullptr) {
    const char* why = dlerror();
    throw TToolkitFailure(std::string(kEngineNotLoaded) + ": " +
                          (why != nullptr ? why : WELCOME_WEBKIT_LIBRARY));
  }
#define WELCOME_WEBKIT_LOOK_UP(name) LookUp(name, #name);
  WELCOME_WEBKIT_FUNCTIONS(WELCOME_WEBKIT_LOOK_UP)
#undef WELCOME_WEBKIT_LOOK_UP
}

void TWebKitLibrary::Missing(const char* name) {
  throw TToolkitFailure(std::string(kEngineIncomplete) + " " + name + " (" + WELCOME_WEBKIT_LIBRARY + ")");
}

// The library's handle finds the libraries it was linked with as well.
void* TWebKitLibrary::Symbol(const char* name) const { return dlsym(FLibrary, name); }

}  // namespace welcome
