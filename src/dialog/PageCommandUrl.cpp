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

  if (endAt != npos) {
    if (const size_t at = FindText(url, kWebLinkPrefix); at != npos)
      return {.Command = TPageCommand::WebLink,
              .Argument = ArgumentBetween(url, at, kWebLinkPrefix.size(), endAt),
              .Handled = true};
  }
  if (const size_t at = FindText(url, kLessonPrefix); at != npos)
    return {.Command = TPageCommand::Lesson,
            .Argument = ArgumentBetween(url, at, kLessonPrefix.size(), endAt),
            .Handled = true};
  if (const size_t at = FindText(url, kDoitPrefix); at != npos)
    return {.Command = TPageCommand::Doit,
            .Argument = ArgumentBetween(url, at, kDoitPrefix.size(), endAt),
            .Handled = true};
  return {};
}

TDoitAction DoitActionOf(std::string_view word) {
  for (const auto& entry : kDoitWords)
    if (entry.Word == word) return entry.Action;
  return TDoitAction::None;
}

}  // namespace welcome
