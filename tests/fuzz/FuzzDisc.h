#pragma once

#include <string>
#include <string_view>

namespace welcome::fuzz {

// A disc folder made once per fuzzer process, with both installers, the licence and the lesson player.
const std::string& FuzzDiscFolder();
void WriteDiscFile(std::string_view relative, std::string_view bytes);

}  // namespace welcome::fuzz
