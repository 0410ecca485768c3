#include "dialog/PageCommand.h"

namespace welcome {

std::string PageCommandArgument(std::string_view url, std::string_view prefix) {
  const auto found = url.find(prefix);
  if (found == std::string_view::npos) return {};
  const auto start = found + prefix.size();
  // The end is the first "')" of the whole URL, not the first one after the prefix: pages rely on
  // the argument stopping there even when the prefix comes later.
  const auto end = url.find(kCommandEnd);
  if (end == std::string_view::npos || end <= start) return {};
  return std::string(url.substr(start, end - start));
}

TPageCommandMatch MatchPageCommand(std::string_view url) {
  if (url.find("javascript") == std::string_view::npos) return {};
  const bool hasEnd = url.find(kCommandEnd) != std::string_view::npos;
  const auto has = [url](std::string_view prefix) { return url.find(prefix) != std::string_view::npos; };

  if (hasEnd && has(kWebLinkPrefix))
    return {.Command = TPageCommand::WebLink,
            .Argument = PageCommandArgument(url, kWebLinkPrefix),
            .Handled = true};
  if (has(kLessonPrefix))
    return {.Command = TPageCommand::Lesson,
            .Argument = hasEnd ? PageCommandArgument(url, kLessonPrefix) : std::string(),
            .Handled = true};
  if (has(kDoitPrefix))
    return {.Command = TPageCommand::Doit,
            .Argument = hasEnd ? PageCommandArgument(url, kDoitPrefix) : std::string(),
            .Handled = true};
  return {};
}

TDoitAction DoitActionOf(std::string_view word) {
  for (const auto& entry : kDoitWords)
    if (entry.Word == word) return entry.Action;
  return TDoitAction::None;
}

}  // namespace welcome
