#pragma once

// The vocabulary of page commands, the one definition that the dialog's dispatch, the Linux bridge
// script and the disc checker all read. Each command is its prefix, then the argument, then "')".

#include <array>
#include <cstddef>
#include <string_view>

#include "dialog/DiscLayout.h"

namespace welcome {

inline constexpr std::string_view kScriptScheme = "javascript:";
inline constexpr std::string_view kWebLinkPrefix = "javascript:ts_weblink('";
inline constexpr std::string_view kLessonPrefix = "javascript:tsShowYouTube('";
inline constexpr std::string_view kDoitPrefix = "javascript:ts_doit('";
inline constexpr std::string_view kCommandEnd = "')";

// A URL without this word anywhere holds no page command.
inline constexpr std::string_view kScriptWord = kScriptScheme.substr(0, kScriptScheme.size() - 1);

enum class TPageCommand { None, WebLink, Lesson, Doit };

// What a page command needs on the disc, which tells the checker how to look for it and how to count it.
// For a doit word it is also the action: the dialog opens its document or starts its installer, so a
// new word is a row and nothing else.
enum class TNeedKind {
  Nothing,       // the command needs no disc file
  Document,      // a disc file opened in the desktop's viewer; `Need` is its path below the program folder,
                 // with "/" between folders
  Installer,     // a file below "Install\" named by the settings key `Need`
  LessonPlayer,  // the player, in the places each launcher tries
};

// When the checker's Files table lists the file a row needs. The files of the default disc layout are
// always listed, so that an author sees one gone missing; any other only when a page asks for it or it
// lies on the disc, so that a word no page uses adds nothing to a report.
enum class TListing { WhenAskedOrPresent, Always };

struct TPageCommandRow {
  TPageCommand Command;
  std::string_view Text;  // a command's prefix; for a doit word, the word
  TNeedKind NeedKind;
  std::string_view Need;  // the disc file or the settings key, as NeedKind says
  std::string_view Role;  // what the checker calls the file it needs; empty when it needs none
  TListing Listing;
};

// The commands come in the order in which they win when a URL holds several; a doit word is compared
// with the whole argument, letter case significant.
inline constexpr auto kPageCommands = std::to_array<TPageCommandRow>({
    {TPageCommand::WebLink, kWebLinkPrefix, TNeedKind::Nothing, {}, {}, TListing::WhenAskedOrPresent},
    {TPageCommand::Lesson, kLessonPrefix, TNeedKind::LessonPlayer, {}, "lesson player", TListing::Always},
    {TPageCommand::Doit, kDoitPrefix, TNeedKind::Nothing, {}, {}, TListing::WhenAskedOrPresent},
    {TPageCommand::Doit, "VIEW_EULA", TNeedKind::Document, kLicencePath, "licence", TListing::Always},
    {TPageCommand::Doit, "INSTALL_APP", TNeedKind::Installer, kAppKey, "main installer", TListing::Always},
    {TPageCommand::Doit, "INSTALL_EXTRA", TNeedKind::Installer, kExtraKey, "extra installer",
     TListing::Always},
});

// A command's own row holds its prefix, a doit word's row the bare word.
constexpr bool IsDoitWord(const TPageCommandRow& row) {
  return row.Command == TPageCommand::Doit && !row.Text.starts_with(kScriptScheme);
}

namespace page_command_table {

// A doit word does one thing with one file: it opens a document or starts an installer, and an
// installer's key is one the disc settings give a name for.
constexpr bool EveryDoitWordActs() {
  for (const auto& row : kPageCommands) {
    if (!IsDoitWord(row)) continue;
    if (row.NeedKind == TNeedKind::Document && !row.Need.empty()) continue;
    if (row.NeedKind == TNeedKind::Installer && (row.Need == kAppKey || row.Need == kExtraKey)) continue;
    return false;
  }
  return true;
}

}  // namespace page_command_table

static_assert(page_command_table::EveryDoitWordActs(),
              "a doit word needs a document or a known installer key");

// The row's place in the table, for tables of their own that keep one entry per row; the row must be
// one of the table's own, never a copy.
constexpr size_t RowIndex(const TPageCommandRow& row) {
  return static_cast<size_t>(&row - kPageCommands.data());
}

namespace page_command_table {

constexpr size_t CountRows(bool doitWords) {
  size_t count = 0;
  for (const auto& row : kPageCommands)
    if (IsDoitWord(row) == doitWords) ++count;
  return count;
}

template <bool DoitWords>
constexpr auto TextsOfRows() {
  std::array<std::string_view, CountRows(DoitWords)> texts{};
  size_t at = 0;
  for (const auto& row : kPageCommands)
    if (IsDoitWord(row) == DoitWords) texts[at++] = row.Text;
  return texts;
}

}  // namespace page_command_table

// The prefixes, in the order in which they win.
inline constexpr auto kCommandPrefixes = page_command_table::TextsOfRows<false>();
// The words of the doit command.
inline constexpr auto kDoitWords = page_command_table::TextsOfRows<true>();

// The row of a command's own prefix; the command must not be None.
constexpr const TPageCommandRow& CommandRow(TPageCommand command) {
  for (const auto& row : kPageCommands)
    if (row.Command == command && !IsDoitWord(row)) return row;
  return kPageCommands.front();
}

// The row of a doit word, or nothing when the word is none.
constexpr const TPageCommandRow* DoitWordRow(std::string_view word) {
  for (const auto& row : kPageCommands)
    if (IsDoitWord(row) && row.Text == word) return &row;
  return nullptr;
}

// The script function a prefix calls ("ts_doit" for the doit prefix): a page can also call it directly.
constexpr std::string_view FunctionNameOf(std::string_view prefix) {
  constexpr std::string_view kOpen = "('";
  if (prefix.starts_with(kScriptScheme)) prefix.remove_prefix(kScriptScheme.size());
  if (prefix.ends_with(kOpen)) prefix.remove_suffix(kOpen.size());
  return prefix;
}

}  // namespace welcome
