/*
 * Turns a page's bytes into lists of what the page refers to, runs and applies. The text passes a
 * nesting check, is converted to UTF-8, loses its byte-order mark and goes to the gumbo parser;
 * the doctype is then judged from text and tree together, and a walker visits the live elements
 * and appends to the page's lists. The order matters: the nesting has to be bounded before the
 * parser spends time on it, and the converted text has to stay alive as long as the tree. On
 * failure the page comes back with Read false and a Reason.
 */
#include "HtmlPage.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "DiscFileRead.h"
#include "HtmlNesting.h"
#include "TextMatch.h"
#include "util/Windows1252.h"

namespace welcome::check {
namespace {

// The parse tree, destroyed with the options it was made with.
class TGumboTree {
 public:
  // The tree keeps pointers into text, such as the original tags that ElementName reads, so the
  // string must outlive this object.
  explicit TGumboTree(const std::string& text) : FOptions(kGumboDefaultOptions) {
    FOptions.max_errors = 0;  // a broken page would otherwise collect one record per flaw
    FOutput = gumbo_parse_with_options(&FOptions, text.data(), text.size());
  }
  ~TGumboTree() {
    if (FOutput != nullptr) gumbo_destroy_output(&FOptions, FOutput);
  }
  // A copy would destroy the same parser output a second time.
  TGumboTree(const TGumboTree&) = delete;
  TGumboTree& operator=(const TGumboTree&) = delete;
  const GumboNode* Document() const { return FOutput == nullptr ? nullptr : FOutput->document; }

 private:
  GumboOptions FOptions;
  GumboOutput* FOutput = nullptr;
};

// Names are compared exactly with those from ElementName and AttributeName, so a row has to be
// written in small letters. An element can match several rows: a video with src and poster gives
// two references.
struct TAttributeRule {
  std::string_view Element;
  std::string_view Attribute;
  TReferenceKind Kind;
};

constexpr std::array<TAttributeRule, 19> kRules = {{
    {"a", "href", TReferenceKind::Link},
    {"a", "xlink:href", TReferenceKind::Link},  // links inside inline SVG
    {"area", "href", TReferenceKind::Link},
    {"frame", "src", TReferenceKind::Frame},
    {"iframe", "src", TReferenceKind::Frame},
    {"base", "href", TReferenceKind::Base},
    {"img", "src", TReferenceKind::Resource},
    {"script", "src", TReferenceKind::Resource},
    {"link", "href", TReferenceKind::Resource},
    {"embed", "src", TReferenceKind::Resource},
    {"source", "src", TReferenceKind::Resource},
    {"video", "src", TReferenceKind::Resource},
    {"video", "poster", TReferenceKind::Resource},
    {"audio", "src", TReferenceKind::Resource},
    {"track", "src", TReferenceKind::Resource},
    {"input", "src", TReferenceKind::Resource},
    {"object", "data", TReferenceKind::Resource},
    {"body", "background", TReferenceKind::Resource},
    {"bgsound", "src", TReferenceKind::Resource},
}};

// "5; url=next.html" -> "next.html"
std::string RefreshTarget(std::string_view content) {
  // The position found in the lowered copy is used on content itself, which keeps the address's
  // own capitals. "0; URL='A.html'; x" leaves "='A.html'; x" after the name, then "'A.html'; x",
  // then "A.html". A bare "5" names no address and gives an empty string; an opening quote without
  // its partner runs to the end.
  const std::string lower = LowerAscii(content);
  const auto url = lower.find("url");
  if (url == std::string::npos) return {};
  auto rest = content.substr(url + 3);
  rest = TrimBlanks(rest);
  if (!rest.starts_with('=')) return {};
  rest = TrimBlanks(rest.substr(1));
  if (!rest.empty() && (rest.front() == '\'' || rest.front() == '"')) {
    const char quote = rest.front();
    rest.remove_prefix(1);
    if (const auto end = rest.find(quote); end != std::string_view::npos) rest = rest.substr(0, end);
  }
  return std::string(rest);
}

bool IsScriptType(std::string_view type) {
  // A missing type arrives here as an empty string and counts as script, as in HTML.
  // "Text/JavaScript" passes, while "application/json" does not and its text is treated as data.
  const std::string lower = LowerAscii(TrimBlanks(type));
  return lower.empty() || lower.find("javascript") != std::string::npos ||
         lower.find("ecmascript") != std::string::npos || lower == "module" ||
         lower.find("jscript") != std::string::npos;
}

std::string ElementName(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  // The parser has no name for a tag it doesn't know, so the name is cut from the source text:
  // "<X-Card id=1>" becomes "x-card". The call changes the piece it is given, hence the copy.
  GumboStringPiece original = element.original_tag;
  gumbo_tag_from_original_text(&original);
  return LowerAscii(std::string_view(original.data, original.length));
}

std::string AttributeName(const GumboAttribute& attribute) {
  // Attributes of SVG elements lose their prefix to a namespace.
  const std::string name = LowerAscii(attribute.name);
  // Puts the prefix back so that the name matches the "xlink:href" row of kRules and the report
  // shows it as the page has it.
  return attribute.attr_namespace == GUMBO_ATTR_NAMESPACE_XLINK ? "xlink:" + name : name;
}

// A missing attribute and an empty one look the same here. Where the difference matters, as for
// lang or a style sheet's href, the caller asks gumbo_get_attribute itself. The view points into
// the tree.
std::string_view AttributeValue(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
  return attribute == nullptr ? std::string_view() : std::string_view(attribute->value);
}

class TPageWalker {
 public:
  explicit TPageWalker(THtmlPage& page) : FPage(page) {}

  // In document order, without recursion: a page may nest elements many thousands deep.
  void Walk(const GumboNode* root) {
    std::vector<const GumboNode*> pending = {root};
    while (!pending.empty()) {
      const GumboNode* node = pending.back();
      pending.pop_back();
      // Template content is inert until script clones it; neither engine follows what is inside.
      if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) continue;
      const GumboVector& children =
          node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
      if (node->type == GUMBO_NODE_ELEMENT) {
        // With script on, as it always is in the launcher's view, noscript content is never shown.
        if (node->v.element.tag == GUMBO_TAG_NOSCRIPT) continue;
        Visit(*node);
      }
      // The stack hands back the last node pushed, so children go on in reverse: C, B, A come off
      // as A, B, C. Counting down to 1 and using i - 1 keeps the unsigned index from wrapping at
      // zero.
      for (unsigned i = children.length; i > 0; --i)
        pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
    }
  }

 private:
  // True for direct children of the head, which is what the Head list holds.
  static bool InHead(const GumboNode& node) {
    return node.parent != nullptr && node.parent->type == GUMBO_NODE_ELEMENT &&
           node.parent->v.element.tag == GUMBO_TAG_HEAD;
  }

  static std::string TextContent(const GumboElement& element) {
    std::string text;
    for (unsigned i = 0; i < element.children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
      if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) text += child->v.text.text;
    }
    return text;
  }

  void Visit(const GumboNode& node) {
    const GumboElement& element = node.v.element;
    const std::string name = ElementName(element);
    const int line = static_cast<int>(element.start_pos.line);
    // Marks where this element's references begin. Its onclick or target may stand after its href,
    // so both are filled in for the references from here on once all attributes have been read.
    const size_t firstReference = FPage.References.size();
    std::string clickHandler;
    for (unsigned i = 0; i < element.attributes.length; ++i) {
      const auto& attribute = *static_cast<const GumboAttribute*>(element.attributes.data[i]);
      const std::string attributeName = AttributeName(attribute);
      const std::string text(attribute.value);
      const int attributeLine = static_cast<int>(attribute.name_start.line);
      if (attributeName == "style") {
        FPage.Styles.push_back({.Source = "style attribute", .Code = text, .Line = attributeLine});
        continue;
      }
      // The length test keeps an attribute named just "on" from passing as a handler.
      if (attributeName.starts_with("on") && attributeName.size() > 2) {
        if (attributeName == "onclick") clickHandler = text;
        FPage.Scripts.push_back({.Source = attributeName, .Code = text, .Line = attributeLine});
        continue;
      }
      for (const auto& rule : kRules) {
        if (rule.Element != name || rule.Attribute != attributeName) continue;
        std::string source = name;
        source.append(" ").append(attributeName);
        FPage.References.push_back(
            {.Kind = rule.Kind, .Source = std::move(source), .Value = text, .Line = attributeLine});
      }
    }
    const bool newWindow = LowerAscii(TrimBlanks(AttributeValue(element, "target"))) == "_blank";
    for (size_t i = firstReference; i < FPage.References.size(); ++i) {
      FPage.References[i].ClickHandler = clickHandler;
      FPage.References[i].NewWindow = newWindow;
    }
    // Tests for presence, not for a value: lang="" still sets LanguageLine, so a line of 0 with an
    // empty Language means the attribute is absent.
    if (name == "html" && gumbo_get_attribute(&element.attributes, "lang") != nullptr) {
      FPage.Language = std::string(TrimBlanks(AttributeValue(element, "lang")));
      FPage.LanguageLine = line;
    }
    // Has to come before VisitMeta, which replaces the last entry of Head with the fuller record
    // of an http-equiv meta.
    if (InHead(node)) FPage.Head.push_back({.Name = name, .Line = line});
    if (name == "meta") VisitMeta(node, line);
    if (name == "script") VisitScript(element);
    if (name == "style" || name == "link") VisitStyle(element, name, line);
  }

  void VisitStyle(const GumboElement& element, const std::string& name, int line) {
    if (name == "link") {
      const GumboAttribute* href = gumbo_get_attribute(&element.attributes, "href");
      // Searching within rel also accepts "alternate stylesheet". The same link is already among
      // the References through kRules; this entry adds it to the styles.
      if (LowerAscii(AttributeValue(element, "rel")).find("stylesheet") != std::string::npos &&
          href != nullptr)
        FPage.Styles.push_back({.Source = "link href", .Href = href->value, .Line = line});
      return;
    }
    if (std::string code = TextContent(element); !code.empty())
      FPage.Styles.push_back({.Source = "style", .Code = std::move(code), .Line = line});
  }

  void VisitMeta(const GumboNode& node, int line) {
    const GumboElement& element = node.v.element;
    const std::string httpEquiv = LowerAscii(TrimBlanks(AttributeValue(element, "http-equiv")));
    if (!httpEquiv.empty()) {
      THeadElement meta{.Name = "meta",
                        .Line = line,
                        .HttpEquiv = httpEquiv,
                        .Content = std::string(AttributeValue(element, "content"))};
      // Visit has just put the head's elements in their list, this one last.
      if (InHead(node))
        FPage.Head.back() = std::move(meta);
      else
        FPage.MetasOutsideHead.push_back(std::move(meta));
    }
    // A refresh counts wherever the meta stands, in the head or outside it, so this lies after the
    // choice of list.
    if (httpEquiv != "refresh") return;
    if (std::string target = RefreshTarget(AttributeValue(element, "content")); !target.empty())
      FPage.References.push_back({.Kind = TReferenceKind::Refresh,
                                  .Source = "meta refresh",
                                  .Value = std::move(target),
                                  .Line = line});
  }

  void VisitScript(const GumboElement& element) {
    if (!IsScriptType(AttributeValue(element, "type"))) return;
    for (unsigned i = 0; i < element.children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
      if (child->type != GUMBO_NODE_TEXT && child->type != GUMBO_NODE_WHITESPACE) continue;
      const std::string code(child->v.text.text);
      // The line is that of the text, not of the tag, so a line counted within the code can be
      // added to it.
      if (!code.empty())
        FPage.Scripts.push_back(
            {.Source = "script", .Code = code, .Line = static_cast<int>(child->v.text.start_pos.line)});
    }
  }

  THtmlPage& FPage;
};

// White space before the doctype is harmless; anything else changes how the Windows engine reads the page.
TDoctype ReadDoctype(std::string_view text, const GumboNode& document) {
  // For a blank page, or one that starts with its doctype, BeforeLine stays 0 and Before stays
  // empty.
  TDoctype doctype{.Found = document.v.document.has_doctype};
  const size_t first = text.find_first_not_of(" \t\r\n\f");
  if (first == std::string_view::npos) return doctype;
  const std::string_view top = text.substr(first);
  if (StartsWithIgnoringCase(top, "<!doctype")) {
    doctype.First = doctype.Found;
    return doctype;
  }
  doctype.BeforeLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + first, '\n'));
  // Anything else before it (an element, text) makes the parser drop the doctype: there is none.
  if (top.starts_with("<!--"))
    doctype.Before = "a comment";
  else if (top.starts_with("<?"))
    doctype.Before = "an XML declaration";
  return doctype;
}

}  // namespace

THtmlPage ParseHtmlText(const std::string& text) {
  THtmlPage page;
  // The scan stops at one past the bound, so the message can say "more than" but not how deep the
  // page really goes.
  if (DeepestNesting(text) > kNestingBound) {
    page.Reason = "it nests elements more than " + std::to_string(kNestingBound) +
                  " levels deep, deeper than the checker follows";
    return page;
  }
  // The parser reads UTF-8 only. A page that is not UTF-8 was written in the 8-bit code page that
  // browsers fall back to, and its addresses name files with those characters.
  std::string utf8 = DiscTextToUtf8(text);
  // The parser would take a byte-order mark for text, which puts everything after it in the body;
  // browsers read it as the encoding's mark only.
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.erase(0, 3);
  // Declared after utf8 and therefore destroyed before it, which the tree's pointers into that
  // string need. The string must not change from here on.
  const TGumboTree tree(utf8);
  if (tree.Document() == nullptr) {
    page.Reason = "the HTML parser gave up";
    return page;
  }
  page.Read = true;
  page.Doctype = ReadDoctype(utf8, *tree.Document());
  TPageWalker(page).Walk(tree.Document());
  return page;
}

THtmlPage ParseHtmlPage(const std::string& path) {
  // A file that can't be read, or is over the size bound, yields a page with just the reader's
  // reason and is not parsed.
  const auto file = ReadDiscFile(path, kPageSizeBound, "a page");
  if (!file) return {.Reason = file.Failure().Reason()};
  return ParseHtmlText(*file);
}

}  // namespace welcome::check
