/*
 * Turns raw bytes into UTF-8 through iconv: one strict trial over the whole text decides between
 * passing it on unchanged and rereading every byte as Windows-1252.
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
  // A input byte yields at most one four-byte UTF-32 unit, so lack of room can't pass for bad
  // input: 3 ASCII bytes fill 12 of 16.
  std::string out(in.size() * 4 + 4, '\0');
  char* inAt = in.data();
  char* outAt = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const bool whole = iconv(decoder, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(decoder);
  return whole && inLeft == 0;
}

std::string Windows1252AsUtf8(std::string_view text) {
  const iconv_t decoder = iconv_open("UTF-8", "WINDOWS-1252");
  if (decoder == reinterpret_cast<iconv_t>(-1)) std::abort();  // NOLINT(performance-no-int-to-ptr)
  std::string utf8;
  // One byte per call keeps a failure to that byte, and the rest still converts. Byte 0x80, the
  // euro sign, leaves outLeft at 1, so 4 - 1 = 3 bytes are appended.
  for (const char byte : text) {
    char in = byte;
    char out[4] = {};
    char* inAt = &in;
    char* outAt = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    if (iconv(decoder, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1))
      utf8 += "\xEF\xBF\xBD";
    else
      utf8.append(out, sizeof out - outLeft);
  }
  iconv_close(decoder);
  return utf8;
}

std::string AsProcessText(std::string_view text) {
  if (DecodesAsUtf8(text)) return std::string(text);
  return Windows1252AsUtf8(text);
}

}  // namespace welcome::fuzz
