#include "dialog/PageCommandUrl.h"

#include "util/AsciiText.h"
#include "util/TextSearch.h"

namespace welcome {
namespace {

constexpr auto npos = std::string_view::npos;

// The argument between a prefix found at `prefixAt` and the URL's first "')" at `endAt`.
std::string ArgumentBetween(std::string_view url, size_t prefixAt, size_t prefixLength, size_t endAt) {
  if (prefixAt == npos || endAt == npos) return {};
  const size_t start = prefixAt + prefixLength;
  // The end is the first "')" of the whole URL, not the first one after the prefix: pages rely on the
  // argument stopping there even when the prefix comes later.
  if (endAt <= start) return {};
  return std::string(url.substr(start, endAt - start));
}

}  // namespace

bool IsScriptUrl(std::string_view url) {
  size_t at = 0;
  while (at < url.size() && static_cast<unsigned char>(url[at]) <= 0x20) ++at;
  for (const char expected : kScriptScheme) {
    while (at < url.size() && (url[at] == '\t' || url[at] == '\n' || url[at] == '\r')) ++at;
    if (at == url.size()) return false;
    if (LowerAscii(url[at++]) != expected) return false;
  }
  return true;
}

TPageCommandMatch MatchPageCommand(std::string_view url) {
  if (!IsScriptUrl(url) || FindText(url, kScriptWord) == npos) return {};
  const size_t endAt = FindText(url, kCommandEnd);

  for (const auto& row : kPageCommands) {
    if (IsDoitWord(row)) continue;
    // A web link without an end is no command at all; the others are handled even without one.
    if (row.Command == TPageCommand::WebLink && endAt == npos) continue;
    if (const size_t at = FindText(url, row.Text); at != npos)
      return {.Command = row.Command,
              .Argument = ArgumentBetween(url, at, row.Text.size(), endAt),
              .Handled = true};
  }
  return {};
}

}  // namespace welcome
