/*
 * Helpers for report wording: an edit distance decides whether a word is a near miss, and control
 * bytes are spelled out before a text is quoted.
 */
#include "TextMatch.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace welcome::check {
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

int EditDistanceIgnoringCase(std::string_view a, std::string_view b) {
  // One row stands for the whole table: until it is overwritten, row[j] still belongs to the
  // previous letter of a, and diagonal keeps the old value to its left.
  std::vector<int> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      const int substitute = diagonal + (LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool LooksLike(std::string_view written, std::string_view meant) {
  const int distance = EditDistanceIgnoringCase(written, meant);
  // Two edits need a meant word of at least five letters: 5 > 4 passes, 4 > 4 does not.
  return distance > 0 && distance <= 2 && static_cast<int>(meant.size()) > 2 * distance;
}

std::string Visible(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 letters stay whole; a tab becomes \x09.
    if (byte >= 0x20 && byte != 0x7F) {
      shown += c;
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    shown += escape;
  }
  return shown;
}

std::string InQuotes(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(Visible(text));
  quoted.push_back('"');
  return quoted;
}

}  // namespace welcome::check
