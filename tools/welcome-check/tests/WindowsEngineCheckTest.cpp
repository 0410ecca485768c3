/*
 * Builds small discs of pages, style sheets and scripts and checks what CheckDisc reports as
 * beyond the IE11 engine of the Windows launcher. Every case runs through one parameterized test,
 * which writes the files, checks the disc for Windows, for both systems and for Linux, and
 * compares the findings each time. The cases come in four groups: document mode, doctype, style
 * and script. The style and script groups wrap their pages in Modern, which settles doctype and
 * mode, so that only the construct under test can give a finding.
 */
#include <string>
#include <utility>
#include <vector>

#include "CheckerTestSupport.h"
#include "DiscCheck.h"
#include "TempDisc.h"

namespace welcome::check::testing {
namespace {

using welcome::testing::TTempDisc;
// Short names keep the rows of the tables below readable.
constexpr auto W = TSeverity::Warning;
constexpr auto E = TSeverity::Error;

// The text serves twice: as markup in the pages and, through kAdd and the AfterTheTitle case, as
// the advice expected in a message. A change here therefore has to match the checker's own
// wording.
const std::string kMeta = "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">";
// A page in the engine's best mode whose body starts on line 2.
std::string Modern(const std::string& body) {
  return "<!DOCTYPE html><html><head>" + kMeta + "</head>\n" + body;
}

// One small disc with the findings it must give. The files are plain pairs of path and text, so a
// case can add sheets, scripts, pictures or further pages without any set-up code.
struct TEngineCase {
  const char* Name;
  // Disc-relative files; the first is the start page.
  std::vector<std::pair<std::string, std::string>> Files;
  // An empty list is a real expectation: the files must pass without any finding, which guards
  // against false alarms as the other cases guard against misses.
  std::vector<TExpectedFinding> Findings;  // for the Windows launcher; the Linux launcher has none
  // Makes GoogleTest show the case's name on a failure, not the bytes of its files.
  friend void PrintTo(const TEngineCase& c, std::ostream* os) { *os << c.Name; }
};

// The fixture holds no state of its own; it ties TEngineCase to the test and lets the four groups
// below share a single test body.
class WindowsEngineCheck : public ::testing::TestWithParam<TEngineCase> {};

// The disc is written once and then checked three times, each time with a new result, so findings
// for one target cannot leak into the next.
TEST_P(WindowsEngineCheck, FindsWhatTheIe11EngineCannotShow) {
  const auto& c = GetParam();
  TTempDisc disc;
  // Marks the first file of the case. It has to be cleared after that file, or each later one
  // would overwrite the start page.
  bool start = true;
  for (const auto& [path, text] : c.Files) {
    // The first file goes to index.html and its path is ignored, which is why the cases leave it
    // empty. Later paths are taken from Help\Welcome, so "s.css" lands beside the start page and a
    // plain relative link reaches it.
    disc.Write(start ? "Help\\Welcome\\index.html" : "Help\\Welcome\\" + path, text);
    start = false;
  }
  // These discs are pages alone: that they lack a launcher is DiscCheckTest's matter.
  const auto findings = [&disc](TCheckTarget target) {
    // Each call runs the full check again and takes only the findings, by value, so that they can
    // be filtered below.
    std::vector<TFinding> found = CheckDisc(disc.Folder(), {.Target = target}).Findings;
    // The finding is recognised by a piece of its message. If that wording changes in the checker,
    // the finding is no longer removed here and turns up as an unexpected one in the cases.
    std::erase_if(found, [](const TFinding& f) {
      return f.Message.find("the disc has no launcher,") != std::string::npos;
    });
    return found;
  };
  // Checking for both systems has to give the same findings as checking for Windows alone, no more
  // and no fewer.
  for (const auto target : {TCheckTarget::Windows, TCheckTarget::Both})
    ExpectFindings(findings(target), c.Findings);
  // The same files must give nothing for Linux, so a rule about the IE11 engine that ignores the
  // target fails here, even if it is right for Windows.
  ExpectFindings(findings(TCheckTarget::Linux), {});
}

const std::string kDoctype = "<!DOCTYPE html>";
// The advice expected when a page has no X-UA-Compatible meta at all. It is built from kMeta,
// which has to be defined above it, since such strings are initialised in the order they stand in
// the file.
const std::string kAdd = "IE7 document mode: add " + kMeta + " as the first thing in <head>";

INSTANTIATE_TEST_SUITE_P(
    DocumentMode, WindowsEngineCheck,
    ::testing::Values(
        TEngineCase{"NoMeta",
                    {{"", kDoctype + "<html><head><title>t</title></head>\n<body></body></html>"}},
                    {{E, 1, kAdd}}},
        TEngineCase{"NoHeadAtAll", {{"", kDoctype + "\n<p>hello</p>"}}, {{E, 1, kAdd}}},
        TEngineCase{
            "AfterAStylesheet",
            {{"", kDoctype + "<head>\n<link rel=\"stylesheet\" href=\"s.css\">\n" + kMeta + "\n</head>"},
             {"s.css", ""}},
            {{E, 3, "IE7 document mode: its X-UA-Compatible meta comes after the <link> on line 2"}}},
        TEngineCase{"AfterTheTitle",
                    {{"", kDoctype + "<head>\n<title>t</title>\n" + kMeta + "\n</head>"}},
                    {{E, 3, "after the <title> on line 2, which settles the mode first; make " + kMeta}}},
        TEngineCase{"AfterAScript",
                    {{"", kDoctype + "<head><script>var a = 1;</script>" + kMeta + "</head>"}},
                    {{E, 1, "after the <script> on line 1"}}},
        TEngineCase{"AfterOtherMetasIsFirst",
                    {{"", kDoctype + "<head><meta charset=\"utf-8\">\n<META HTTP-EQUIV=\"x-ua-compatible\" "
                                     "CONTENT=\"ie=EDGE\">\n"
                                     "<title>t</title></head>"}},
                    {}},
        TEngineCase{"InTheBody",
                    {{"", kDoctype + "<html><head><title>t</title></head><body>\n<p>x</p>" + kMeta +
                              "</body></html>"}},
                    {{E, 2, "its X-UA-Compatible meta is not in the page's head"}}},
        TEngineCase{
            "AnOlderModeAsked",
            {{"", kDoctype + "<head><meta http-equiv=\"X-UA-Compatible\" content=\"IE=9\"></head>"}},
            {{W, 1,
              "shows this page in IE9 document mode (content \"IE=9\"), not with the whole IE11 engine"}}},
        TEngineCase{
            "EmulatingIe7",
            {{"", kDoctype + "<head><meta http-equiv=\"X-UA-Compatible\" content=\"IE=EmulateIE7\"></head>"}},
            {{E, 1, "shows this page in IE7 document mode (content \"IE=EmulateIE7\")"}}},
        TEngineCase{
            "NoModeNamed",
            {{"", kDoctype + "<head><meta http-equiv=\"X-UA-Compatible\" content=\"chrome=1\"></head>"}},
            {{E, 1, "names no IE mode"}}},
        TEngineCase{
            "EdgeAmongOthers",
            {{"",
              kDoctype +
                  "<head><meta http-equiv=\"X-UA-Compatible\" content=\"IE=8; IE=edge,chrome=1\"></head>"}},
            {}},
        // Every page the launcher can show is checked, not only the start page.
        TEngineCase{"EveryPage",
                    {{"", Modern("<a href=\"two.html\">2</a>")}, {"two.html", kDoctype + "<p>two</p>"}},
                    {{E, 1, kAdd}}}));

// A page that has the mode meta but no doctype. The cases below put their own text in front of it,
// so what comes before the doctype is the one thing that differs.
const std::string kHead = "<html><head>" + kMeta + "</head>\n<p>x</p>";

// An HTML parser honours a doctype only before any content, so one that follows text or an element
// counts as none. The two differ in what else they break: a charset meta still belongs to the head
// and leaves the mode meta there, giving one finding, while the letter x opens the body and gives
// two. A comment has a message of its own, placed on the comment's line, which is 2 because that
// page starts with a newline. White space and a byte-order mark may come first, and the doctype
// may be in either case.
INSTANTIATE_TEST_SUITE_P(
    Doctype, WindowsEngineCheck,
    ::testing::Values(
        TEngineCase{"Missing",
                    {{"", kHead}},
                    {{E, 1,
                      "the page has no <!DOCTYPE html>, so the Windows launcher's engine shows it in quirks "
                      "mode; fix: make <!DOCTYPE html> the page's first line"}}},
        TEngineCase{
            "ACommentBeforeIt",
            {{"", "\n<!-- Welcome page -->\n<!DOCTYPE html>" + kHead}},
            {{E, 2,
              "a comment stands before <!DOCTYPE html>, which throws the page into quirks mode in the "
              "Windows launcher's engine; fix: nothing but white space before the doctype"}}},
        // Text puts the head's meta into the body, so the mode is lost as well.
        TEngineCase{"TextBeforeIt",
                    {{"", "x<!DOCTYPE html>" + kHead}},
                    {{E, 1, "the page has no <!DOCTYPE"}, {E, 1, "is not in the page's head"}}},
        TEngineCase{"AnElementBeforeIt",
                    {{"", "<meta charset=\"utf-8\">\n<!DOCTYPE html>" + kHead}},
                    {{E, 1, "the page has no <!DOCTYPE"}}},
        TEngineCase{"OnEveryPage",
                    {{"", Modern("<a href=\"two.html\">2</a>")}, {"two.html", kHead}},
                    {{E, 1, "the page has no <!DOCTYPE"}}},
        TEngineCase{"WhiteSpaceAndAByteOrderMarkBeforeItAreClean",
                    {{"", "\xEF\xBB\xBF \r\n\t<!doctype HTML>" + kHead}},
                    {}}));

INSTANTIATE_TEST_SUITE_P(
    Style, WindowsEngineCheck,
    ::testing::Values(
        TEngineCase{"GridInALinkedSheet",
                    {{"", Modern("<link rel=\"stylesheet\" href=\"s.css\">")},
                     {"s.css",
                      "main {\n  display: grid;\n  grid-template-columns: 1.25fr 1fr;\n  gap: 22px;\n"
                      "  place-items: center;\n}\n.a { grid-column: 2; } .b { gap: 1px; }\n"}},
                    {{W, 2,
                      "\"display: grid\" is beyond the Windows launcher's IE11 engine: it knows grid layout "
                      "only in the old -ms-grid form"},
                     {W, 3, "\"grid-template-columns\" is beyond"},
                     {W, 4,
                      "\"gap\" is beyond the Windows launcher's IE11 engine: it has no gaps in flex or grid "
                      "layouts, so the items touch; fix: margins on the items, such as .row > * + * { "
                      "margin-left: 20px; } "
                      "(also line 7)"},
                     {W, 5, "\"place-items\""},
                     {W, 7, "\"gap\" again, as on line 4"},
                     {W, 7, "\"grid-column\""}}},
        TEngineCase{
            "GridWithTheOldSyntaxBesideIt",
            {{"", Modern("<style>main { display: -ms-grid; display: grid; -ms-grid-columns: 1fr 1fr;\n"
                         "grid-template-columns: 1fr 1fr; } .a { -ms-grid-column: 2; grid-column: 2; }"
                         "</style>")}},
            {}},
        TEngineCase{
            "CustomProperties",
            {{"", Modern("<style>\n:root { --accent: #ff7a45; }\np { color: var(--accent); }\n"
                         "h1 { color: #ff7a45; color: var(--accent); }\n</style>")}},
            {{W, 4, "\"var()\" is beyond the Windows launcher's IE11 engine: it has no custom properties"}}},
        TEngineCase{"StyleAttributes",
                    {{"", Modern("<p>\n<b style=\"position: sticky; top: 0\">x</b>\n"
                                 "<img style=\"object-fit: cover\" src=\"i.png\"></p>")},
                     {"i.png", ""}},
                    {{W, 3, "\"position: sticky\""}, {W, 4, "\"object-fit\""}}},
        TEngineCase{
            "MoreOfTheTable",
            {{"", Modern("<link rel=\"stylesheet\" href=\"s.css\">")},
             {"s.css",
              "a { color: #0008; background: rgb(0 0 0 / 50%); width: min(10px, 5vw); }\n"
              "a:focus-visible, b { outline: 1px solid; }\n"
              "p { user-select: none; filter: drop-shadow(0 1px 2px #000); }\n"
              "q { -ms-user-select: none; user-select: none; }\n"
              "@media screen { i { display: flow-root; height: 10vmax; } }\n"}},
            {{W, 1, "\"#0008\""},
             {W, 1, "\"rgb() without commas\""},
             {W, 1, "\"min()\""},
             {W, 2,
              "\":focus-visible\" is beyond the Windows launcher's IE11 engine: it drops the whole rule"},
             {W, 3, "\"user-select\""},
             {W, 3, "\"drop-shadow()\""},
             {W, 5, "\"display: flow-root\""},
             {W, 5, "\"10vmax\""}}},
        TEngineCase{
            "FocusRingsTakenAway",
            {{"", Modern("<link rel=\"stylesheet\" href=\"s.css\">")},
             {"s.css",
              "a:focus { outline: none; }\n"
              "button:FOCUS, .x { color: red; outline: 0 }\n"
              "input:focus { outline-style: none; }\n"
              ".card a { outline-offset: 3px; }\n"}},
            {{W, 1,
              "\"outline: none on :focus\": keyboard users no longer see which link has the focus; "
              "fix: put a visible outline back on :focus"},
             {W, 2, "\"outline: 0 on :focus\": keyboard users"},
             {W, 3, "\"outline-style: none on :focus\""},
             {W, 4,
              "\"outline-offset\" is beyond the Windows launcher's IE11 engine: it ignores it, so the "
              "outline hugs the element's border"}}},
        TEngineCase{"FocusShownSomeOtherWayIsClean",
                    {{"", Modern("<style>\n"
                                 "a:focus { outline: 2px solid #e07b00; }\n"
                                 "b:focus { outline: none; box-shadow: 0 0 0 2px #e07b00; }\n"
                                 "i:focus { outline: 0; border-color: #e07b00; }\n"
                                 "a { outline: none; } a:hover { outline: 0 }\n"
                                 "</style><p style=\"outline: none\">")}},
                    {}},
        TEngineCase{
            "PicturesForSharpScreens",
            {{"", Modern("<style>\n.logo { background-image: url(logo@2x.png); background-size: 80px; }\n"
                         ".logo { background-image: image-set(url(a.png) 1x, url(b.png) 2x); }\n"
                         ".icon { background: -webkit-image-set(url(a.png) 1x) no-repeat; }\n</style>")},
             {"logo@2x.png", "png"},
             {"a.png", "png"},
             {"b.png", "png"}},
            {{W, 4, "\"image-set()\" is beyond the Windows launcher's IE11 engine: it has no image-set()"},
             {W, 5, "\"-webkit-image-set()\""}}},
        TEngineCase{"ImportedSheetsOnceForTheWholeDisc",
                    {{"", Modern("<style>@import 'a.css';</style><a href=\"two.html\">2</a>")},
                     {"two.html", Modern("<link rel=\"stylesheet\" href=\"a.css\">")},
                     {"a.css", "@import url(more/b.css);\n"},
                     {"more/b.css", "\n.row { gap: 4px }"}},
                    {{W, 2, "\"gap\""}}},
        // No sheet can make the walk run out of stack.
        TEngineCase{"BlocksNestedBeyondReason",
                    {{"", Modern("<link rel=\"stylesheet\" href=\"s.css\">")},
                     {"s.css", ".row { gap: 1px }\n" + std::string(100000, '{') + std::string(100000, '}')}},
                    {{W, 1, "\"gap\""}}},
        TEngineCase{
            "WhatTheEngineKnowsIsClean",
            {{"", Modern("<link rel=\"stylesheet\" href=\"s.css\"><p style=\"color: rgb(1, 2, 3)\">")},
             {"s.css",
              "/* display: grid; gap: 1px */\n"
              "@charset \"utf-8\";\n"
              "@font-face { font-family: x; src: url(x.woff); }\n"
              "@keyframes in { from { opacity: 0 } 50% { opacity: .5 } }\n"
              "@media (min-width: 600px) { .gap, .grid { margin: 0 } }\n"
              "a::after { content: \"gap: 1px; display: grid\"; }\n"
              "b { display: flex; flex: 1 1 0%; width: calc(100% - 2px); color: #abc; }\n"
              "i { background: linear-gradient(120deg, #123456 0%, rgba(0,0,0,.5) 100%); }\n"
              "u { transform: translateY(-1px); transition: transform .12s; column-count: 2; "
              "column-gap: 1em; }\n"},
             {"x.woff", "font"}},
            {}}));

INSTANTIATE_TEST_SUITE_P(
    Script, WindowsEngineCheck,
    ::testing::Values(
        TEngineCase{"ArrowFunction",
                    {{"", Modern("<script>\nvar twice = (a) => a * 2;\n</script>")}},
                    {{E, 3,
                      "\"=>\" is beyond the Windows launcher's IE11 engine: it reads this as a syntax error, "
                      "so none of this script runs; fix: function (x) { return ...; }"}}},
        TEngineCase{"TemplateLiteral",
                    {{"", Modern("<script>\nvar s = 'a';\nvar t = `${s}b`;\n</script>")}},
                    {{E, 4, "\"`...` (template literal)\""}}},
        TEngineCase{"NewerSyntax",
                    {{"", Modern("<script>\n"
                                 "class Tour { }\n"
                                 "f(...list);\n"
                                 "function g(a, b = 1) { }\n"
                                 "async function h() { await g(); }\n"
                                 "for (let i = 0; i < 3; i++) { }\n"
                                 "for (var x of list) { }\n"
                                 "var { a, b } = o;\n"
                                 "var c = o?.p ?? 2 ** 3;\n"
                                 "function* gen() { }\n"
                                 "</script>")}},
                    {{E, 3, "\"class\""},
                     {E, 4, "\"...\""},
                     {E, 5, "\"default parameter\""},
                     {E, 6,
                      "\"async/await\" is beyond the Windows launcher's IE11 engine: it reads this as a "
                      "syntax error, so none of this script runs; fix: callbacks"},
                     {E, 7,
                      "\"let or const in a for loop\" is beyond the Windows launcher's IE11 engine: it gives "
                      "the whole loop one binding"},
                     {E, 8, "\"for (... of ...)\""},
                     {E, 9, "\"destructuring\""},
                     {E, 10, "\"?.\""},
                     {E, 10, "\"??\""},
                     {E, 10, "\"**\""},
                     {E, 11, "\"function*\""}}},
        TEngineCase{
            "MissingObjectsAndMethods",
            {{"", Modern("<button onclick=\"fetch('a.json')\">\n"
                         "<script>\nnew Promise(function (r) { r(); });\n"
                         "if ([1].includes(1) || 'ab'.startsWith('a')) Object.assign({}, {});\n</script>")}},
            {{E, 2, "\"fetch()\" is beyond the Windows launcher's IE11 engine: it has no fetch()"},
             {E, 4, "\"Promise\""},
             {E, 5, "\".includes()\""},
             {E, 5, "\".startsWith()\""},
             {E, 5, "\"Object.assign()\""}}},
        TEngineCase{
            "MethodsElementListsLack",
            {{"", Modern("<script>\n"
                         "document.querySelectorAll('a').forEach(show);\n"
                         "document.getElementsByTagName('p').forEach(show);\n"
                         "document.body.childNodes.forEach(show); el.children.keys();\n"
                         "[1, 2].forEach(show); list.forEach(show);\n"
                         "Array.prototype.forEach.call(document.querySelectorAll('a'), show);\n"
                         "</script>")}},
            {{E, 3,
              "\".forEach() on an element list\" is beyond the Windows launcher's IE11 engine: its "
              "element lists (NodeList, HTMLCollection) have no such method, so the call throws; fix: a "
              "for loop over the indexes: for (var i = 0; i < list.length; i++) (also lines 4, 5)"},
             {E, 4, "\".forEach() on an element list\" again, as on line 3"},
             {E, 5, "\".forEach() on an element list\" again, as on line 3"},
             {E, 5, "\".keys() on an element list\""}}},
        TEngineCase{
            "AnElementListForEachThePageBrings",
            {{"",
              Modern(
                  "<script>\n"
                  "if (!NodeList.prototype.forEach) NodeList.prototype.forEach = Array.prototype.forEach;\n"
                  "document.querySelectorAll('a').forEach(show);\n"
                  "</script>")}},
            {}},
        TEngineCase{"FallbacksThePageBrings",
                    {{"", Modern("<script src=\"fallbacks.js\"></script>\n"
                                 "<script>if (typeof Promise !== 'undefined') new Promise(go);\n"
                                 "[1].includes(1); Object.assign({}, {});</script>")},
                     {"fallbacks.js",
                      "if (!Array.prototype.includes) Array.prototype.includes = function (x) {\n"
                      "  return this.indexOf(x) !== -1;\n};\nObject.assign = Object.assign || mine;\n"}},
                    {}},
        TEngineCase{"LinkedScriptsOnceForTheWholeDisc",
                    {{"", Modern("<script src=\"app.js\"></script><a href=\"two.html\">2</a>")},
                     {"two.html", Modern("<script src=\"app.js\"></script>")},
                     {"app.js", "// app\nvar f = x => x;\n"}},
                    {{E, 2, "\"=>\""}}},
        TEngineCase{
            "Es5IsClean",
            {{"", Modern("<a href=\"#\" onclick=\"go(a >= b ? .5 : 1); return false\">go</a>\n"
                         "<script>\n"
                         "// class Tour => `x` ...\n"
                         "var re = /=>|`|\\.\\.\\./g, s = \"=> ... ?.\", o = { class: 1, of: 2 };\n"
                         "var k = o.class, c = a ? .5 : b, d = a * b, e = a == b;\n"
                         "for (var i = 0; i < of; i++) { if (list.indexOf(i) !== -1) $(el).find(i); }\n"
                         "for (var key in o) { }\n"
                         "function f(a, b) { return a === b; }\n"
                         "</script>")}},
            {}}));

}  // namespace
}  // namespace welcome::check::testing
