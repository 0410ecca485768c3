/*
 * Turns a finished check report into text, either as one line per finding or as a full report in
 * sections. Both forms only read the report and write through a small painter that adds terminal
 * colours when asked. The full report first indexes commands and findings by page, then prints
 * each reachable page from that index and, after them, whatever files are left in it. Sorting
 * works on pointers or indexes into the report, so the report must stay unchanged while the text
 * is built.
 */
#include "TextReport.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "TextMatch.h"
#include "util/Windows1252.h"

namespace welcome::check {
namespace {

// Without colour, Paint returns the bare text, so callers paint unconditionally. With it, the text
// gains escape bytes that take no room on screen, which is why columns are padded before they are
// painted.
class TWriter {
 public:
  explicit TWriter(bool colour) : FColour(colour) {}

  std::string Paint(std::string_view text, const char* code) const {
    if (!FColour) return std::string(text);
    return std::string("\x1b[") + code + "m" + std::string(text) + "\x1b[0m";
  }
  std::string Label(TSeverity severity) const {
    switch (severity) {
      case TSeverity::Error:
        return Paint("error", "1;31");
      case TSeverity::Warning:
        return Paint("warning", "1;33");
      case TSeverity::Info:
        break;
    }
    return Paint("note", "36");
  }
  std::string Heading(std::string_view text) const { return Paint(text, "1"); }

 private:
  bool FColour;
};

// Text already as long as the width comes back whole, so callers that need a gap after a long
// value add their own blanks.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The role column is as wide as the table's widest role ("Linux extra installer") and one blank.
template <typename TRows>
size_t RoleWidth(const TRows& rows) {
  // Short roles still get a column of 17; a longest role of 21 characters makes it 22.
  size_t width = 16;
  for (const auto& row : rows) width = std::max(width, row.Role.size());
  return width + 1;
}

std::string LineTag(int line) { return line > 0 ? "line " + std::to_string(line) + ": " : std::string(); }

void WriteSettings(const TCheckReport& report, const TWriter& out, std::ostream& text) {
  text << out.Heading("Settings") << "  " << report.SettingsFile
       << (report.SettingsPresent ? "" : " (not present)") << "\n";
  const size_t roleWidth = RoleWidth(report.Settings);
  for (const auto& fact : report.Settings) {
    // Settings text in a Windows code page is shown as the launchers show it.
    text << "  " << Padded(fact.Role, roleWidth) << Padded(InQuotes(DiscTextToUtf8(fact.Value)), 24) << "  ";
    // A value counts as read from the file only when it has a line and no reason beside it; a
    // reason sends it to the default branch even if a line is set.
    if (fact.Line > 0 && fact.Why.empty())
      text << "from line " << fact.Line << ": " << Visible(DiscTextToUtf8(fact.LineText)) << "\n";
    else
      text << "default: " << fact.Why << "\n";
  }
  std::vector<const TFinding*> findings;
  for (const auto& finding : report.Findings)
    if (finding.Area == TArea::Settings) findings.push_back(&finding);
  // The stable sort keeps findings of one line in the order they were found; those without a line,
  // at 0, come first.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const TFinding* a, const TFinding* b) { return a->Line < b->Line; });
  for (const auto* finding : findings)
    text << "  " << out.Label(finding->Severity) << "  " << LineTag(finding->Line) << finding->Message
         << "\n";
}

// The Files column's word for a file: what the target does with it, the most serious first; a program
// that a target cannot run outweighs a name in other letter case.
bool RefusedOutright(const TDiscFile& file) {
  // The word and the colour of a file both ask this, so that they agree on when an error outranks
  // a name in other letter case.
  return !file.State.empty() && file.StateSeverity == TSeverity::Error;
}

// The order of the tests is the ranking. A file found under another letter case shows "case" even
// when its state is a warning, but shows the state itself when that is an error.
std::string FileState(const TDiscFile& file) {
  if (file.Unreadable) return "unread";
  if (!file.Present) return "missing";
  if (!file.FoundAs.empty() && !RefusedOutright(file)) return "case";
  return file.State.empty() ? "ok" : file.State;
}

// Asks the same questions in the same order as FileState; a new state must be added to both, or a
// word gets the colour of another. A missing file is red only if something uses it, otherwise
// yellow.
const char* FileStateColour(const TDiscFile& file) {
  if (file.Unreadable) return "1;35";
  if (!file.Present) return file.UsedBy > 0 ? "1;31" : "33";
  if (!file.FoundAs.empty() && !RefusedOutright(file)) return "1;33";
  if (file.State.empty()) return "32";
  return file.StateSeverity == TSeverity::Error ? "1;31" : "1;33";
}

// Only for a disc with pages or captions by language.
void WriteLanguages(const TCheckReport& report, const TWriter& out, std::ostream& text) {
  if (report.Languages.empty()) return;
  text << "\n" << out.Heading("Languages") << "  what a user of each language gets\n";
  for (const auto& language : report.Languages)
    text << "  " << Padded(language.Tag, 12) << Padded(language.StartPage, 32) << "  "
         << InQuotes(DiscTextToUtf8(language.Caption)) << "\n";
}

void WriteFiles(const TCheckReport& report, const TWriter& out, std::ostream& text) {
  text << "\n" << out.Heading("Files") << "\n";
  // Seven is the length of "missing", the longest of the fixed words; only a longer State text
  // widens the column.
  size_t width = 7;
  size_t pathWidth = 28;
  for (const auto& file : report.Files) {
    width = std::max(width, FileState(file).size());
    // A path past any usual length keeps its two blanks rather than widening every row.
    if (file.Path.size() <= 48) pathWidth = std::max(pathWidth, file.Path.size());
  }
  const size_t roleWidth = RoleWidth(report.Files);
  for (const auto& file : report.Files) {
    // Padding comes first because Padded counts bytes, and the colour codes would otherwise use up
    // the width.
    const std::string state = out.Paint(Padded(FileState(file), width), FileStateColour(file));
    std::string details;
    // Empty parts are skipped so that no stray "; " appears: with a kind and a note but no other
    // spelling, the details read "kind; note".
    for (const std::string& part :
         {file.FoundAs.empty() ? std::string() : "found as " + file.FoundAs, file.Kind, file.Note})
      if (!part.empty()) details += (details.empty() ? "" : "; ") + part;
    text << "  " << state << "  " << Padded(file.Role, roleWidth);
    text << (details.empty() ? file.Path : Padded(file.Path, pathWidth) + "  " + details);
    text << "\n";
  }
  for (const auto& finding : report.Findings)
    if (finding.Area == TArea::Files)
      text << "  " << out.Label(finding.Severity) << "  " << LineTag(finding.Line) << finding.Message << "\n";
}

// Commands and the problems that belong to no command, by page, plus each command's own problems, so
// that a disc with thousands of pages and commands is written in one pass.
struct TPageEntry {
  // Line is copied from the command or finding so that both kinds can be sorted together. Finding
  // is an index into the report's findings and means something only when Command is -1; commands
  // store 0 there.
  int Line;
  int Command;  // -1 for a page-level finding
  size_t Finding;
};
struct TPageIndex {
  // Being a map, it also yields the files left over after the pages in name order.
  std::map<std::string, std::vector<TPageEntry>> Entries;
  // Runs parallel to the report's commands: element i holds the indexes of the findings of command
  // i.
  std::vector<std::vector<size_t>> CommandFindings;
};

TPageIndex IndexPages(const TCheckReport& report) {
  TPageIndex index;
  index.CommandFindings.resize(report.Commands.size());
  // Commands go in before findings, and the sort below is stable, so on a shared line the command
  // is printed ahead of a page-level finding.
  for (size_t i = 0; i < report.Commands.size(); ++i)
    index.Entries[report.Commands[i].Page].push_back({report.Commands[i].Line, static_cast<int>(i), 0});
  for (size_t i = 0; i < report.Findings.size(); ++i) {
    const auto& finding = report.Findings[i];
    // A finding tied to a valid command goes under that command whatever its area. An index out of
    // range is not used; such a finding is listed by page if its area is Pages.
    if (finding.Command >= 0 && static_cast<size_t>(finding.Command) < report.Commands.size())
      index.CommandFindings[static_cast<size_t>(finding.Command)].push_back(i);
    else if (finding.Area == TArea::Pages)
      index.Entries[finding.File].push_back({finding.Line, -1, i});
  }
  for (auto& [page, entries] : index.Entries)
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TPageEntry& a, const TPageEntry& b) { return a.Line < b.Line; });
  return index;
}

void WritePage(const TCheckReport& report, const TPageIndex& index, const std::string& page,
               const TWriter& out, std::ostream& text) {
  text << "  " << out.Heading(page) << "\n";
  for (const auto& picture : report.Pictures)
    if (picture.Page == page && !picture.Picture.empty())
      text << "    " << Padded("preview", 9) << "  " << picture.Picture << " (" << picture.Width << " x "
           << picture.Height << ")\n";
  for (const auto& picture : report.Pictures)
    if (picture.Page == page && !picture.WindowsPicture.empty())
      text << "    " << Padded("windows", 9) << "  " << picture.WindowsPicture
           << " (without what IE11 lacks)\n";
  // The index has an entry only for files with a command or a page-level finding, so a page
  // without one is normal and gets a line saying so.
  const auto found = index.Entries.find(page);
  if (found == index.Entries.end()) {
    text << "    nothing for the launcher on this page\n";
    return;
  }
  // Four blanks, the nine-wide label and two blanks, 15 in all, put the outcome and the command's
  // findings under its source.
  const std::string indent(4 + 9 + 2, ' ');
  for (const auto& entry : found->second) {
    // What the preview finds about the page as a whole has no line.
    text << "    " << Padded(entry.Line > 0 ? "line " + std::to_string(entry.Line) : "page", 9) << "  ";
    if (entry.Command < 0) {
      const auto& finding = report.Findings[entry.Finding];
      text << out.Label(finding.Severity) << "  " << finding.Message << "\n";
      continue;
    }
    const auto& command = report.Commands[static_cast<size_t>(entry.Command)];
    text << command.Source << "  " << Visible(command.Url) << "\n";
    text << indent << "-> " << command.Outcome << "\n";
    for (const size_t i : index.CommandFindings[static_cast<size_t>(entry.Command)])
      text << indent << out.Label(report.Findings[i].Severity) << "  " << report.Findings[i].Message << "\n";
  }
}

}  // namespace

std::string FormatFindingLines(const TCheckReport& report, bool colour, bool notes) {
  const TWriter out(colour);
  std::ostringstream text;
  // In file and line order, as a compiler's log reads; findings of one line keep the order they were
  // found in.
  std::vector<const TFinding*> findings;
  for (const auto& finding : report.Findings)
    if (finding.Severity != TSeverity::Info || notes) findings.push_back(&finding);
  std::stable_sort(findings.begin(), findings.end(), [](const TFinding* a, const TFinding* b) {
    return std::tie(a->File, a->Line) < std::tie(b->File, b->Line);
  });
  for (const auto* finding : findings) {
    // The file name is appended directly, so Disc must already end with its separator.
    text << (finding->File.empty() ? report.Disc : report.Disc + finding->File);
    if (finding->Line > 0) text << ":" << finding->Line;
    // The message is made visible here because a line break inside it would split one finding into
    // two lines.
    text << ": " << out.Label(finding->Severity) << ": " << Visible(finding->Message) << "\n";
  }
  return text.str();
}

std::string FormatTextReport(const TCheckReport& report, bool colour) {
  const TWriter out(colour);
  std::ostringstream text;
  // For an image the last character of Disc, the separator, is cut off so that the image's own
  // path is shown.
  if (report.ImageView.empty())
    text << "Disc " << report.Disc << "\n\n";
  else
    text << "Image " << report.Disc.substr(0, report.Disc.size() - 1) << ", " << report.ImageView << "\n\n";
  WriteSettings(report, out, text);
  WriteLanguages(report, out, text);
  WriteFiles(report, out, text);
  text << "\n"
       << out.Heading("Pages") << "  " << report.Pages.size() << " reachable from the start page"
       << (report.Languages.empty() ? "\n" : "s\n");
  // Built once and shared by both loops below, so the commands and findings are not searched again
  // for each page.
  const TPageIndex index = IndexPages(report);
  for (const auto& page : report.Pages) WritePage(report, index, page, out, text);
  // Style sheets and scripts that pages link have findings of their own.
  bool linkedHeading = false;
  for (const auto& [file, entries] : index.Entries) {
    // Files printed as pages are skipped; the first one left brings out the heading, so a disc
    // without any shows no empty section.
    if (std::find(report.Pages.begin(), report.Pages.end(), file) != report.Pages.end()) continue;
    if (!linkedHeading) text << "\n" << out.Heading("Linked style sheets and scripts") << "\n";
    linkedHeading = true;
    WritePage(report, index, file, out, text);
  }

  const int errors = report.Count(TSeverity::Error);
  const int warnings = report.Count(TSeverity::Warning);
  const int notes = report.Count(TSeverity::Info);
  text << "\n";
  // Stands before the verdict because parts that were not checked do not count as errors: the line
  // can read "could not check 1 part of the disc (see above); clean, 2 notes".
  if (const int unchecked = report.CountUnchecked(); unchecked > 0)
    text << out.Paint("could not check " + std::to_string(unchecked) + (unchecked == 1 ? " part" : " parts"),
                      "1;35")
         << " of the disc (see above); ";
  // Notes do not prevent "clean"; a single warning does, and then both counts are shown, the zero
  // one in plain colour.
  if (errors == 0 && warnings == 0)
    text << out.Paint("clean", "1;32");
  else
    text << out.Paint(std::to_string(errors) + (errors == 1 ? " error" : " errors"),
                      errors > 0 ? "1;31" : "0")
         << ", "
         << out.Paint(std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings"),
                      warnings > 0 ? "1;33" : "0");
  text << ", " << notes << (notes == 1 ? " note" : " notes") << "\n";
  return text.str();
}

}  // namespace welcome::check
