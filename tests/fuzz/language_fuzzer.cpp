// Feeds arbitrary lines to the language walk as the user's system language names and checks its rules:
// every tag to try is a language tag, comes once in any letter case, and is a name's own tag or a
// shorter form of one that does not end with a subtag of one letter.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/LanguageTags.h"
#include "util/AsciiText.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool EndsWithSingleton(std::string_view tag) {
  const size_t dash = tag.rfind('-');
  return dash != std::string_view::npos && tag.size() - dash == 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace welcome;
  const std::vector<std::string> names = LinesOf(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> tags = LanguageTagsToTry(names);
  for (size_t i = 0; i < tags.size(); ++i) {
    Require(IsLanguageTag(tags[i]));
    for (size_t j = 0; j < i; ++j) Require(!SameLanguageTag(tags[i], tags[j]));
    // A tag is some system name's tag, or its start cut at a subtag's end, never left with a singleton.
    bool whole = false;
    bool shortened = false;
    for (const auto& name : names) {
      const std::string full = LanguageTagOf(name);
      whole = whole || SameLanguageTag(full, tags[i]);
      shortened = shortened || (StartsWithIgnoringCase(full, tags[i]) && full.size() > tags[i].size() &&
                                full[tags[i].size()] == '-');
    }
    Require(whole || (shortened && !EndsWithSingleton(tags[i])));
  }
  return 0;
}
