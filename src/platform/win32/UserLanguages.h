#pragma once

#include <string>
#include <vector>

namespace welcome::win32 {

// The user's preferred languages for the user interface, most preferred first, as language tags
// ("de-AT"); empty when the system names none.
std::vector<std::string> UserPreferredUILanguages();

}  // namespace welcome::win32
