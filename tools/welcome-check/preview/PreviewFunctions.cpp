#include "PreviewFunctions.h"

namespace welcome::preview {

TPreviewFunctions::TPreviewFunctions(const TWebKitLibrary& webKit) {
#define WELCOME_PREVIEW_LOOK_UP(name) webKit.LookUp(name, #name);
  WELCOME_PREVIEW_FUNCTIONS(WELCOME_PREVIEW_LOOK_UP)
#undef WELCOME_PREVIEW_LOOK_UP
}

}  // namespace welcome::preview
