#include "dialog/LanguageTags.h"

#include <algorithm>

#include "util/AsciiText.h"

namespace welcome {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiLetterOrDigit(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

// The tag without its last subtag; a single-letter subtag left at the end goes too, since it only
// introduces what followed it ("de-x-old" becomes "de", not "de-x"), and so does each one before it
// ("de-x-a-bc" becomes "de"). Empty for a language alone.
std::string_view Shortened(std::string_view tag) {
  auto dash = tag.rfind('-');
  if (dash == std::string_view::npos) return {};
  tag = tag.substr(0, dash);
  for (dash = tag.rfind('-'); dash != std::string_view::npos && tag.size() - dash == 2; dash = tag.rfind('-'))
    tag = tag.substr(0, dash);
  return tag;
}

}  // namespace

bool IsLanguageTag(std::string_view text) {
  size_t start = 0;
  for (bool first = true;; first = false) {
    const size_t end = std::min(text.find('-', start), text.size());
    const std::string_view subtag = text.substr(start, end - start);
    if (first) {
      if (subtag.size() < 2 || subtag.size() > 3 || !std::all_of(subtag.begin(), subtag.end(), IsAsciiLetter))
        return false;
    } else if (subtag.empty() || subtag.size() > 8 ||
               !std::all_of(subtag.begin(), subtag.end(), IsAsciiLetterOrDigit)) {
      return false;
    }
    if (end == text.size()) return true;
    start = end + 1;
  }
}

std::string LanguageTagOf(std::string_view systemName) {
  // "ll_CC.codeset@modifier": the code set and the modifier say nothing about the language.
  systemName = systemName.substr(0, systemName.find_first_of(".@"));
  std::string tag(systemName);
  std::replace(tag.begin(), tag.end(), '_', '-');
  // "C" and "POSIX" are no language, and fail the test for one.
  return IsLanguageTag(tag) ? tag : std::string();
}

std::vector<std::string> LanguageTagsToTry(const std::vector<std::string>& systemNames) {
  std::vector<std::string> tags;
  const auto add = [&tags](std::string_view tag) {
    if (std::none_of(tags.begin(), tags.end(),
                     [tag](const std::string& known) { return SameLanguageTag(known, tag); }))
      tags.emplace_back(tag);
  };
  for (const auto& name : systemNames) {
    const std::string tag = LanguageTagOf(name);
    for (std::string_view form = tag; !form.empty(); form = Shortened(form)) add(form);
  }
  return tags;
}

bool SameLanguageTag(std::string_view a, std::string_view b) { return EqualIgnoringCase(a, b); }

}  // namespace welcome
