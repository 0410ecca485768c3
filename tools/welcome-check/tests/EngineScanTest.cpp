// What the engine scans hand on besides the report: the bytes of each construct the engine drops, and the
// names a script lacks, from which a page can be rewritten as the engine shows it or given what it lacks.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CssFeatureScan.h"
#include "CssTokenizer.h"
#include "ScriptFeatureScan.h"

namespace welcome::check {
namespace {

// One CSS input with a single finding expected from it and the exact text that finding's span must
// cover. Other findings in the same input are tolerated, because the test looks up the one named
// here.
struct TSpanCase {
  // Also becomes the suffix of the test's name, so it must be unique within the suite and hold
  // only letters, digits or underscores, as googletest requires.
  const char* Name;
  std::string Css;
  // Tells the scan how to read the text: a whole sheet with selectors and braces, or bare
  // declarations as in a style attribute.
  TCssText Kind;
  std::string Shown;    // the finding
  std::string Dropped;  // the text of its span
  // googletest finds this by argument-dependent lookup and prints the case's name in its messages
  // instead of the struct's raw bytes.
  friend void PrintTo(const TSpanCase& c, std::ostream* os) { *os << c.Name; }
};

// Holds no state of its own; it only ties the parameter type to the tests below.
class CssSpan : public ::testing::TestWithParam<TSpanCase> {};

// Takes the first hit whose text matches the expected finding, checks its span and stops. The hits
// passed on the way are kept only for the failure message.
TEST_P(CssSpan, CoversWhatTheEngineDrops) {
  const auto& c = GetParam();
  const TCssScan scan = ScanCss(c.Css, c.Kind);
  std::vector<std::string> shown;
  for (const auto& hit : scan.Hits) {
    shown.push_back(hit.Shown);
    if (hit.Shown != c.Shown) continue;
    // Both bounds are checked fatally before the cut: substr throws when its start lies past the
    // end, and an end before the start would wrap to a huge length and take the rest of the text.
    ASSERT_LE(hit.Begin, hit.End);
    ASSERT_LE(hit.End, c.Css.size());
    // End is exclusive. In the Declaration case the span runs from 17 to 37, which takes in the
    // semicolon but neither the space before the declaration nor the one after it.
    EXPECT_EQ(c.Css.substr(hit.Begin, hit.End - hit.Begin), c.Dropped);
    return;
  }
  // Reached only when no hit matched, since a match returns from inside the loop.
  ADD_FAILURE() << "no " << c.Shown << " among " << ::testing::PrintToString(shown);
}

// The cases fix how far a span reaches: a declaration with its semicolon if it has one, a whole
// rule when one selector of its list is unknown (so .c goes along with .b:focus-visible), and an
// at-rule through its closing brace. Several put valid code before or after the construct, so a
// span that is too wide fails as well.
INSTANTIATE_TEST_SUITE_P(
    EngineScan, CssSpan,
    ::testing::Values(
        TSpanCase{"Declaration", ".a { color: red; aspect-ratio: 1 / 1; margin: 0 }", TCssText::Sheet,
                  "aspect-ratio", "aspect-ratio: 1 / 1;"},
        TSpanCase{"LastDeclarationWithoutSemicolon", ".a { color: red; inset: 0 }", TCssText::Sheet, "inset",
                  "inset: 0"},
        TSpanCase{"StyleAttribute", "color: red; width: min(100%, 60px)", TCssText::Declarations, "min()",
                  "width: min(100%, 60px)"},
        TSpanCase{"RuleOfAnUnknownSelector", "p { margin: 0 }\n.b:focus-visible, .c { outline: 0 }\nq {}",
                  TCssText::Sheet, ":focus-visible", ".b:focus-visible, .c { outline: 0 }"},
        TSpanCase{"AtRuleWithItsBlock", "@layer base { .a { color: red } .b { gap: 1px } }\np {}",
                  TCssText::Sheet, "@layer", "@layer base { .a { color: red } .b { gap: 1px } }"},
        TSpanCase{"MediaBlockOfAnUnknownFeature",
                  "@media (prefers-color-scheme: dark) { body { color: #fff } }", TCssText::Sheet,
                  "@media (prefers-color-scheme)",
                  "@media (prefers-color-scheme: dark) { body { color: #fff } }"},
        TSpanCase{"OffsetsOfTheOriginalTextAfterCarriageReturns",
                  ".a {\r\n  color: red;\r\n  inset: 0;\r\n}\r\n", TCssText::Sheet, "inset", "inset: 0;"},
        TSpanCase{"DisplayOfTwoKeywords", ".b { display: block !important; }\n.a { display: inline flex; }",
                  TCssText::Sheet, "display: inline flex", "display: inline flex;"},
        TSpanCase{"PercentageOfAPropertyThatTakesNumbers", ".a { opacity: 0.5; }\n.b { opacity: 50%; }",
                  TCssText::Sheet, "opacity: 50%", "opacity: 50%;"},
        TSpanCase{"MediaQueriesJoinedByOr", "@media (max-width: 600px) or print { p { margin: 0 } }\n",
                  TCssText::Sheet, "@media ... or ...",
                  "@media (max-width: 600px) or print { p { margin: 0 } }"},
        TSpanCase{"ImportWithACondition", "@import url(a.css) supports(display: grid);\np {}",
                  TCssText::Sheet, "@import supports()", "@import url(a.css) supports(display: grid);"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(EngineScan, TokensKnowWhereTheyLieInTheOriginalText) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL and the d after it; built from a plain literal, the string would
  // end at the NUL. CSS reads the CR LF pair as one line break, so offsets counted in normalized
  // text would put b at 4, while here it lies at 5.
  const std::string css = "a\r\n{\fb:c}\0d"s;
  std::vector<std::string> idents;
  for (const auto& token : TokenizeCss(css)) {
    ASSERT_LE(token.Begin, token.End);
    ASSERT_LE(token.End, css.size());
    if (token.Kind == TCssTokenKind::Ident)
      idents.push_back(css.substr(token.Begin, token.End - token.Begin));
  }
  // The NUL, which the tokenizer reads as the replacement character, is still the one byte it was.
  EXPECT_EQ(idents, (std::vector<std::string>{"a", "b", "c", "\0d"s}));
}

// Checks that each expected name is among the hits, in any order; further hits do not fail the
// test.
TEST(EngineScan, AScriptUseNamesWhatTheEngineLacks) {
  const std::string code =
      "var list = document.querySelectorAll('a');\n"
      "list.forEach(show);\n"
      "var o = Object.assign({}, a);\n"
      "var w = new IntersectionObserver(f);\n"
      "el.closest('.card').remove();\n";
  struct TExpected {
    std::string Missing;
    // Looked for as a substring of the hit's owners, which may name more than one; empty means
    // that the owner is not checked.
    std::string_view Owner;
  };
  const std::vector<TExpected> expected = {{"forEach", "NodeList"},
                                           {"Object.assign", "Object"},
                                           {"IntersectionObserver", ""},
                                           {"closest", "Element"},
                                           {"remove", "Element"}};
  // No fallbacks are passed, so nothing in the script can excuse a use.
  const auto hits = ScanScriptFeatures(code, {});
  for (const auto& e : expected) {
    bool found = false;
    for (const auto& hit : hits)
      if (hit.Missing == e.Missing && (e.Owner.empty() || hit.Owners.find(e.Owner) != std::string_view::npos))
        found = true;
    EXPECT_TRUE(found) << e.Missing << " in\n"
                       << [&] {
                            // Runs only when the expectation fails, as googletest evaluates the
                            // streamed message only then; it lists every hit with its missing name
                            // and owners.
                            std::string all;
                            for (const auto& hit : hits)
                              all += hit.Shown + ": " + hit.Missing + " / " + std::string(hit.Owners) + "\n";
                            return all;
                          }();
  }
}

// A script and the complete list of findings it must give, unlike the span cases, which name just
// one.
struct TSyntaxCase {
  const char* Name;
  std::string Code;
  std::vector<std::string> Shown;  // every finding, by line order; none for an ES5 script
  friend void PrintTo(const TSyntaxCase& c, std::ostream* os) { *os << c.Name; }
};

class ScriptSyntax : public ::testing::TestWithParam<TSyntaxCase> {};

// What the syntax tree tells apart where a look at the tokens could not.
TEST_P(ScriptSyntax, FindsTheSyntaxWhereTheGrammarDoes) {
  const auto& c = GetParam();
  std::vector<std::string> shown;
  for (const auto& hit : ScanScriptFeatures(c.Code, {})) shown.push_back(hit.Shown);
  // Compares whole lists, so order, repeats and extra findings all count: the nested template case
  // must give the template literal twice, once for the outer and once for the inner one, and then
  // the optional chain.
  EXPECT_EQ(shown, c.Shown);
}

// Several cases are opposites: a slash after an operand divides, while one after an equals sign
// opens a regular expression whose content must not be read as syntax.
INSTANTIATE_TEST_SUITE_P(
    EngineScan, ScriptSyntax,
    ::testing::Values(
        TSyntaxCase{"OptionalChainInsideATemplatesSubstitution",
                    "var t = x + `a ${`b ${user?.name}`}`;",
                    {"`...` (template literal)", "`...` (template literal)", "?."}},
        TSyntaxCase{"DivisionIsNoRegularExpression", "var r = a / b / c; var s = (d) / 2 / e;", {}},
        TSyntaxCase{"ARegularExpressionHidesWhatLooksLikeSyntax", "var re = /=>|\\?\\.|`/g;", {}},
        TSyntaxCase{
            "DestructuringInParameters", "function area(o, { width }) { return width; }", {"destructuring"}},
        TSyntaxCase{"ClassFields", "var Tabs = class { active = 0; };", {"class"}},
        TSyntaxCase{"LetInAForOfLoop",
                    "for (let card of cards) { show(card); }",
                    {"let or const in a for loop", "for (... of ...)"}},
        TSyntaxCase{"StringsAndCommentsHideWhatLooksLikeSyntax",
                    "var a = '() => 1'; // class X { }\n/* x ?? y */ var b = \"`${c}`\";",
                    {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Where a name's owner is known only from the form of its use: on an element from the document, with an
// options object, set to a plain value. Each case gives the finding it makes, or none.
struct TUseCase {
  const char* Name;
  std::string Code;
  std::string Shown;  // empty: no finding
  // Compared with the hit's own flag, and only when a finding is expected. The cases that set it
  // to false are a property or setting given a plain value and a scroll call with an options
  // object.
  bool Breaks = true;
  friend void PrintTo(const TUseCase& c, std::ostream* os) { *os << c.Name; }
};

class ScriptUse : public ::testing::TestWithParam<TUseCase> {};

TEST_P(ScriptUse, FollowsTheReceiverAndTheArguments) {
  const auto& c = GetParam();
  TScriptFallbacks fallbacks;
  // Must run before the scan, on the same code, because the scan takes the collected fallbacks as
  // input; the PolyfillStillDefines case has a script that assigns window.fetch itself and then
  // calls it without a finding.
  FindScriptFallbacks(c.Code, fallbacks);
  const auto hits = ScanScriptFeatures(c.Code, fallbacks);
  if (c.Shown.empty()) {
    // Reports each unexpected hit separately, so one run shows them all.
    for (const auto& hit : hits) ADD_FAILURE() << "unexpected " << hit.Shown;
    return;
  }
  // Exactly one hit is allowed, and the check is fatal because the lines below index the first
  // element. The message tests for an empty list for the same reason.
  ASSERT_EQ(hits.size(), 1u) << (hits.empty() ? std::string("no finding") : hits[0].Shown);
  EXPECT_EQ(hits[0].Shown, c.Shown);
  EXPECT_EQ(hits[0].Breaks, c.Breaks);
}

// Many cases come in pairs that differ only in receiver or argument: scrollTo with an options
// object is reported but with two numbers is not, and close on a variable holding a queried dialog
// is reported while show on the page's own object is not.
INSTANTIATE_TEST_SUITE_P(
    EngineScan, ScriptUse,
    ::testing::Values(
        TUseCase{"DialogFromTheGetter", "document.getElementById('about').showModal();", ".showModal()"},
        TUseCase{"DialogThroughAName", "var about = document.querySelector('dialog');\nabout.close();",
                 "about.close"},
        TUseCase{"PropertySetOnAnElement", "document.getElementById('page').inert = true;", ".inert", false},
        TUseCase{"ElementScrollWhereTheWindowHasIt", "document.getElementById('list').scrollBy(0, 90);",
                 ".scrollBy()"},
        TUseCase{"PagesOwnShowAndOpen",
                 "var menu = { show: f, open: false };\nmenu.show();\nmenu.open = true;", ""},
        TUseCase{"SelectRemoveWithAnIndex", "document.getElementById('lang').remove(0);", ""},
        TUseCase{"ValueTheEngineHasOnOtherElements", "var out = document.getElementById('o').value;", ""},
        TUseCase{
            "DialogBehindTypeof",
            "var d = document.getElementById('d');\nif (typeof d.showModal === 'function') d.showModal();",
            ""},
        TUseCase{"WindowScrollWithOptions", "window.scrollTo({ top: 0, behavior: 'smooth' });",
                 ".scrollTo({ ... })", false},
        TUseCase{"WindowScrollWithNumbers", "window.scrollTo(0, 0);", ""},
        TUseCase{"MessageObjectIsNoOptions", "parent.postMessage({ type: 'ready' }, '*');", ""},
        TUseCase{"SettingSetToAPlainValue", "history.scrollRestoration = 'manual';",
                 "history.scrollRestoration", false},
        TUseCase{"PolyfillStillDefines", "window.fetch = function (u) { return u; };\nfetch('a');", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace welcome::check
