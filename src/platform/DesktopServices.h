#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/FileSystem.h"

namespace welcome {

// Opaque native window of a form (HWND on Windows, GtkWindow* on Linux, a token in headless tests).
using TWindowHandle = void*;

// Show modes, with the values that the Windows shell uses.
enum class TShowMode : int { ShowNormal = 1, Show = 5 };

enum class TMessageIcon { Exclamation, Error };

// What a shell open request hands over. The Windows shell opens each the same way; a desktop without
// its rules takes the safe way for each: a program of the disc may be started, a document only ever
// goes to its viewer, and a link only to the desktop's handler for its scheme.
enum class TShellItem { Program, Document, Link };

// Every side effect that leaves the process goes through here, so that the dialog's logic can be
// driven by tests with a recording fake and by each platform with the real thing.
class TDesktopServices {
 public:
  virtual ~TDesktopServices() = default;

  // Asks the shell to open a file, folder or URL with a verb. The outcome is never examined.
  virtual void ShellOpen(TWindowHandle owner, const std::string& verb, const std::string& file,
                         TShowMode show, TShellItem item) = 0;
  // Starts a program as a new process and does not wait for it. The program is only ever started
  // directly, never through a shell; the argument text is handed over as the page wrote it, and each
  // system reads its words by its own rules for a command line.
  virtual void RunProgram(const std::string& program, const std::string& arguments, TShowMode show) = 0;
  // Whether the computer currently has a connection to the Internet.
  virtual bool IsConnected() = 0;
  // A modal box with one OK button that Enter and Escape both press. A CR in the text breaks the line.
  virtual void MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                          TMessageIcon icon) = 0;
  // Whether the path names an existing file (a folder does not count), asked so that the system never
  // stops to ask the user about a drive that is not ready: such a drive answers "absent".
  virtual bool QuietFileExists(const std::string& path) = 0;
  // Reads a disc's text file up to its first NUL and no further than `most` bytes, as ReadFileStart
  // does; answers false when it cannot be read. A tool that asks many dialogs about one disc hands them
  // all the text it read once.
  virtual bool ReadDiscText(const std::string& path, size_t most, std::string& text) {
    auto start = ReadFileStart(path, most);
    if (start) text = std::move(*start);
    return static_cast<bool>(start);
  }
};

}  // namespace welcome
