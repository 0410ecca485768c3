/*
 * Measures nesting by moving one cursor over the raw text from '<' to '<', without a tree or a
 * stack of open names. A start tag that counts adds one to the depth and an end tag that counts
 * takes one away, even when the two names differ; the largest depth reached is the answer. The
 * helper methods share the cursor and each starts where the last one left it, so a tag's name has
 * to be read before the rest of the tag is skipped.
 */
#include "HtmlNesting.h"

#include <algorithm>
#include <array>
#include <string>

#include "TextMatch.h"

namespace welcome::check {
namespace {

// Elements without content, and those that the next of their kind (or their parent's end) closes.
constexpr auto kNotNesting = std::to_array<std::string_view>(
    {"area",  "base",  "basefont", "bgsound", "br",      "col",      "embed",    "frame",  "hr",
     "image", "img",   "input",    "keygen",  "link",    "meta",     "param",    "source", "track",
     "wbr",   "p",     "li",       "dt",      "dd",      "option",   "optgroup", "tr",     "td",
     "th",    "thead", "tbody",    "tfoot",   "caption", "colgroup", "rb",       "rt",     "rtc",
     "rp",    "html",  "head",     "body",    "menuitem"});

// Their text is no markup, up to their own end tag.
constexpr auto kRawText = std::to_array<std::string_view>(
    {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"});

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

template <size_t N>
bool In(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// One object serves one Run, because the cursor is not set back afterwards. It holds a view, so
// the text must outlive it.
class TNestingScan {
 public:
  explicit TNestingScan(std::string_view html) : FText(html) {}

  size_t Run(size_t bound) {
    size_t depth = 0;
    size_t deepest = 0;
    while (deepest <= bound) {
      FAt = FText.find('<', FAt);
      if (FAt == std::string_view::npos) break;
      const std::string_view rest = FText.substr(FAt);
      // Tested ahead of the general "<!" case: a comment may hold a '>', which would end it too
      // early there.
      if (rest.starts_with("<!--")) {
        SkipPast("-->", FAt + 4);
      } else if (rest.starts_with("</") && rest.size() > 2 && IsNameStart(rest[2])) {
        FAt += 2;
        const std::string name = ReadName();
        SkipTag();
        // At depth 0 a stray end tag is ignored, as the unsigned count would wrap.
        // "<div><p><b></b></div>" counts 1, 1, 2, 1, 0 and answers 2.
        if (!In(kNotNesting, name) && depth > 0) --depth;
      } else if (IsNameStart(rest.size() > 1 ? rest[1] : ' ')) {
        FAt += 1;
        const std::string name = ReadName();
        const bool selfClosing = SkipTag();
        if (In(kRawText, name)) {
          SkipPastEndTag(name);
        } else if (!selfClosing && !In(kNotNesting, name)) {
          deepest = std::max(deepest, ++depth);
        }
      } else if (rest.starts_with("<!") || rest.starts_with("<?")) {
        SkipPast(">", FAt + 2);
      } else {
        // A '<' that opens no tag, as in "a < b", is stepped over; otherwise the next search would
        // find it again without end.
        ++FAt;
      }
    }
    return deepest;
  }

 private:
  std::string ReadName() {
    const size_t start = FAt;
    while (FAt < FText.size() && FText[FAt] != '>' && FText[FAt] != '/' &&
           std::string_view(" \t\r\n\f").find(FText[FAt]) == std::string_view::npos)
      ++FAt;
    return LowerAscii(FText.substr(start, FAt - start));
  }

  // Past the tag's '>', over quoted attribute values; answers whether it ended in "/>".
  bool SkipTag() {
    char quote = 0;
    for (; FAt < FText.size(); ++FAt) {
      const char c = FText[FAt];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        ++FAt;
        // The cursor is already past the '>', so the character before that '>' lies two back.
        return FText[FAt - 2] == '/';
      }
    }
    return false;
  }

  // When the end mark is missing the cursor goes to the end of the text, which stops Run at its
  // next search.
  void SkipPast(std::string_view end, size_t from) {
    const size_t found = FText.find(end, from);
    FAt = found == std::string_view::npos ? FText.size() : found + end.size();
  }

  void SkipPastEndTag(const std::string& name) {
    while (FAt < FText.size()) {
      SkipPast("</", FAt);
      if (FAt >= FText.size()) return;
      if (LowerAscii(FText.substr(FAt, name.size())) == name) {
        SkipTag();
        return;
      }
    }
  }

  std::string_view FText;
  size_t FAt = 0;
};

}  // namespace

size_t DeepestNesting(std::string_view html, size_t bound) { return TNestingScan(html).Run(bound); }

}  // namespace welcome::check
