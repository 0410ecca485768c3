/*
 * Checks how a page, its styles and its scripts are cut down to what an older Windows engine would
 * accept. Style cases run through one table, while whole pages, scripts, the gaps script and
 * picture names have tests of their own. The expected text is written out byte for byte, since
 * dropped CSS and script bodies turn into spaces and line breaks stay, so what remains keeps its
 * offset and line. The tests share no state and can run in any order.
 */
#include "WindowsPageRewrite.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace welcome::check {
namespace {

// Kept must be as long as Css, with each newline in the same place. It owns its text because one
// case builds it at run time.
struct TStyleCase {
  const char* Name;
  const char* Css;
  TCssText Kind;
  std::string Kept;  // what remains, with the dropped bytes as spaces
  // Printed by name: its bytes, pointers included, would change the test's name on every run.
  friend void PrintTo(const TStyleCase& c, std::ostream* os) { *os << c.Name; }
};

class StyleForWindowsTest : public testing::TestWithParam<TStyleCase> {};

TEST_P(StyleForWindowsTest, DropsWhatTheEngineDrops) {
  const auto& c = GetParam();
  EXPECT_EQ(StyleForWindows(c.Css, c.Kind), c.Kept);
}

// In WholeDeclaration the semicolon goes with its declaration: the 9 bytes of "gap: 4px;" and the
// space on either side make 11 spaces. The 47 in SupportsWithItsBlock is the length of the whole
// @supports rule, closing brace included. Names must be unique and hold only letters and digits,
// as gtest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Cases, StyleForWindowsTest,
    testing::Values(
        TStyleCase{"WholeDeclaration", ".r { display: flex; gap: 4px; }", TCssText::Sheet,
                   ".r { display: flex;           }"},
        TStyleCase{"CustomPropertyUse", "h1 { color: #000; color: var(--c); }", TCssText::Sheet,
                   "h1 { color: #000;                  }"},
        TStyleCase{"LinesKept", "a { gap: 1px;\n gap: 2px }", TCssText::Sheet, "a {          \n          }"},
        TStyleCase{"SupportsWithItsBlock",
                   "p { color: red }\n@supports (display: grid) { p { color: blue } }", TCssText::Sheet,
                   "p { color: red }\n" + std::string(47, ' ')},
        TStyleCase{"Attribute", "margin: 0; gap: 2px", TCssText::Declarations, "margin: 0;         "},
        // A focus ring taken away is taken away in every engine.
        TStyleCase{"HarmfulKept", "a:focus { outline: 0 }", TCssText::Sheet, "a:focus { outline: 0 }"},
        TStyleCase{"NothingToDrop", "p { color: red; float: left }", TCssText::Sheet,
                   "p { color: red; float: left }"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WindowsEngineParses, LaterSyntaxStopsTheWholeScriptButLetInALoopDoesNot) {
  EXPECT_FALSE(WindowsEngineParses("var a = 1;\nitems.forEach(x => x);"));
  EXPECT_FALSE(WindowsEngineParses("var s = `a${b}`;"));
  EXPECT_TRUE(WindowsEngineParses("for (let i = 0; i < 3; i++) {}"));
  // Only syntax counts here: a call to an API the engine may lack still parses.
  EXPECT_TRUE(WindowsEngineParses("if (window.fetch) fetch('x');"));
  // The valid first line is blanked too, since a script that fails to parse runs none of its
  // statements.
  EXPECT_EQ(ScriptForWindows("var a;\nx => x;"), "      \n       ");
  EXPECT_EQ(ScriptForWindows("var a = 1;"), "var a = 1;");
}

TEST(PageForWindows, RewritesStyleScriptsAndHandlersAndKeepsTheRest) {
  const std::string page =
      "<!DOCTYPE html><html><head><style>.r { gap: 1px; color: red }</style></head>\n"
      "<body><p style=\"gap: 2px; color: &quot;x&quot;\" onclick=\"go(() => 1)\">t</p>"
      "<script>var ok = 1;</script><script>list.map(x => x);</script>"
      "<script src=\"app.js\"></script><a onclick=\"go(1)\">k</a></body></html>";
  // Unlike a script body, a rejected handler is emptied, not padded, so later text on that line
  // moves left. Entities in the style attribute stay escaped.
  const std::string expected =
      "<!DOCTYPE html><html><head><style>.r {           color: red }</style></head>\n"
      "<body><p style=\"          color: &quot;x&quot;\" onclick=\"\">t</p>"
      "<script>var ok = 1;</script><script>                 </script>"
      "<script src=\"app.js\"></script><a onclick=\"go(1)\">k</a></body></html>";
  EXPECT_EQ(PageForWindows(page), expected);
  const std::string clean = "<p style='color: red'>x</p><script>var a = [1].length;</script>";
  EXPECT_EQ(PageForWindows(clean), clean);
}

TEST(WindowsGapsScript, NamesWhatTheDataListsAndLeavesTheEngineItsOwn) {
  const std::string script = WindowsGapsScript();
  // The quotes are part of the search, so a longer name that merely contains one of these does not
  // match.
  for (const char* name : {"\"fetch\"", "\"Promise\"", "\"Array.from\"", "[\"closest\",", "\"CustomEvent\""})
    EXPECT_NE(script.find(name), std::string::npos) << name;
  // split() reads a regular expression's flags in this engine: they stay.
  EXPECT_EQ(script.find("[\"flags\","), std::string::npos);
  EXPECT_EQ(script.find("_static"), std::string::npos);
}

TEST(WindowsPictureName, StandsBesideTheFirst) {
  EXPECT_EQ(WindowsPictureName("Help_Welcome_index.html.png"), "Help_Welcome_index.html.windows.png");
  EXPECT_EQ(WindowsPictureName("odd"), "odd.windows.png");
}

}  // namespace
}  // namespace welcome::check
