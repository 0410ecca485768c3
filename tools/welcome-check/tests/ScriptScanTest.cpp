/*
 * Feeds short scripts to ScanScript and compares what it reports: the string literals with their
 * line and context flags, the calls and definitions of the functions in kFunctions, and whether a
 * click handler cancels the click. Each test scans text of its own and shares only the constant
 * kFunctions, so the order of the tests does not matter. Where a test indexes into the results, an
 * ASSERT_EQ on their count comes first and ends the test before a read past the end.
 */
#include <string>
#include <vector>

#include "ScriptScan.h"
#include "gtest/gtest.h"

namespace welcome::check::testing {
namespace {

const std::vector<std::string_view> kFunctions = {"ts_doit", "ts_weblink"};

std::vector<std::string> StringsOf(std::string_view code) {
  std::vector<std::string> values;
  for (const auto& s : ScanScript(code, kFunctions).Strings) values.push_back(s.Value);
  return values;
}

TEST(ScriptScan, FindsStringLiteralsWithTheirEscapesResolved) {
  using Strings = std::vector<std::string>;
  // The C++ source doubles the backslash, so the script holds \' and the expected value a bare
  // quote.
  EXPECT_EQ(StringsOf("location.href = 'javascript:ts_doit(\\'VIEW_EULA\\')';"),
            Strings{"javascript:ts_doit('VIEW_EULA')"});
  // The three escape forms give A, B and C in turn. The parentheses around Strings{...} keep the
  // macro from splitting its arguments at the commas.
  EXPECT_EQ(StringsOf(R"(a = "x\"y"; b = `t`; c = '\x41\u0042\u{43}';)"), (Strings{"x\"y", "t", "ABC"}));
  // Quotes inside comments and regular expressions never start a literal.
  EXPECT_EQ(StringsOf("// it's\n/* don't */ r = /'/g; s = a / b / 'c';"), Strings{"c"});
  EXPECT_EQ(StringsOf("<!-- hide 'this'\nx = 'y';\n//--> 'z'"), Strings{"y"});
  // An unterminated literal ends with its line.
  EXPECT_EQ(StringsOf("a = 'open\nb = 'closed';"), (Strings{"open", "closed"}));
}

TEST(ScriptScan, KnowsLinesJoinsAndOpenArguments) {
  const auto scan =
      ScanScript("\n\nx = 'a' + b;\nwindow.open('javascript:ts_weblink(\\'u\\')');\n", kFunctions);
  ASSERT_EQ(scan.Strings.size(), 2u);
  EXPECT_EQ(scan.Strings[0].Line, 3);
  EXPECT_TRUE(scan.Strings[0].Joined);
  EXPECT_EQ(scan.Strings[1].Line, 4);
  EXPECT_TRUE(scan.Strings[1].OpenArgument);
  EXPECT_FALSE(scan.Strings[1].Joined);
}

TEST(ScriptScan, ARequestsOpenIsNoWindowOpen) {
  const auto scan =
      ScanScript("var r = new XMLHttpRequest(); r.open('GET', 'a.json'); top.open('b.html');", kFunctions);
  // The literals come in source order: 'GET', 'a.json', then the 'b.html' given to top.open at
  // index 2.
  ASSERT_EQ(scan.Strings.size(), 3u);
  EXPECT_FALSE(scan.Strings[0].OpenArgument);
  EXPECT_FALSE(scan.Strings[0].Navigates);
  EXPECT_TRUE(scan.Strings[2].OpenArgument);
}

TEST(ScriptScan, KnowsWhichTextsAreAddressesThePageGoesTo) {
  const auto scan = ScanScript(
      "location = 'a.html'; top.location.href = 'b.html'; location.assign('c.html');\n"
      "window.open('d.html'); x = 'e.html'; if (location == 'f.html') {} f('g.html');",
      kFunctions);
  std::vector<std::string> navigates;
  for (const auto& s : scan.Strings)
    if (s.Navigates) navigates.push_back(s.Value);
  EXPECT_EQ(navigates, (std::vector<std::string>{"a.html", "b.html", "c.html", "d.html"}));
}

TEST(ScriptScan, FindsCallsAndDefinitionsOfTheNamedFunctionsOnly) {
  const auto scan = ScanScript(
      "function ts_doit(w) {}\n"
      "ts_doit('VIEW_EULA');\n"
      "window.ts_weblink(\"http://x\");\n"
      "other.ts_doit('no');\n"
      "ts_doit(word);\n"
      "ts_doitx('no'); 'ts_doit(\\'no\\')';\n",
      kFunctions);
  // One definition and three calls count. A call through window does, but one through other, the
  // longer name ts_doitx and a call spelt inside a string do not.
  ASSERT_EQ(scan.Calls.size(), 4u);
  EXPECT_TRUE(scan.Calls[0].Definition);
  EXPECT_EQ(scan.Calls[1].Argument, "VIEW_EULA");
  EXPECT_TRUE(scan.Calls[1].LiteralArgument);
  EXPECT_EQ(scan.Calls[1].Line, 2);
  EXPECT_EQ(scan.Calls[2].Function, "ts_weblink");
  EXPECT_EQ(scan.Calls[2].Argument, "http://x");
  EXPECT_FALSE(scan.Calls[3].LiteralArgument);
  EXPECT_EQ(scan.Calls[3].Line, 5);
}

TEST(ScriptScan, KnowsWhetherAClickHandlerCancelsTheClick) {
  // A cancel behind a condition, right of && or inside a nested function is Sometimes.
  const struct {
    const char* Code;
    TClickCancel Cancels;
  } cases[] = {
      {"return false", TClickCancel::Always},
      {"track(); return false;", TClickCancel::Always},
      {"event.preventDefault();", TClickCancel::Always},
      {"if (busy) return false;", TClickCancel::Sometimes},
      {"return busy ? false : true", TClickCancel::Never},
      {"ok() && event.preventDefault()", TClickCancel::Sometimes},
      {"function f() { return false; }", TClickCancel::Sometimes},
      {"track(); // return false", TClickCancel::Never},
      {"return 'return false'", TClickCancel::Never},
      {"", TClickCancel::Never},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanScript(c.Code, kFunctions).CancelsClick, c.Cancels) << c.Code;
}

}  // namespace
}  // namespace welcome::check::testing
