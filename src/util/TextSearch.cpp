/*
 * Finds a pattern by testing three of its characters at each possible start and comparing the rest
 * only where they match. With SSE2 it tests sixteen starts at once, and a plain loop takes those
 * left over.
 */
#include "util/TextSearch.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace welcome {

std::size_t FindText(std::string_view text, std::string_view pattern) {
  constexpr auto npos = std::string_view::npos;
  const std::size_t length = pattern.size();
  if (length == 0) return 0;
  if (text.size() < length) return npos;
  // From here on the pattern has at least two characters, which pattern[1] and the middle range
  // rely on.
  if (length == 1) return text.find(pattern.front());  // memchr

  // Candidates are screened by the pattern's first, second and last characters together, which text
  // has to be built on purpose to pass often; only those that pass are compared in full.
  const char first = pattern[0];
  const char second = pattern[1];
  const char last = pattern.back();
  const char* const chars = text.data();
  // The number of possible starts; the size test above keeps the subtraction from wrapping.
  const std::size_t starts = text.size() - length + 1;
  const auto middleMatches = [&](std::size_t at) {
    return std::equal(pattern.begin() + 1, pattern.end() - 1, chars + at + 1);
  };

  std::size_t at = 0;
#if defined(__SSE2__)
  const auto load = [chars](std::size_t from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + from));
  };
  const __m128i firsts = _mm_set1_epi8(first);
  const __m128i seconds = _mm_set1_epi8(second);
  const __m128i lasts = _mm_set1_epi8(last);
  // With sixteen starts left, the furthest byte loaded, at + length - 1 + 15, is still inside the
  // text.
  for (; at + 16 <= starts; at += 16) {
    const __m128i heads =
        _mm_and_si128(_mm_cmpeq_epi8(load(at), firsts), _mm_cmpeq_epi8(load(at + 1), seconds));
    const __m128i tails = _mm_cmpeq_epi8(load(at + length - 1), lasts);
    auto candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(heads, tails)));
    // Bit i stands for start at + i. Taking the lowest set bit first, then clearing it, makes the
    // first match win.
    for (; candidates != 0; candidates &= candidates - 1) {
      const std::size_t start = at + static_cast<std::size_t>(std::countr_zero(candidates));
      if (middleMatches(start)) return start;
    }
  }
#endif
  for (; at < starts; ++at)
    if (chars[at] == first && chars[at + 1] == second && chars[at + length - 1] == last && middleMatches(at))
      return at;
  return npos;
}

}  // namespace welcome
