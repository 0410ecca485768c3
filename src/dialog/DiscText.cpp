#include "dialog/DiscText.h"

#include "util/Utf8.h"

namespace welcome {

std::string ProcessTextOf(std::string_view discText, const TCodePages& codePages) {
  if (!codePages.ProcessTextIsUtf8() || IsValidUtf8(discText)) return std::string(discText);
  return codePages.LegacyToUtf8(discText);
}

}  // namespace welcome
