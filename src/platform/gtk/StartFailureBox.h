#pragma once

#include <string>

namespace welcome {

// What a person who started the launcher by double-clicking can do about a failure, in a sentence.
std::string StartFailureAdvice(const std::string& reason);

// Shows why the launcher cannot start or go on, and what to do about it, in a box captioned
// `caption`, and waits until it is closed. Answers false, showing nothing, when no display is open.
bool ShowStartFailure(const std::string& caption, const std::string& reason);

}  // namespace welcome
