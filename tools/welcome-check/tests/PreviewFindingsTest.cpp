/*
 * Feeds hand-written renderer answers, in place of a running browser, to AddPreviewFindings and
 * compares what it adds to a disc's report. Each case writes its files to a temporary disc, has
 * CheckDisc report on them, and then passes the parsed line with that same report on. The number
 * of findings taken between the two calls separates the preview's from the earlier ones, so that
 * order matters. The string helpers compose the lines as plain JSON text; "DISC/" holds the place
 * of the disc's folder, which is not known until the test runs.
 */
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "CheckerTestSupport.h"
#include "DiscCheck.h"
#include "PagePreview.h"
#include "TempDisc.h"
#include "dialog/dvdunit1_form.h"

namespace welcome::check::testing {
namespace {

using welcome::testing::TTempDisc;
using TJson = nlohmann::json;
constexpr auto W = TSeverity::Warning;
constexpr auto E = TSeverity::Error;
constexpr auto N = TSeverity::Info;

// Written with forward slashes, as findings name files, while the cases write their files with
// backslashes. It fills a place in Where when the page's own finding comes before or after one for
// another file.
const std::string kPage = "Help/Welcome/index.html";

// What the renderer says about the start page, the engine's addresses written for the disc in `root`.
struct TPreviewCase {
  // The suite is instantiated without a name generator, so GoogleTest numbers the tests; this name
  // reaches the output through PrintTo.
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Files;  // disc-relative, the start page first
  // The renderer's line; "DISC/" in it stands for the disc's file address.
  std::string Line;
  std::vector<TExpectedFinding> Findings;  // those the preview adds, beside the file each is for
  // Entry i belongs to Findings[i], so this list may be shorter than Findings but must not be
  // longer. With one entry, just the first finding's file is checked.
  std::vector<std::string> Where{};        // the file of the first expected findings, where not the page
  // GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
  // as the raw bytes of the struct.
  friend void PrintTo(const TPreviewCase& c, std::ostream* os) { *os << c.Name; }
};

class PreviewFindings : public ::testing::TestWithParam<TPreviewCase> {};

// `from` must not be empty: an empty string is found at every position, so the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
  // again. Replacing "a" by "aa" in "aba" gives "aaba", goes on at 2, finds the "a" at 3 and ends
  // with "aabaa".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The disc check runs before the preview's findings are added because the two share a report: what
// CheckDisc has already said about a missing file is not expected a second time from the preview.
TEST_P(PreviewFindings, TellWhatThePageDidInTheEngine) {
  const auto& c = GetParam();
  TTempDisc disc;
  for (const auto& [path, text] : c.Files) disc.Write(path, text);
  // For a folder written with a trailing separator, parent_path() drops just that separator:
  // "/tmp/d/" becomes "/tmp/d". The address built below puts its own "/" back.
  const std::filesystem::path root = std::filesystem::path(disc.Folder()).parent_path();
  TCheckReport report = CheckDisc(disc.Folder(), {.Target = TCheckTarget::Linux});
  const size_t before = report.Findings.size();
  const TJson line =
      TJson::parse(ReplaceAll(c.Line, "DISC/", "file://" + root.string() + "/"), nullptr, false);
  ASSERT_FALSE(line.is_discarded()) << c.Line;
  // "/shots" is the picture folder; it comes back as the front of the picture's path, both in the
  // report and in the note on the Windows picture.
  AddPreviewFindings(line, root, "/shots", report);
  // This slice holds the preview's findings only as long as AddPreviewFindings appends to the list
  // and leaves the earlier entries in place.
  const std::vector<TFinding> added(report.Findings.begin() + static_cast<std::ptrdiff_t>(before),
                                    report.Findings.end());
  ExpectFindings(added, c.Findings);
  for (size_t i = 0; i < c.Where.size(); ++i)
    EXPECT_TRUE(std::any_of(added.begin(), added.end(),
                            [&](const TFinding& f) {
                              // File and fragment must match on the same finding. The file has to
                              // be equal, the message need only contain the fragment, and the
                              // finding may stand anywhere among the added ones.
                              return f.File == c.Where[i] &&
                                     f.Message.find(c.Findings[i].Fragment) != std::string::npos;
                            }))
        << c.Where[i] << ": " << c.Findings[i].Fragment << "\n"
        << Describe(added);
  // One entry is expected even for a page without a picture or one that was not shown. The
  // assertion must come first, since the next check reads element 0.
  ASSERT_EQ(report.Pictures.size(), 1U);
  // A line with no "picture" key, as for a page not shown, counts like one with an empty name: the
  // entry's path must then be empty.
  EXPECT_EQ(report.Pictures[0].Picture,
            line.value("picture", "").empty() ? "" : "/shots/Help_Welcome_index.html.png");
}

// The window's size in the renderer's words and in the findings' words.
const std::string kWidth = std::to_string(kWindowClientWidth);
const std::string kHeight = std::to_string(kWindowClientHeight);
// Strings at namespace scope are built in the order they are defined, so the sizes must stay above
// this one and above kShown, which are joined from them.
const std::string kWindow = kWidth + " x " + kHeight + " window";

// A run of members without the braces around it; Measured adds those. The picture is exactly as
// large as the window.
const std::string kShown =
    R"("page": "Help/Welcome/index.html", "finished": true, "loadError": "", "engineEnded": false,
       "loadMilliseconds": 120, "blockedLoads": [], "picture": "Help_Welcome_index.html.png",
       "pictureWidth": )" +
    kWidth + R"(, "pictureHeight": )" + kHeight;
// `measures` comes after the default members because the parser keeps the last of two equal keys:
// passing "contentHeight": 900 overrides the window's height given before it. `failed` is the
// inside of a JSON array, so its addresses bring their own quotes and commas.
std::string Measured(const std::string& measures, const std::string& failed = "") {
  return "{" + kShown + R"(, "failedLoads": [)" + failed + R"(], "measures": {"width": )" + kWidth +
         R"(, "height": )" + kHeight + R"(, "contentWidth": )" + kWidth + R"(, "contentHeight": )" + kHeight +
         R"(, "firstPaint": 80, "errors": [], "console": [])" + (measures.empty() ? "" : ", " + measures) +
         "}}";
}
const std::string kStart = "<!DOCTYPE html><html><head></head><body>\n";
// The renderer's line with its answer for the second, Windows picture.
std::string WithWindows(const std::string& first, const std::string& windows) {
  // Drops the closing brace to add one more member, so `first` must end in that brace with nothing
  // after it: {"a": 1} and {"b": 2} give {"a": 1, "windows": {"b": 2}}.
  return first.substr(0, first.size() - 1) + R"(, "windows": )" + windows + "}";
}
// The Windows answer repeats this error at the same file and line with "(evaluating 'a.b')" behind
// it, and a single finding is expected for both.
const std::string kThrows =
    R"("errors": [{"message": "TypeError: x", "file": "DISC/Help/Welcome/app.js", "line": 7}])";
// The answer for a page cut off while loading: no picture, and null where the measures would be.
// The default wait of 10000 is expected to read "10 seconds", while 2500 reads "2500 ms".
std::string Stopped(const std::string& unfinished, int waited = 10000) {
  return R"({"page": "Help/Welcome/index.html", "finished": false, "loadError": "", "engineEnded": false,
             "failedLoads": [], "blockedLoads": [], "picture": "", "measures": null, "waitMilliseconds": )" +
         std::to_string(waited) + R"(, "unfinishedLoads": [)" + unfinished + "]}";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewFindings,
    ::testing::Values(
        TPreviewCase{"NothingToSay", {{"Help\\Welcome\\index.html", kStart}}, Measured(""), {}},
        // A file that is there and still does not load (the engine cannot read it) is the preview's to
        // report, on the line that names it; one the page's text names and is missing is reported once.
        TPreviewCase{
            "LoadsThatFail",
            {{"Help\\Welcome\\index.html", kStart + "<p>\n<img src='there.png'><img src='gone.png'>"},
             {"Help\\Welcome\\there.png", ""}},
            Measured("", R"("DISC/Help/Welcome/there.png", "DISC/Help/Welcome/gone.png",
                                     "DISC/Help/Welcome/back.png", "DISC/Help/Welcome/index.html")"),
            {{W, 3, "Help/Welcome/there.png does not load: the page asks for it here"},
             {W, 0, "Help/Welcome/back.png does not load: the page's style or script asks for it"}}},
        TPreviewCase{"ALoadThatAFrameNames",
                     {{"Help\\Welcome\\index.html", kStart + "<iframe src='inner/frame.html'></iframe>"},
                      {"Help\\Welcome\\inner\\frame.html", kStart + "\n<script src='there.js'></script>"},
                      {"Help\\Welcome\\inner\\there.js", ""}},
                     Measured("", R"("DISC/Help/Welcome/inner/there.js")"),
                     {{W, 3, "Help/Welcome/inner/there.js does not load: the page asks for it here"}},
                     {"Help/Welcome/inner/frame.html"}},
        // A file there that style names and that does not load is reported at the style's line.
        TPreviewCase{
            "LoadsThatStyleNames",
            {{"Help\\Welcome\\index.html",
              kStart + "<link rel='stylesheet' href='style.css'>\n<style>\n.a { background: url(a.png) }"
                       "</style>"},
             {"Help\\Welcome\\style.css", "@import 'more.css';\n.b { background: url(pics/b.png) }\n"},
             {"Help\\Welcome\\more.css", "\n\n.c { background: url(c.png) }\n"},
             {"Help\\Welcome\\a.png", ""},
             {"Help\\Welcome\\pics\\b.png", ""},
             {"Help\\Welcome\\c.png", ""}},
            Measured("", R"("DISC/Help/Welcome/a.png", "DISC/Help/Welcome/pics/b.png",
                                     "DISC/Help/Welcome/c.png")"),
            {{W, 4, "Help/Welcome/a.png does not load: the page asks for it here"},
             {W, 2, "Help/Welcome/pics/b.png does not load: the style sheet asks for it here"},
             {W, 3, "Help/Welcome/c.png does not load: the style sheet asks for it here"}},
            {kPage, "Help/Welcome/style.css", "Help/Welcome/more.css"}},
        TPreviewCase{
            "ErrorsUnderTheFileThatThrows",
            {{"Help\\Welcome\\index.html", kStart}, {"Help\\Welcome\\app.js", ""}},
            Measured(R"("errors": [{"message": "TypeError: x", "file": "DISC/Help/Welcome/app.js", "line": 7},
                                            {"message": "TypeError: x", "file": "DISC/Help/Welcome/app.js", "line": 7},
                                            {"message": "SyntaxError: y", "file": "file:///elsewhere/lib.js", "line": 2}],
                                 "console": [{"message": "no data", "file": "", "line": 0}])"),
            {{W, 7, "script error while the page loads: TypeError: x (shown by Help/Welcome/index.html)"},
             {W, 2, "script error while the page loads: SyntaxError: y"},
             {W, 0, "console error while the page loads: no data"}},
            {"Help/Welcome/app.js", kPage, kPage}},
        // The second picture adds what only it has, saying so, and a note of what it is; what both have
        // is reported once, the engine's wording of it aside.
        TPreviewCase{
            "TheWindowsPictureAddsWhatOnlyItHas",
            {{"Help\\Welcome\\index.html", kStart}, {"Help\\Welcome\\app.js", ""}},
            WithWindows(Measured(kThrows),
                        Measured(R"j("errors": [{"message": "TypeError: x (evaluating 'a.b')",
                                                "file": "DISC/Help/Welcome/app.js", "line": 7}],
                                    "contentHeight": 900,
                                    "furthest": {"element": "footer", "by": 286, "side": "below"})j")),
            {{W, 7, "script error while the page loads: TypeError: x"},
             {W, 0,
              "on Windows (the second picture, without what the IE11 engine lacks): content reaches 286 px "
              "below "
              "the " +
                  kWindow},
             {N, 0,
              "the picture /shots/Help_Welcome_index.html.png shows the page as the Windows launcher would "
              "receive it"}},
            {"Help/Welcome/app.js"}},
        TPreviewCase{"TooLargeWithNoElementNamed",
                     {{"Help\\Welcome\\index.html", kStart}},
                     Measured(R"("contentWidth": )" + std::to_string(kWindowClientWidth + 400) +
                              R"(, "contentHeight": )" + kHeight),
                     {{W, 0,
                       "the page is " + std::to_string(kWindowClientWidth + 400) + " x " + kHeight +
                           " px, larger than the " + kWindow + ", which shows no scroll bars"}}},
        TPreviewCase{
            "TheEngineEndedAndNoPicture",
            {{"Help\\Welcome\\index.html", kStart}},
            R"({"page": "Help/Welcome/index.html", "finished": true, "loadError": "", "engineEnded": true,
                         "failedLoads": [], "blockedLoads": ["https://example.com/a.js"], "picture": "",
                         "measures": null})",
            {{E, 0, "the browser engine's page process ended while it showed the page"},
             {W, 0, "the preview could not take a picture"},
             {N, 0, "the preview did not fetch \"https://example.com/a.js\""}}},
        // A page stopped in its time is blamed on what kept it: a file still loading, its script, or
        // neither when the preview cannot tell.
        TPreviewCase{"StoppedWhileAFileWasLoading",
                     {{"Help\\Welcome\\index.html", kStart + "<link rel='stylesheet' href='style.css'>"},
                      {"Help\\Welcome\\style.css", ""}},
                     Stopped(R"("DISC/Help/Welcome/style.css", "DISC/Help/Welcome/index.html")"),
                     {{W, 0,
                       "the page had not finished loading after 10 seconds: Help/Welcome/style.css was still "
                       "loading (a file that never ends, such as a named pipe or a device?); the preview "
                       "stopped it there"}}},
        TPreviewCase{"StoppedInItsScript",
                     {{"Help\\Welcome\\index.html", kStart + "<script>for (;;) {}</script>"}},
                     Stopped(""),
                     {{W, 0, "after 10 seconds (a script that never ends?); the preview stopped it there"}}},
        TPreviewCase{"StoppedWithoutScript",
                     {{"Help\\Welcome\\index.html", kStart + "<p>plain"}},
                     Stopped("", 2500),
                     {{W, 0,
                       "the page had not finished loading after 2500 ms, all that was left of the preview's "
                       "time; the preview stopped it there"}}},
        // A page the preview had no time left for is no page that showed well.
        TPreviewCase{"NotShownForWantOfTime",
                     {{"Help\\Welcome\\index.html", kStart}},
                     R"({"page": "Help/Welcome/index.html", "notShown": "time", "runMilliseconds": 64000})",
                     {{E, 0,
                       "the preview did not show the page: the 64 seconds it has for all pages were used up "
                       "by the pages before it"}}}));

}  // namespace
}  // namespace welcome::check::testing
