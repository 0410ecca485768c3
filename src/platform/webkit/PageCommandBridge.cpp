#include "platform/webkit/PageCommandBridge.h"

#include <cstdio>

#include "PageCommandBridgeScript.h"
#include "dialog/PageCommandUrl.h"

namespace welcome {
namespace {

std::string JavaScriptStringLiteral(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      literal += escaped;
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

// {scheme: "javascript:", commandEnd: "')", prefixes: {ts_weblink: "javascript:ts_weblink('", ...}}
std::string VocabularyObject() {
  std::string prefixes;
  for (const auto prefix : kCommandPrefixes) {
    if (!prefixes.empty()) prefixes += ", ";
    prefixes += JavaScriptStringLiteral(FunctionNameOf(prefix)) + ": " + JavaScriptStringLiteral(prefix);
  }
  return "{scheme: " + JavaScriptStringLiteral(kScriptScheme) +
         ", commandEnd: " + JavaScriptStringLiteral(kCommandEnd) + ", prefixes: {" + prefixes + "}}";
}

}  // namespace

std::string PageCommandBridgeScript(std::string_view marker) {
  return std::string(kPageCommandBridgeJs) + "(" + JavaScriptStringLiteral(marker) + ", " +
         VocabularyObject() + ");";
}

std::optional<TBridgeQuestion> ReadBridgeQuestion(std::string_view message, std::string_view marker) {
  if (!message.starts_with(marker) || !message.substr(marker.size()).starts_with('\n')) return std::nullopt;
  message.remove_prefix(marker.size() + 1);
  std::string_view lines[2];
  for (std::string_view& line : lines) {
    const size_t end = message.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    line = message.substr(0, end);
    message.remove_prefix(end + 1);
  }
  if (lines[1] != "top" && lines[1] != "frame") return std::nullopt;
  return TBridgeQuestion{
      .Ask = std::string(lines[0]), .TopFrame = lines[1] == "top", .Document = std::string(message)};
}

}  // namespace welcome
