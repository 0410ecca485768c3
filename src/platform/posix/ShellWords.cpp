#include "platform/posix/ShellWords.h"

namespace welcome {
namespace {

bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A "#" opens a comment at the start of the text or right after a blank or a line break, as the
// launcher has always read lesson arguments; after a tab or inside a word it is a plain character.
bool StartsComment(std::string_view text, size_t at) {
  return at == 0 || text[at - 1] == ' ' || text[at - 1] == '\n';
}

// Inside double quotation marks a backslash quotes only these; before any other character it stays.
bool IsQuotableInDoubleQuotes(char c) { return c == '"' || c == '\\' || c == '`' || c == '$' || c == '\n'; }

// Reads a quoted stretch that opens at `at` into the word; answers the position of its closing mark, or
// npos when it is never closed.
size_t ReadQuoted(std::string_view text, size_t at, std::string& word) {
  const char quote = text[at];
  for (size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == quote) return i;
    if (quote == '"' && c == '\\' && i + 1 < text.size() && IsQuotableInDoubleQuotes(text[i + 1]))
      word += text[++i];
    else
      word += c;
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<std::vector<std::string>> SplitShellWords(std::string_view text) {
  std::vector<std::string> words;
  std::optional<std::string> word;  // a quoted empty stretch makes a word too
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsWordBreak(c)) {
      if (word) words.push_back(std::move(*word));
      word.reset();
    } else if (c == '#' && StartsComment(text, i)) {
      // The comment takes its line break with it; one that ends the text has none and is refused.
      if (i + 1 == text.size()) return std::nullopt;
      i = text.find('\n', i + 1);
      if (i == std::string_view::npos) break;
    } else if (c == '\\') {
      if (++i == text.size()) return std::nullopt;
      // A backslash before a line break joins the lines.
      if (text[i] == '\n') continue;
      if (!word) word.emplace();
      *word += text[i];
    } else if (c == '\'' || c == '"') {
      if (!word) word.emplace();
      i = ReadQuoted(text, i, *word);
      if (i == std::string_view::npos) return std::nullopt;
    } else {
      if (!word) word.emplace();
      *word += c;
    }
  }
  if (word) words.push_back(std::move(*word));
  return words;
}

}  // namespace welcome
