/*
 * Turns script text into a flat list of tokens, and reads from that list the string literals, the
 * calls to the functions asked for and whether a click is cancelled. TokenizeScript sends a
 * TTokenizer once over the code; ScanScript then walks the tokens by index and judges each by its
 * neighbours, with IsPunct and IsIdentifier checking the bounds. No tree is built, so a rule can
 * rest on little more than the tokens directly beside the one in hand. Nothing is kept between
 * calls, and the results own their text.
 */
#include "ScriptScan.h"

#include <algorithm>
#include <array>
#include <utility>

#include "util/TextEscapes.h"

namespace welcome::check {
namespace {

using TTokenKind = TScriptTokenKind;
using TToken = TScriptToken;

// Bytes from 0x80 up count as letters, so a name written in UTF-8 stays one token. The cast is
// needed because char may be signed, and such a byte would then compare as negative.
bool IsIdentifierStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }

// Reads the code once from left to right. FPos is the next unread byte and FLine the line it lies
// on. Every branch of Step has to move FPos forward, or the loop in Run would not end.
class TTokenizer {
 public:
  explicit TTokenizer(std::string_view code) : FCode(code) {}

  // Moves the tokens out at the end, so one tokenizer serves one run.
  std::vector<TToken> Run() {
    while (FPos < FCode.size()) Step();
    return std::move(FTokens);
  }

 private:
  // Gives '\0' past the end, so that looking ahead needs no bounds check at the place of use.
  char At(size_t offset = 0) const { return FPos + offset < FCode.size() ? FCode[FPos + offset] : '\0'; }

  void SkipLine() {
    while (FPos < FCode.size() && FCode[FPos] != '\n') ++FPos;
  }

  // Looks back over blanks to a line break or the start of the code. This keeps "n-->0", a
  // decrement and a comparison, from being taken for the "-->" marker, which would drop the rest
  // of the line.
  bool AtLineStart() const {
    for (size_t i = FPos; i > 0; --i) {
      const char c = FCode[i - 1];
      if (c == '\n') return true;
      if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
  }

  // A slash starts a regular expression where a value is expected, and divides after a value.
  bool RegexAllowed() const {
    if (FTokens.empty()) return true;
    const auto& last = FTokens.back();
    // In "a[0] / 2" the last token is "]", so the slash divides; in "x = /b/" it is "=", so a
    // regular expression starts.
    if (last.Kind == TTokenKind::Punct) return last.Text != ")" && last.Text != "]" && last.Text != "}";
    // Keywords arrive as identifiers too: after "return" a slash opens a regular expression, after
    // a plain name such as "total" it divides.
    if (last.Kind == TTokenKind::Identifier) {
      constexpr std::array<std::string_view, 7> kBeforeValue = {"return", "typeof", "case", "do",
                                                                "else",   "in",     "void"};
      return std::find(kBeforeValue.begin(), kBeforeValue.end(), last.Text) != kBeforeValue.end();
    }
    return false;
  }

  // Old pages wrap their script in an HTML comment; browsers read these markers as line comments.
  bool StartsHtmlCommentLine() const {
    const auto rest = FCode.substr(FPos);
    return rest.starts_with("<!--") || (rest.starts_with("-->") && AtLineStart());
  }

  // Takes one token, blank, line break or comment. The order of the tests matters: comments come
  // before the attempt to read a slash as a regular expression, and whatever no test claims
  // becomes punctuation.
  void Step() {
    const char c = At();
    if (c == '\n') {
      ++FLine;
      ++FPos;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++FPos;
    } else if ((c == '/' && At(1) == '/') || StartsHtmlCommentLine()) {
      // Stops in front of the line break, so that the next step counts it.
      SkipLine();
    } else if (c == '/' && At(1) == '*') {
      const auto end = FCode.find("*/", FPos + 2);
      const auto stop = end == std::string_view::npos ? FCode.size() : end + 2;
      // The line breaks inside the comment are passed over with it; if they were not added here,
      // later tokens would carry too small a line number.
      FLine += static_cast<int>(
          std::count(FCode.begin() + static_cast<long>(FPos), FCode.begin() + static_cast<long>(stop), '\n'));
      FPos = stop;
    } else if (c == '\'' || c == '"' || c == '`') {
      ReadString(c);
    } else if (c == '/' && RegexAllowed()) {
      ReadRegex();
    } else if (IsIdentifierStart(c)) {
      const auto start = FPos;
      while (FPos < FCode.size() && IsIdentifierPart(FCode[FPos])) ++FPos;
      FTokens.push_back(
          {TTokenKind::Identifier, std::string(FCode.substr(start, FPos - start)), FLine, start});
    } else if (c >= '0' && c <= '9') {
      // Letters and dots are taken along, so "0xFF", "1.5" and "2e3" are one token each.
      const auto start = FPos;
      while (FPos < FCode.size() && (IsIdentifierPart(FCode[FPos]) || FCode[FPos] == '.')) ++FPos;
      FTokens.push_back({TTokenKind::Number, std::string(FCode.substr(start, FPos - start)), FLine, start});
    } else {
      // Operators come apart: "&&" gives two "&" tokens and "=>" gives "=" and ">". Code that
      // looks for an operator has to compare single characters.
      FTokens.push_back({TTokenKind::Punct, std::string(1, c), FLine, FPos});
      ++FPos;
    }
  }

  // Reads up to the matching quote and stores the value without its quotes. The token keeps the
  // line and offset of the opening quote, which are saved before FLine moves. In a template
  // literal, the characters of a ${...} part go into the value like the others.
  void ReadString(char quote) {
    const int line = FLine;
    const size_t start = FPos;
    std::string value;
    ++FPos;
    while (FPos < FCode.size()) {
      const char c = FCode[FPos++];
      if (c == quote) break;
      if (c == '\n') {
        ++FLine;
        if (quote != '`') break;  // an unterminated literal ends with its line
      }
      if (c != '\\') {
        value += c;
        continue;
      }
      ReadEscape(value);
    }
    FTokens.push_back({TTokenKind::String, std::move(value), line, start, quote == '`'});
  }

  // The escapes that stand for one character each.
  static constexpr std::array<std::pair<char, char>, 7> kSingleEscapes = {
      {{'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'b', '\b'}, {'f', '\f'}, {'v', '\v'}, {'0', '\0'}}};

  // Called with the backslash already consumed. An escape that fits none of the forms below loses
  // its backslash and keeps its character: "\'" gives "'", and "\xZZ" gives "xZZ".
  void ReadEscape(std::string& value) {
    if (FPos >= FCode.size()) return;
    const char c = FCode[FPos++];
    for (const auto& [escape, character] : kSingleEscapes)
      if (c == escape) {
        value += character;
        return;
      }
    // A backslash before a line break continues the string on the next line.
    if (c == '\r' || c == '\n') {
      // CR LF is one line break: both bytes are consumed, and the line is counted once.
      if (c == '\r' && At() == '\n') ++FPos;
      ++FLine;
      return;
    }
    if (c == 'x' && ReadHexEscape(value)) return;
    if (c == 'u' && ReadUnicodeEscape(value)) return;
    value += c;
  }

  // \xHH; false when two hex digits do not follow.
  bool ReadHexEscape(std::string& value) {
    if (HexDigitValue(At()) < 0 || HexDigitValue(At(1)) < 0) return false;
    // For "\x41" the digits give 4 * 16 + 1 = 65, the letter A.
    AppendUtf8(value, static_cast<unsigned>(HexDigitValue(At()) * 16 + HexDigitValue(At(1))));
    FPos += 2;
    return true;
  }

  // \uHHHH and \u{H...}; false when neither form follows.
  bool ReadUnicodeEscape(std::string& value) {
    unsigned code = 0;
    if (At() == '{') {
      size_t i = 1;
      for (; HexDigitValue(At(i)) >= 0; ++i) code = code * 16 + static_cast<unsigned>(HexDigitValue(At(i)));
      if (At(i) != '}' || i == 1 || code > 0x10FFFF) return false;
      FPos += i + 1;
      AppendUtf8(value, code);
      return true;
    }
    // All four digits are tested before FPos moves, so on false the caller keeps the "u" and reads
    // on right behind it.
    if (HexDigitValue(At()) < 0 || HexDigitValue(At(1)) < 0 || HexDigitValue(At(2)) < 0 ||
        HexDigitValue(At(3)) < 0)
      return false;
    for (size_t i = 0; i < 4; ++i) code = code * 16 + static_cast<unsigned>(HexDigitValue(At(i)));
    FPos += 4;
    AppendUtf8(value, code);
    return true;
  }

  // Passes over a regular expression and its flags. The token has no text; it still has to be in
  // the list, so that RegexAllowed reads a slash after it as a division.
  void ReadRegex() {
    const size_t start = FPos;
    // Between brackets a slash does not end the expression: "/[/]x/" ends at its last slash.
    bool inClass = false;
    ++FPos;
    while (FPos < FCode.size()) {
      const char c = FCode[FPos++];
      if (c == '\n') {
        ++FLine;
        break;
      }
      if (c == '\\') {
        ++FPos;
      } else if (c == '[') {
        inClass = true;
      } else if (c == ']') {
        inClass = false;
      } else if (c == '/' && !inClass) {
        break;
      }
    }
    while (FPos < FCode.size() && IsIdentifierPart(FCode[FPos])) ++FPos;
    FTokens.push_back({TTokenKind::Regex, {}, FLine, start});
  }

  std::string_view FCode;
  size_t FPos = 0;
  int FLine = 1;
  std::vector<TToken> FTokens;
};

// An index past the end gives false, so callers may ask about i + 1 at the last token.
bool IsPunct(const std::vector<TToken>& tokens, size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].Kind == TTokenKind::Punct && tokens[i].Text == text;
}

// "return false" or a preventDefault() call cancels the click; only at the handler's top level and with
// no condition before it does it cancel every click.
TClickCancel CancelsClick(const std::vector<TToken>& tokens) {
  int depth = 0;
  // Not reset once set: whatever follows a condition counts as conditional. "go(); return false"
  // gives Always, "if (x) return false" gives Sometimes, and a cancel inside braces is at depth 1
  // and gives Sometimes as well.
  bool conditional = false;
  TClickCancel cancels = TClickCancel::Never;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const auto& token = tokens[i];
    if (token.Kind == TTokenKind::Punct) {
      if (token.Text == "{") ++depth;
      if (token.Text == "}") --depth;
      if (token.Text == "?" || token.Text == "&" || token.Text == "|") conditional = true;
      continue;
    }
    if (token.Kind != TTokenKind::Identifier) continue;
    if (token.Text == "if" || token.Text == "switch" || token.Text == "while" || token.Text == "for" ||
        token.Text == "try")
      conditional = true;
    const bool returnsFalse = token.Text == "return" && i + 1 < tokens.size() &&
                              tokens[i + 1].Kind == TTokenKind::Identifier && tokens[i + 1].Text == "false";
    const bool prevents = token.Text == "preventDefault" && IsPunct(tokens, i + 1, "(");
    if (!returnsFalse && !prevents) continue;
    if (depth == 0 && !conditional) return TClickCancel::Always;
    cancels = TClickCancel::Sometimes;
  }
  return cancels;
}

bool IsIdentifier(const std::vector<TToken>& tokens, size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].Kind == TTokenKind::Identifier && tokens[i].Text == text;
}

// "location = '...'", "x.href = '...'", "location.assign('...')", "location.replace('...')".
bool IsLocationValue(const std::vector<TToken>& tokens, size_t i) {
  // In "location == 'a'" the token two places before the string is another "=", so a comparison
  // does not match.
  if (i >= 2 && IsPunct(tokens, i - 1, "=") &&
      (IsIdentifier(tokens, i - 2, "location") || IsIdentifier(tokens, i - 2, "href")))
    return true;
  return i >= 4 && IsPunct(tokens, i - 1, "(") &&
         (IsIdentifier(tokens, i - 2, "assign") || IsIdentifier(tokens, i - 2, "replace")) &&
         IsPunct(tokens, i - 3, ".") && IsIdentifier(tokens, i - 4, "location");
}

// The names a page reaches its own window by.
bool IsWindow(const TToken& token) {
  return token.Kind == TTokenKind::Identifier &&
         (token.Text == "window" || token.Text == "self" || token.Text == "top" || token.Text == "parent");
}

}  // namespace

std::vector<TScriptToken> TokenizeScript(std::string_view code) { return TTokenizer(code).Run(); }

TScriptScan ScanScript(std::string_view code, const std::vector<std::string_view>& functions) {
  const std::vector<TToken> tokens = TokenizeScript(code);
  TScriptScan scan;
  scan.CancelsClick = CancelsClick(tokens);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const auto& token = tokens[i];
    if (token.Kind == TTokenKind::String) {
      const bool joined = (i > 0 && IsPunct(tokens, i - 1, "+")) || IsPunct(tokens, i + 1, "+");
      // open(...) and window.open(...), but not an XMLHttpRequest's request.open('GET', ...).
      const bool openArgument = i >= 2 && IsPunct(tokens, i - 1, "(") &&
                                tokens[i - 2].Kind == TTokenKind::Identifier &&
                                tokens[i - 2].Text == "open" &&
                                !(i >= 4 && IsPunct(tokens, i - 3, ".") && !IsWindow(tokens[i - 4]));
      // Every string literal is recorded; the list of functions filters the calls alone.
      scan.Strings.push_back({.Value = token.Text,
                              .Line = token.Line,
                              .Joined = joined,
                              .OpenArgument = openArgument,
                              .Navigates = openArgument || IsLocationValue(tokens, i)});
      continue;
    }
    // A name has to be followed directly by "(", so a function that is merely passed by name is
    // not recorded.
    if (token.Kind != TTokenKind::Identifier || !IsPunct(tokens, i + 1, "(")) continue;
    if (std::find(functions.begin(), functions.end(), token.Text) == functions.end()) continue;
    // A method of another object ("obj.ts_doit(") is not the page-command function.
    if (i > 0 && IsPunct(tokens, i - 1, ".") &&
        !(i >= 2 && tokens[i - 2].Kind == TTokenKind::Identifier && tokens[i - 2].Text == "window"))
      continue;
    TScriptCall call{.Function = token.Text, .Line = token.Line};
    call.Definition =
        i > 0 && tokens[i - 1].Kind == TTokenKind::Identifier && tokens[i - 1].Text == "function";
    // The tokens must be the name, "(", a string and ")". "f('a')" fits, while "f('a' + b)" and
    // "f('a', 1)" have something else in the fourth place and leave Argument empty.
    if (i + 3 < tokens.size() && tokens[i + 2].Kind == TTokenKind::String && IsPunct(tokens, i + 3, ")")) {
      call.LiteralArgument = true;
      call.Argument = tokens[i + 2].Text;
    }
    scan.Calls.push_back(std::move(call));
  }
  return scan;
}

}  // namespace welcome::check
