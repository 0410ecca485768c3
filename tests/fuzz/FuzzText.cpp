/*
 * Gives the fuzzers their own reading of disc text, to hold against what the dialog shows. Bytes
 * that iconv accepts as UTF-8 stay as they are; others are widened byte by byte, and Latin1Of
 * turns that widening back.
 */
#include "FuzzText.h"

#include <iconv.h>

#include <cstdlib>

namespace welcome::fuzz {

bool DecodesAsUtf8(std::string_view text) {
  const iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
  // iconv_open answers (iconv_t)-1 when it fails.
  if (decoder == reinterpret_cast<iconv_t>(-1)) std::abort();  // NOLINT(performance-no-int-to-ptr)
  std::string in(text);
  // A UTF-8 byte yields at most one four-byte UTF-32 unit, so iconv cannot run out of room and a
  // failure means bad input.
  std::string out(in.size() * 4 + 4, '\0');
  char* inAt = in.data();
  char* outAt = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const bool whole = iconv(decoder, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(decoder);
  return whole && inLeft == 0;
}

std::string AsProcessText(std::string_view text) {
  if (DecodesAsUtf8(text)) return std::string(text);
  std::string utf8;
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x80) {
      utf8 += byte;
    } else {
      // 0xE9 becomes 0xC3 0xA9: its top two bits go into the lead byte, its low six into the
      // second.
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

std::optional<std::string> Latin1Of(std::string_view utf8) {
  std::string latin1;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      latin1 += static_cast<char>(lead);
    } else if ((lead == 0xC2 || lead == 0xC3) && at + 1 < utf8.size()) {
      // The reverse step: 0xC3 0xA9 gives (3 << 6) | 0x29, which is 0xE9.
      latin1 += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[++at]) & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return latin1;
}

}  // namespace welcome::fuzz
