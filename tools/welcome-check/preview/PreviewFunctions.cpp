#include "PreviewFunctions.h"

#include <string>
#include <type_traits>

#include "platform/Toolkit.h"

namespace welcome::preview {

TPreviewFunctions::TPreviewFunctions(const TWebKitLibrary& webKit) {
  const auto lookUp = [&webKit](auto& function, const char* name) {
    // dlsym answers a function's address as an object pointer.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(webKit.Symbol(name));
    if (function == nullptr) throw TToolkitFailure(std::string("the browser engine has no ") + name);
  };
#define WELCOME_PREVIEW_LOOK_UP(name) lookUp(name, #name);
  WELCOME_PREVIEW_FUNCTIONS(WELCOME_PREVIEW_LOOK_UP)
#undef WELCOME_PREVIEW_LOOK_UP
}

}  // namespace welcome::preview
