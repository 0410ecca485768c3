// The engine rules measured on a sample: features the IE11 engine lacks, named as the browser data names
// them and each written in every form an author writes it (a style or script element, a linked file, an
// attribute), and IE11-safe pages with correct fallbacks. Prints recall and false alarms per category. The
// held-out sample (engine-heldout) was drawn and written apart from the rules and frozen before they were
// measured on it.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CheckerTestSupport.h"
#include "DiscCheck.h"
#include "TempDisc.h"

namespace welcome::check::testing {
namespace {

using welcome::testing::TTempDisc;

struct TSampleEntry {
  std::string Name;  // the browser data's key, or what a safe page shows
  std::string Code;
};

// Lines of "name<TAB>code"; "#" starts a comment line and "\n" in the code stands for a line break.
std::vector<TSampleEntry> ReadSample(const std::string& file, const char* folder = WELCOME_ENGINE_SAMPLE) {
  std::ifstream in(std::string(folder) + "/" + file);
  std::vector<TSampleEntry> entries;
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    std::string code;
    for (size_t i = tab + 1; i < line.size(); ++i) {
      const bool lineBreak = line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n';
      code += lineBreak ? '\n' : line[i];
      i += lineBreak ? 1 : 0;
    }
    entries.push_back({line.substr(0, tab), code});
  }
  return entries;
}

std::string Page(const std::string& head, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">" + head +
         "</head>\n<body>" + body + "</body></html>\n";
}

std::string AttributeText(const std::string& code) {
  std::string text;
  for (const char c : code) text += c == '"' ? "&quot;" : c == '&' ? "&amp;" : std::string(1, c);
  return text;
}

enum class TForm { Element, Linked, Attribute };
constexpr const char* kFormNames[] = {"element", "linked file", "attribute"};

// The page and its linked file for one form; empty when the code has no such form.
std::vector<std::pair<std::string, std::string>> CssFiles(const std::string& css, TForm form) {
  switch (form) {
    case TForm::Element:
      return {{"index.html", Page("<style>\n" + css + "\n</style>", "<p class=\"t\">x</p>")}};
    case TForm::Linked:
      return {{"index.html", Page("<link rel=\"stylesheet\" href=\"s.css\">", "<p class=\"t\">x</p>")},
              {"s.css", css}};
    case TForm::Attribute: {
      // Only the declarations of a single rule for .t can stand in an attribute.
      if (!css.starts_with(".t {") || css.find('{', 1) != css.rfind('{') || !css.ends_with("}")) return {};
      const std::string declarations = css.substr(4, css.size() - 5);
      return {{"index.html", Page("", "<p style=\"" + AttributeText(declarations) + "\">x</p>")}};
    }
  }
  return {};
}

std::vector<std::pair<std::string, std::string>> ScriptFiles(const std::string& code, TForm form) {
  switch (form) {
    case TForm::Element:
      return {{"index.html", Page("", "<script>\n" + code + "\n</script>")}};
    case TForm::Linked:
      return {{"index.html", Page("<script src=\"a.js\"></script>", "")}, {"a.js", code}};
    case TForm::Attribute:
      if (code.find('\n') != std::string::npos) return {};
      return {{"index.html", Page("", "<a href=\"#\" onclick=\"" + AttributeText(code) + "\">x</a>")}};
  }
  return {};
}

// The findings the Windows engine rules make on the disc's pages and the files they link.
std::vector<TFinding> EngineFindings(const std::vector<std::pair<std::string, std::string>>& files) {
  TTempDisc disc;
  for (const auto& [name, text] : files) disc.Write("Help\\Welcome\\" + name, text);
  std::vector<TFinding> found;
  // The pictures and fonts that the samples' style names are not on the disc: that is no engine rule.
  for (auto& finding : CheckDisc(disc.Folder(), {.Target = TCheckTarget::Windows}).Findings)
    if (finding.Severity != TSeverity::Info && finding.File.starts_with("Help/Welcome/") &&
        finding.Message.find(", which is not on the disc") == std::string::npos)
      found.push_back(std::move(finding));
  return found;
}

std::string CssCategory(const std::string& key) {
  if (key.starts_with("css.properties."))
    return key.find('.', 15) == std::string::npos ? "property" : "value";
  if (key.starts_with("css.types.global_keywords")) return "value";
  if (key.starts_with("css.types.length")) return "unit";
  if (key.starts_with("css.types.")) return "function, colour";
  if (key.starts_with("css.at-rules.media")) return "media feature";
  if (key.starts_with("css.at-rules")) return "at-rule";
  return "selector";
}

std::string ScriptCategory(const std::string& key) {
  if (key.starts_with("javascript.builtins")) return "built-in object";
  if (key.starts_with("api.")) return "DOM and web API";
  return "syntax";
}

struct TTally {
  int Found = 0;
  int Total = 0;
};

using TFilesOf = std::vector<std::pair<std::string, std::string>> (*)(const std::string&, TForm);

// Every entry in every form it has; prints the uses missed and the recall of each category and form.
TTally Measure(const char* title, const std::vector<TSampleEntry>& sample, TFilesOf filesOf,
               std::string (*category)(const std::string&)) {
  std::map<std::string, TTally> byCategory;
  TTally byForm[3];
  TTally total;
  for (const auto& entry : sample)
    for (const TForm form : {TForm::Element, TForm::Linked, TForm::Attribute}) {
      const auto files = filesOf(entry.Code, form);
      if (files.empty()) continue;
      const bool found = !EngineFindings(files).empty();
      for (TTally* tally : {&byCategory[category(entry.Name)], &byForm[static_cast<int>(form)], &total}) {
        tally->Found += found ? 1 : 0;
        ++tally->Total;
      }
      if (!found)
        std::printf("  missed (%s): %s  %s\n", kFormNames[static_cast<int>(form)], entry.Name.c_str(),
                    entry.Code.c_str());
    }
  std::printf("%s: %zu features, %d uses\n", title, sample.size(), total.Total);
  const auto line = [](const std::string& name, const TTally& t) {
    std::printf("  %-20s %4d of %4d  %5.1f %%\n", name.c_str(), t.Found, t.Total, 100.0 * t.Found / t.Total);
  };
  for (const auto& [name, tally] : byCategory) line(name, tally);
  for (int form = 0; form < 3; ++form)
    if (byForm[form].Total > 0) line(std::string("as ") + kFormNames[form], byForm[form]);
  line("all", total);
  return total;
}

TEST(EngineSample, FindsWhatTheDataSaysTheEngineLacks) {
  const auto css = ReadSample("css-features.txt");
  const auto script = ReadSample("js-features.txt");
  ASSERT_GE(css.size(), 100u);
  ASSERT_GE(script.size(), 100u);
  const TTally cssTally = Measure("CSS", css, CssFiles, CssCategory);
  const TTally scriptTally = Measure("JS", script, ScriptFiles, ScriptCategory);
  EXPECT_GE(cssTally.Found * 10, cssTally.Total * 9);
  EXPECT_GE(scriptTally.Found * 10, scriptTally.Total * 9);
}

// Every safe page in every form it has gives no finding; prints the false alarms.
void ExpectNoFindingOnSafePages(const std::vector<TSampleEntry>& css,
                                const std::vector<TSampleEntry>& script) {
  std::map<std::string, TTally> alarms;
  for (const auto& [title, sample, filesOf] : {std::tuple{"CSS", &css, static_cast<TFilesOf>(CssFiles)},
                                               std::tuple{"JS", &script, static_cast<TFilesOf>(ScriptFiles)}})
    for (const auto& entry : *sample)
      for (const TForm form : {TForm::Element, TForm::Linked, TForm::Attribute}) {
        const auto files = filesOf(entry.Code, form);
        if (files.empty()) continue;
        const auto findings = EngineFindings(files);
        alarms[title].Found += findings.empty() ? 0 : 1;
        ++alarms[title].Total;
        EXPECT_TRUE(findings.empty()) << entry.Name << " (" << kFormNames[static_cast<int>(form)] << ")\n"
                                      << Describe(findings);
      }
  for (const auto& [title, tally] : alarms)
    std::printf("false alarms on IE11-safe %s pages: %d of %d\n", title.c_str(), tally.Found, tally.Total);
}

TEST(EngineSample, IE11SafePagesGiveNoFinding) {
  const auto css = ReadSample("safe-css.txt");
  const auto script = ReadSample("safe-js.txt");
  ASSERT_GE(css.size() + script.size(), 40u);
  ExpectNoFindingOnSafePages(css, script);
}

bool IsEngineFinding(const TFinding& finding) {
  return finding.Message.find("IE11 engine") != std::string::npos ||
         finding.Message.find("\" again, as on line ") != std::string::npos;
}

// A landing page as authors write them, with its own sheets and scripts: every line that breaks in the
// engine says so in a comment ("IE"). Returns the uses marked and the uses found; the lines the rules flag
// that are not marked are reported as failures.
std::pair<int, int> MeasureRealisticPage(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  TTempDisc disc;
  std::map<std::string, std::set<int>> marked;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), folder).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      text += line + "\n";
      if (line.find("/* IE */") != std::string::npos || line.find("// IE") != std::string::npos ||
          line.find("<!-- IE -->") != std::string::npos)
        marked["Help/Welcome/" + relative].insert(number);
    }
    disc.Write("Help/Welcome/" + relative, text);
  }
  std::map<std::string, std::set<int>> found;
  // The page's commands name installers this disc does not have: only the engine's findings count here.
  for (const auto& finding : CheckDisc(disc.Folder(), {.Target = TCheckTarget::Windows}).Findings)
    if (IsEngineFinding(finding)) found[finding.File].insert(finding.Line);
  int uses = 0;
  int hits = 0;
  for (const auto& [file, lines] : marked)
    for (const int line : lines) {
      ++uses;
      hits += found[file].contains(line) ? 1 : 0;
      if (!found[file].contains(line)) std::printf("  missed: %s:%d\n", file.c_str(), line);
    }
  for (const auto& [file, lines] : found)
    for (const int line : lines)
      EXPECT_TRUE(marked[file].contains(line))
          << file << ":" << line << " works in the engine and is flagged";
  std::printf("uses that break %s: %d of %d found\n", folder.filename().c_str(), hits, uses);
  return {hits, uses};
}

TEST(EngineSample, FindsTheUsesThatBreakARealisticPage) {
  const auto [hits, uses] = MeasureRealisticPage(std::filesystem::path(WELCOME_ENGINE_SAMPLE) / "realistic");
  EXPECT_EQ(hits, uses);
}

// The held-out sample: the same goals on features, safe pages and landing pages that the rules were not
// tuned on, and whole safe discs whose polyfills are files of their own.
TEST(EngineHeldOut, FindsWhatTheDataSaysTheEngineLacks) {
  const auto css = ReadSample("css-features.txt", WELCOME_ENGINE_HELDOUT);
  const auto script = ReadSample("js-features.txt", WELCOME_ENGINE_HELDOUT);
  ASSERT_GE(css.size(), 60u);
  ASSERT_GE(script.size(), 60u);
  const TTally cssTally = Measure("held-out CSS", css, CssFiles, CssCategory);
  const TTally scriptTally = Measure("held-out JS", script, ScriptFiles, ScriptCategory);
  EXPECT_GE(cssTally.Found * 10, cssTally.Total * 9);
  EXPECT_GE(scriptTally.Found * 10, scriptTally.Total * 9);
}

TEST(EngineHeldOut, IE11SafePagesGiveNoFinding) {
  const auto css = ReadSample("safe-css.txt", WELCOME_ENGINE_HELDOUT);
  const auto script = ReadSample("safe-js.txt", WELCOME_ENGINE_HELDOUT);
  ASSERT_GE(css.size() + script.size(), 20u);
  ExpectNoFindingOnSafePages(css, script);
}

TEST(EngineHeldOut, SafeDiscsWithPolyfillFilesGiveNoFinding) {
  namespace fs = std::filesystem;
  int discs = 0;
  for (const auto& folder : fs::directory_iterator(fs::path(WELCOME_ENGINE_HELDOUT) / "safe-discs")) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
      if (entry.is_regular_file()) {
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(fs::relative(entry.path(), folder.path()).generic_string(),
                           std::string(std::istreambuf_iterator<char>(in), {}));
      }
    // The discs' commands name installers these discs do not have: only the engine's findings count here.
    std::vector<TFinding> findings;
    for (auto& finding : EngineFindings(files))
      if (IsEngineFinding(finding)) findings.push_back(std::move(finding));
    EXPECT_TRUE(findings.empty()) << folder.path().filename() << "\n" << Describe(findings);
    ++discs;
  }
  EXPECT_GE(discs, 4);
}

TEST(EngineHeldOut, FindsTheUsesThatBreakRealisticPages) {
  int hits = 0;
  int uses = 0;
  for (const char* page : {"realistic-1", "realistic-2"}) {
    const auto [pageHits, pageUses] =
        MeasureRealisticPage(std::filesystem::path(WELCOME_ENGINE_HELDOUT) / page);
    hits += pageHits;
    uses += pageUses;
  }
  std::printf("uses that break the held-out landing pages: %d of %d found\n", hits, uses);
  EXPECT_GE(hits * 100, uses * 95);
}

}  // namespace
}  // namespace welcome::check::testing
