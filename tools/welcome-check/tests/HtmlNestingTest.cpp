#include <gtest/gtest.h>

#include <string>

#include "HtmlNesting.h"

namespace welcome::check::testing {
namespace {

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The count follows what the parser builds: what a browser closes by itself, and text that is no
// markup, never adds to it; containers left open do.
TEST(HtmlNesting, CountsOnlyWhatNests) {
  const struct {
    const char* Name;
    std::string Html;
    size_t Depth;
  } cases[] = {
      {"closed containers", "<div><div><span>x</span></div></div><div></div>", 3},
      {"containers left open", Repeated("<div>", 40), 40},
      {"paragraphs, items and cells close themselves", Repeated("<p>a<li>b<td>c<tr><option>", 5000), 0},
      {"void and self-closed elements", Repeated("<br><img src=x><input><svg/><hr/>", 5000), 0},
      {"tags in script, style, comments and quoted attributes",
       "<script>" + Repeated("<div>", 50) + "</script><style>" + Repeated("<b>", 50) + "</style><!--" +
           Repeated("<div>", 50) + "--><p title='<div><div>'>",
       0},
      {"a raw text element's own end tag in other letter case", "<div><SCRIPT>if (a<b) {}</Script></div>", 1},
      {"end tags beyond the start tags", "</div></div><div>", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(DeepestNesting(c.Html), c.Depth) << c.Name;
}

TEST(HtmlNesting, StopsCountingPastTheBound) {
  EXPECT_EQ(DeepestNesting(Repeated("<div>", 100), 10), 11U);
  EXPECT_GT(DeepestNesting(Repeated("<div>", 1000000)), kNestingBound);
}

}  // namespace
}  // namespace welcome::check::testing
