#pragma once

#include <string>
#include <string_view>

namespace welcome {

// The page-command bridge as the engine runs it: the bridge file called with the marker of its questions
// and the launcher's page-command vocabulary, so that the script writes none of it itself.
std::string PageCommandBridgeScript(std::string_view marker);

}  // namespace welcome
