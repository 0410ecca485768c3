#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace welcome {

// The page-command bridge as the engine runs it: the bridge file called with the marker of its questions
// and the launcher's page-command vocabulary, so that the script writes none of it itself.
std::string PageCommandBridgeScript(std::string_view marker);

// A question of the bridge: the prompt message is the marker, then one line each for what is asked
// ("navigate", or the engine window about to be asked for: "print", "file", "colour", and "done" once
// that request has gone out), whether the asking frame is the top frame ("top" or "frame"), and the
// address of the asking document.
struct TBridgeQuestion {
  std::string Ask;
  bool TopFrame = false;
  std::string Document;
};

// Nothing when the message does not begin with the marker's line or lacks a part.
std::optional<TBridgeQuestion> ReadBridgeQuestion(std::string_view message, std::string_view marker);

}  // namespace welcome
