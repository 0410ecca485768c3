#pragma once

// The user's languages as the launcher tries them for the disc's pages and captions: language tags
// such as "de-AT", most preferred first, each followed by its shorter forms down to the language alone.

#include <string>
#include <string_view>
#include <vector>

namespace welcome {

// Whether the text reads as a language tag: a language of two or three letters, then subtags of one
// to eight letters or digits, each after a "-". Letter case does not matter. A tag is part of a file
// name and a settings key, so nothing else ever counts as one.
bool IsLanguageTag(std::string_view text);

// The language tag that a system name for a language stands for: Windows names are tags already
// ("de-AT"); Linux locale names lose their code set and modifier and take "-" for "_"
// ("de_AT.UTF-8@euro" is "de-AT"). Empty for the C and POSIX locales and anything else that names
// no language.
std::string LanguageTagOf(std::string_view systemName);

// The tags to try, in order: for each of the user's languages the tag itself, then the tag without
// its last subtag, down to the language alone ("zh-Hant-TW", "zh-Hant", "zh"), before the next
// language. A tag comes once, at its first place; letter case does not tell tags apart.
std::vector<std::string> LanguageTagsToTry(const std::vector<std::string>& systemNames);

// Whether two tags are the same tag in any letter case.
bool SameLanguageTag(std::string_view a, std::string_view b);

}  // namespace welcome
