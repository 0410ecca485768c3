#pragma once

// Which web links the launcher opens, and why it refuses the others: only web and mail addresses, read
// as addresses (http and https need a host), never with control characters; mail attachments are dropped.

#include <string>
#include <string_view>

namespace welcome::check {

struct TWebLinkVerdict {
  std::string Target{};  // what the desktop is asked to open; empty when the launcher refuses the link
  std::string Why{};     // refused: why; opened: what the launcher changes, or empty
};

TWebLinkVerdict JudgeWebLinkTarget(std::string_view link);

}  // namespace welcome::check
