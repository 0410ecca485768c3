#pragma once

// A virtual X display of the checker's own, for a preview on a machine without a desktop: Xvfb picks
// a free display number itself (-displayfd) and lets in only clients with the cookie of an authority
// file that lives as long as the display.

#include <memory>
#include <string>

#include "ChildProcess.h"

namespace welcome::check {

class TPrivateDisplay {
 public:
  // Starts the server; Failure() says why when there is none.
  explicit TPrivateDisplay(const std::string& xvfb);
  ~TPrivateDisplay();
  TPrivateDisplay(const TPrivateDisplay&) = delete;
  TPrivateDisplay& operator=(const TPrivateDisplay&) = delete;

  const std::string& Failure() const { return FFailure; }
  // What a client needs in its environment: DISPLAY and XAUTHORITY.
  std::vector<std::string> Environment() const;

 private:
  std::string FFolder;
  std::string FAuthority;
  std::string FDisplay;  // ":N"
  std::unique_ptr<TChildProcess> FServer;
  std::string FFailure;
};

}  // namespace welcome::check
