/*
 * Turns style text into a flat token list in one forward pass. The text is first copied with its
 * line ends normalised; the scanner then keeps a position, a line count and the start of the
 * current token. Step looks ahead a few characters and picks a reader, which consumes the text and
 * calls Emit, while comments give no token. Each step consumes at least one byte, so the loop ends
 * on any input. Token offsets refer to the caller's text, through a table kept when the copy
 * differs.
 */
#include "CssTokenizer.h"

#include <algorithm>

#include "util/TextEscapes.h"

namespace welcome::check {
namespace {

// At returns this past the end. Preprocessed replaces NUL bytes, so it can't also be a character
// of the text.
constexpr char kEnd = '\0';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsNewline(char c) { return c == '\n'; }
bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// All bytes of a multibyte UTF-8 character are 0x80 or above, so such characters stay whole in
// names without decoding.
bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsName(char c) { return IsNameStart(c) || IsDigit(c) || c == '-'; }

// The input stream: carriage returns and form feeds become line feeds, NUL the replacement character.
// Where that changes the text, original gets for each of its bytes (and its end) the offset in css.
std::string Preprocessed(std::string_view css, std::vector<size_t>& original) {
  std::string text;
  text.reserve(css.size());
  const bool changes = css.find_first_of(std::string_view("\r\f\0", 3)) != std::string_view::npos;
  for (size_t i = 0; i < css.size(); ++i) {
    const size_t from = i;
    const char c = css[i];
    if (c == '\r') {
      text += '\n';
      if (i + 1 < css.size() && css[i + 1] == '\n') ++i;
    } else if (c == '\f') {
      text += '\n';
    } else if (c == '\0') {
      text += "\xEF\xBF\xBD";
    } else {
      text += c;
    }
    // Fills in the bytes just added: "a\r\nb" becomes "a\nb" with offsets 0, 1 and 3, and 4 for
    // the end.
    if (changes) original.resize(text.size(), from);
  }
  if (changes) original.push_back(css.size());
  return text;
}

class TCssTokenizer {
 public:
  explicit TCssTokenizer(std::string_view css) : FText(Preprocessed(css, FOriginal)) {}

  std::vector<TCssToken> Run() {
    while (FPos < FText.size()) Step();
    return std::move(FTokens);
  }

 private:
  char At(size_t offset = 0) const { return FPos + offset < FText.size() ? FText[FPos + offset] : kEnd; }
  bool AtEnd() const { return FPos >= FText.size(); }
  // Counts lines, so code that moves FPos directly may only pass over characters that aren't line
  // feeds, such as comment marks.
  char Take() {
    const char c = FText[FPos++];
    if (IsNewline(c)) ++FLine;
    return c;
  }

  static bool ValidEscape(char first, char second) { return first == '\\' && !IsNewline(second); }
  // The length check is needed because At gives kEnd after a final backslash, which ValidEscape
  // would accept.
  bool StartsEscape(size_t offset = 0) const {
    return ValidEscape(At(offset), At(offset + 1)) && FPos + offset + 1 < FText.size();
  }
  bool StartsIdentifier(size_t offset = 0) const {
    const char c = At(offset);
    if (c == '-') return IsNameStart(At(offset + 1)) || At(offset + 1) == '-' || StartsEscape(offset + 1);
    if (IsNameStart(c)) return true;
    return StartsEscape(offset);
  }
  bool StartsNumber() const {
    const char c = At();
    if (c == '+' || c == '-') return IsDigit(At(1)) || (At(1) == '.' && IsDigit(At(2)));
    if (c == '.') return IsDigit(At(1));
    return IsDigit(c);
  }

  // Call it once the token's text is consumed, since End comes from FPos. The line is passed in
  // because FLine may have moved on within the token.
  void Emit(TCssTokenKind kind, int line, std::string value = {}) {
    FTokens.push_back({.Kind = kind,
                       .Value = std::move(value),
                       .Line = line,
                       .Begin = Original(FStart),
                       .End = Original(FPos)});
  }

  // An empty table means that both texts have the same offsets.
  size_t Original(size_t offset) const { return FOriginal.empty() ? offset : FOriginal[offset]; }

  void Step() {
    FStart = FPos;
    const int line = FLine;
    const char c = At();
    if (c == '/' && At(1) == '*') {
      SkipComment();
    } else if (IsWhitespace(c)) {
      while (!AtEnd() && IsWhitespace(At())) Take();
      Emit(TCssTokenKind::Whitespace, line);
    } else if (c == '"' || c == '\'') {
      ReadString();
    } else if (c == '#') {
      Take();
      if (IsName(At()) || StartsEscape()) {
        // Must be asked before ReadName moves on: "#a1" gives true, "#1a" false.
        const bool id = StartsIdentifier();
        Emit(TCssTokenKind::Hash, line, ReadName());
        FTokens.back().HashIsId = id;
      } else {
        Emit(TCssTokenKind::Delim, line, "#");
      }
    } else if (StartsNumber()) {
      ReadNumeric();
    } else if (c == '-' && At(1) == '-' && At(2) == '>') {
      // Tested before identifiers, because two hyphens also start a name, as in "--main".
      FPos += 3;
      Emit(TCssTokenKind::Cdc, line);
    } else if (c == '<' && At(1) == '!' && At(2) == '-' && At(3) == '-') {
      FPos += 4;
      Emit(TCssTokenKind::Cdo, line);
    } else if (c == '@' && StartsIdentifier(1)) {
      Take();
      Emit(TCssTokenKind::AtKeyword, line, ReadName());
    } else if (StartsIdentifier()) {
      ReadIdentLike();
    } else {
      Take();
      Emit(SingleKind(c), line, SingleKind(c) == TCssTokenKind::Delim ? std::string(1, c) : std::string());
    }
  }

  static TCssTokenKind SingleKind(char c) {
    switch (c) {
      case ':':
        return TCssTokenKind::Colon;
      case ';':
        return TCssTokenKind::Semicolon;
      case ',':
        return TCssTokenKind::Comma;
      case '[':
        return TCssTokenKind::LeftSquare;
      case ']':
        return TCssTokenKind::RightSquare;
      case '(':
        return TCssTokenKind::LeftParen;
      case ')':
        return TCssTokenKind::RightParen;
      case '{':
        return TCssTokenKind::LeftBrace;
      case '}':
        return TCssTokenKind::RightBrace;
      default:
        return TCssTokenKind::Delim;
    }
  }

  void SkipComment() {
    FPos += 2;
    while (!AtEnd() && !(At() == '*' && At(1) == '/')) Take();
    // An unclosed comment runs to the end of the text, where the clamp keeps FPos in range.
    FPos = std::min(FPos + 2, FText.size());
  }

  // After a backslash that starts a valid escape.
  void ReadEscape(std::string& out) {
    Take();
    if (AtEnd()) {
      out += "\xEF\xBF\xBD";
      return;
    }
    if (!IsHex(At())) {
      // One whole character, however many bytes it takes.
      out += Take();
      while (!AtEnd() && (static_cast<unsigned char>(At()) & 0xC0) == 0x80) out += Take();
      return;
    }
    unsigned code = 0;
    // Six digits at most, so code can't overflow: "\0000411" gives "A" and leaves the "1".
    for (int digits = 0; digits < 6 && IsHex(At()); ++digits)
      code = code * 16 + static_cast<unsigned>(HexDigitValue(Take()));
    // One whitespace character after the digits belongs to the escape: "\41 B" reads as "AB",
    // while "\41B" is the single code 41B.
    if (IsWhitespace(At())) Take();
    // Zero, surrogates and values beyond the last Unicode code point become the replacement
    // character, so AppendUtf8 gets only valid ones.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    AppendUtf8(out, code);
  }

  std::string ReadName() {
    std::string name;
    while (!AtEnd()) {
      if (IsName(At())) {
        name += Take();
      } else if (StartsEscape()) {
        ReadEscape(name);
      } else {
        break;
      }
    }
    return name;
  }

  void ReadString() {
    const int line = FLine;
    const char quote = Take();
    std::string value;
    while (!AtEnd()) {
      const char c = At();
      if (c == quote) {
        Take();
        break;
      }
      if (IsNewline(c)) {
        // The line feed is left for the next token; the string is broken.
        Emit(TCssTokenKind::BadString, line);
        return;
      }
      if (c == '\\') {
        // A backslash at the very end adds nothing, and one before a line feed joins the two
        // lines.
        if (FPos + 1 >= FText.size()) {
          Take();
        } else if (IsNewline(At(1))) {
          Take();
          Take();
        } else {
          ReadEscape(value);
        }
        continue;
      }
      value += Take();
    }
    // Also reached when the text ends before the closing quote, which still gives a String.
    Emit(TCssTokenKind::String, line, std::move(value));
  }

  void ReadNumeric() {
    const int line = FLine;
    std::string number;
    if (At() == '+' || At() == '-') number += Take();
    while (IsDigit(At())) number += Take();
    if (At() == '.' && IsDigit(At(1))) {
      number += Take();
      while (IsDigit(At())) number += Take();
    }
    // The "e" is an exponent only with a digit after it or after its sign: "1e3" is a number,
    // while "1em" has the unit "em".
    if ((At() == 'e' || At() == 'E') &&
        (IsDigit(At(1)) || ((At(1) == '+' || At(1) == '-') && IsDigit(At(2))))) {
      number += Take();
      if (At() == '+' || At() == '-') number += Take();
      while (IsDigit(At())) number += Take();
    }
    if (StartsIdentifier()) {
      Emit(TCssTokenKind::Dimension, line, std::move(number));
      // The unit is read after Emit, so End has to be set again: for "12px" at the start of the
      // text it moves from 2 to 4.
      FTokens.back().Unit = ReadName();
      FTokens.back().End = Original(FPos);
    } else if (At() == '%') {
      Take();
      Emit(TCssTokenKind::Percentage, line, std::move(number));
    } else {
      Emit(TCssTokenKind::Number, line, std::move(number));
    }
  }

  void ReadIdentLike() {
    const int line = FLine;
    std::string name = ReadName();
    if (At() != '(') {
      Emit(TCssTokenKind::Ident, line, std::move(name));
      return;
    }
    Take();
    // Compared after escapes are resolved; setting bit 0x20 folds ASCII capitals, so "URL("
    // matches too.
    if (name.size() == 3 && (name[0] | 0x20) == 'u' && (name[1] | 0x20) == 'r' && (name[2] | 0x20) == 'l') {
      // Looks past whitespace without consuming it. If a quote follows, the Function token stops
      // at "(", and the whitespace and the string become tokens of their own.
      size_t ahead = 0;
      while (IsWhitespace(At(ahead))) ++ahead;
      if (At(ahead) != '"' && At(ahead) != '\'') {
        ReadUrl(line);
        return;
      }
    }
    Emit(TCssTokenKind::Function, line, std::move(name));
  }

  // After "url(": an address without quotes, up to ")".
  void ReadUrl(int line) {
    std::string value;
    while (IsWhitespace(At())) Take();
    while (!AtEnd()) {
      const char c = At();
      if (c == ')') {
        Take();
        break;
      }
      // Whitespace may only trail the address: "url(a.png )" gives "a.png", while "url(a b.png)"
      // is bad.
      if (IsWhitespace(c)) {
        while (IsWhitespace(At())) Take();
        if (AtEnd() || At() == ')') {
          if (!AtEnd()) Take();
          break;
        }
        SkipBadUrl(line);
        return;
      }
      // The cast keeps UTF-8 bytes, negative where char is signed, from counting as control
      // characters.
      if (c == '"' || c == '\'' || c == '(' || (static_cast<unsigned char>(c) < 0x20 && c != '\t') ||
          c == 0x7F) {
        SkipBadUrl(line);
        return;
      }
      if (c == '\\') {
        if (!StartsEscape()) {
          SkipBadUrl(line);
          return;
        }
        ReadEscape(value);
        continue;
      }
      value += Take();
    }
    Emit(TCssTokenKind::Url, line, std::move(value));
  }

  // Skips to the first unescaped ")", whatever quotes or brackets come before it. Escapes are read
  // whole so that "\)" doesn't end the skipping early.
  void SkipBadUrl(int line) {
    while (!AtEnd()) {
      if (At() == ')') {
        Take();
        break;
      }
      if (StartsEscape()) {
        std::string ignored;
        ReadEscape(ignored);
      } else {
        Take();
      }
    }
    Emit(TCssTokenKind::BadUrl, line);
  }

  // Must stay declared ahead of FText: members are initialised in declaration order, and a later
  // initialisation would wipe the table.
  std::vector<size_t> FOriginal{};  // see Preprocessed; filled before FText
  std::string FText;
  size_t FPos = 0;
  int FLine = 1;
  size_t FStart = 0;  // where the token being read starts
  std::vector<TCssToken> FTokens;
};

}  // namespace

std::vector<TCssToken> TokenizeCss(std::string_view css) { return TCssTokenizer(css).Run(); }

}  // namespace welcome::check
