#pragma once

// Serves the disc to the preview's second view as the Windows launcher's IE11 engine would receive it:
// its regular files below the disc folder, read when asked, with each page, style sheet and script
// rewritten in memory (WindowsPageRewrite). The disc itself is never changed.
//
// A disc file file:///disc/page.html is welcome-windows://disc/disc/page.html here: the same path, so
// that relative addresses resolve as on the disc and an address turns back into the file's own.

#include <map>
#include <string>

#include "PreviewFunctions.h"

namespace welcome::preview {

inline constexpr const char* kWindowsScheme = "welcome-windows";
inline constexpr const char* kWindowsSchemePrefix = "welcome-windows://disc/";

// The scheme's address of a file: address, and back; an address of neither kind comes back as it is.
std::string WindowsSchemeUri(const std::string& fileUri);
std::string FileUriOf(const std::string& schemeUri);
// Every scheme address in text (the measuring script's answer) made the file's own.
std::string WithFileUris(std::string text);

class TWindowsScheme {
 public:
  TWindowsScheme(const TPreviewFunctions& functions, std::string discFolder);
  TWindowsScheme(const TWindowsScheme&) = delete;
  TWindowsScheme& operator=(const TWindowsScheme&) = delete;

  // Answers the scheme's requests in context from now on; this object must outlive the context.
  void Register(WebKitWebContext* context);

 private:
  static void OnRequest(WebKitURISchemeRequest* request, gpointer self);
  void Answer(WebKitURISchemeRequest* request);

  struct TServed {
    std::string Type;
    std::string Body;
  };
  const TPreviewFunctions& FFunctions;
  std::string FDiscFolder;  // canonical
  // Each file as served, by its path: the pages of a disc share their style sheets and scripts, and the
  // disc does not change while it is previewed.
  std::map<std::string, TServed> FServed;
};

}  // namespace welcome::preview
