/*
 * Takes a mailto link apart and writes it anew with only the message fields a mail program is
 * meant to get. ParseMailLink splits the link at its marks first and decodes the pieces
 * afterwards; one malformed piece makes the whole link unread. MailLinkToOpen then escapes each
 * decoded piece again, so what it returns is built from parsed parts and never copied from the
 * input. An unread link gives an empty string.
 */
#include "dialog/MailLink.h"

#include <algorithm>
#include <array>

#include "util/AsciiText.h"
#include "util/TextEscapes.h"

namespace welcome {
namespace {

constexpr std::string_view kScheme = "mailto:";
constexpr std::array<std::string_view, 5> kMessageFields = {"to", "cc", "bcc", "subject", "body"};

// Decodes %XX escapes; nothing when an escape is not two hex digits or gives a NUL, which each mail
// program would read its own way (most end the text there).
std::optional<std::string> Decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie within the text: in "%41" the last index is 2, which passes, and the
    // result is 4 * 16 + 1 = 65, "A".
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigitValue(text[i + 1]);
    const int low = HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Checks only the form of the escapes, so unlike Decoded it lets "%00" pass; the fragment is
// dropped and never decoded.
bool HasOnlyWholeEscapes(std::string_view text) {
  for (size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1))
    if (at + 2 >= text.size() || HexDigitValue(text[at + 1]) < 0 || HexDigitValue(text[at + 2]) < 0)
      return false;
  return true;
}

// Letters, digits and the few marks that mean nothing to a mail link stay; everything else is escaped.
bool StaysLiteral(char c) {
  const auto u = static_cast<unsigned char>(c);
  // The marks that divide a link ('%', '?', '&', '=', '#') are not in this list, so one inside a
  // value is escaped and cannot start a new field.
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
         std::string_view("-._~@,!*'()/:").find(c) != std::string_view::npos;
}

std::string Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    if (StaysLiteral(c)) {
      out += c;
      continue;
    }
    // A plain char may be negative, and the shift below would then index outside kHex. Bytes above
    // 127 are escaped one by one.
    const auto u = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[u >> 4];
    out += kHex[u & 0xF];
  }
  return out;
}

bool IsMessageField(std::string_view name) {
  return std::any_of(kMessageFields.begin(), kMessageFields.end(),
                     [&](std::string_view known) { return EqualIgnoringCase(name, known); });
}

}  // namespace

std::optional<TMailLink> ParseMailLink(std::string_view uri) {
  if (!StartsWithIgnoringCase(uri, kScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  // The fragment means nothing to a mail link, but one that no URI parser reads makes the link unread.
  const size_t hash = rest.find('#');
  if (hash != std::string_view::npos && !HasOnlyWholeEscapes(rest.substr(hash + 1))) return std::nullopt;
  rest = rest.substr(0, hash);
  if (rest.starts_with("//")) return std::nullopt;
  const size_t question = rest.find('?');
  // Decoding comes after the split, so an escaped "%3F" in the recipient does not begin the
  // fields. The recipient may be empty.
  auto to = Decoded(rest.substr(0, question));
  if (!to) return std::nullopt;
  TMailLink link{.To = std::move(*to), .Fields = {}};
  if (question == std::string_view::npos) return link;
  std::string_view query = rest.substr(question + 1);
  for (;;) {
    const size_t end = query.find('&');
    const std::string_view field = query.substr(0, end);
    // Empty fields, as in "a=1&&b=2", are skipped, but a field without '=' refuses the link. Only
    // the first '=' divides, so "body=a=b" has the value "a=b".
    if (!field.empty()) {
      const size_t equals = field.find('=');
      if (equals == std::string_view::npos) return std::nullopt;
      auto name = Decoded(field.substr(0, equals));
      auto value = Decoded(field.substr(equals + 1));
      if (!name || !value) return std::nullopt;
      link.Fields.push_back({std::move(*name), std::move(*value)});
    }
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return link;
}

std::string MailLinkToOpen(std::string_view uri) {
  const auto link = ParseMailLink(uri);
  if (!link) return {};
  std::string out = "mailto:" + Escaped(link->To);
  char separator = '?';
  for (const auto& field : link->Fields) {
    // Other fields are dropped without failing the link. The separator changes only once a field
    // is written, so the first one kept follows '?': "mailto:ann?X=1&Subject=Hi all" becomes
    // "mailto:ann?subject=Hi%20all".
    if (!IsMessageField(field.Name)) continue;
    out += separator;
    out += LowerAscii(field.Name);
    out += '=';
    out += Escaped(field.Value);
    separator = '&';
  }
  return out;
}

}  // namespace welcome
