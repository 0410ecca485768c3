#include "HtmlPage.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <array>
#include <memory>
#include <string_view>

#include "TextMatch.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

struct TXmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct TXmlTextFree {
  void operator()(xmlChar* text) const { xmlFree(text); }
};
using TXmlDoc = std::unique_ptr<xmlDoc, TXmlDocFree>;
using TXmlText = std::unique_ptr<xmlChar, TXmlTextFree>;

std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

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
  const std::string lower = LowerAscii(TrimBlanks(type));
  return lower.empty() || lower.find("javascript") != std::string::npos ||
         lower.find("ecmascript") != std::string::npos || lower == "module" ||
         lower.find("jscript") != std::string::npos;
}

class TPageWalker {
 public:
  explicit TPageWalker(THtmlPage& page) : FPage(page) {}

  void Walk(xmlNode* node) {
    // Deep nesting is limited by the parser itself; the walk follows its tree.
    for (; node != nullptr; node = node->next) {
      if (node->type == XML_ELEMENT_NODE) {
        Visit(node);
        Walk(node->children);
      }
    }
  }

 private:
  static bool InHead(const xmlNode* element) {
    return element->parent != nullptr && element->parent->type == XML_ELEMENT_NODE &&
           LowerAscii(View(element->parent->name)) == "head";
  }

  void Visit(xmlNode* element) {
    const std::string name = LowerAscii(View(element->name));
    const int line = static_cast<int>(xmlGetLineNo(element));
    const size_t firstReference = FPage.References.size();
    std::string clickHandler;
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
      const std::string attributeName = LowerAscii(View(attribute->name));
      const TXmlText value(xmlNodeListGetString(element->doc, attribute->children, 1));
      const std::string text(View(value.get()));
      if (attributeName == "style") {
        FPage.Styles.push_back({.Source = "style attribute", .Code = text, .Line = line});
        continue;
      }
      if (attributeName.starts_with("on") && attributeName.size() > 2) {
        if (attributeName == "onclick") clickHandler = text;
        FPage.Scripts.push_back({.Source = attributeName, .Code = text, .Line = line});
        continue;
      }
      for (const auto& rule : kRules) {
        if (rule.Element != name || rule.Attribute != attributeName) continue;
        std::string source = name;
        source.append(" ").append(attributeName);
        FPage.References.push_back(
            {.Kind = rule.Kind, .Source = std::move(source), .Value = text, .Line = line});
      }
    }
    for (size_t i = firstReference; i < FPage.References.size(); ++i)
      FPage.References[i].ClickHandler = clickHandler;
    if (InHead(element)) FPage.Head.push_back({.Name = name, .Line = line});
    if (name == "meta") VisitMeta(element, line);
    if (name == "script") VisitScript(element, line);
    if (name == "style" || name == "link") VisitStyle(element, name, line);
  }

  void VisitStyle(xmlNode* element, const std::string& name, int line) {
    if (name == "link") {
      const TXmlText rel(xmlGetProp(element, reinterpret_cast<const xmlChar*>("rel")));
      const TXmlText href(xmlGetProp(element, reinterpret_cast<const xmlChar*>("href")));
      if (LowerAscii(View(rel.get())).find("stylesheet") != std::string::npos && href != nullptr)
        FPage.Styles.push_back({.Source = "link href", .Href = std::string(View(href.get())), .Line = line});
      return;
    }
    const TXmlText code(xmlNodeGetContent(element));
    if (!View(code.get()).empty())
      FPage.Styles.push_back({.Source = "style", .Code = std::string(View(code.get())), .Line = line});
  }

  void VisitMeta(xmlNode* element, int line) {
    const TXmlText equiv(xmlGetProp(element, reinterpret_cast<const xmlChar*>("http-equiv")));
    const TXmlText content(xmlGetProp(element, reinterpret_cast<const xmlChar*>("content")));
    const std::string httpEquiv = LowerAscii(TrimBlanks(View(equiv.get())));
    if (!httpEquiv.empty()) {
      THeadElement meta{
          .Name = "meta", .Line = line, .HttpEquiv = httpEquiv, .Content = std::string(View(content.get()))};
      // Visit has just put the head's elements in their list, this one last.
      if (InHead(element))
        FPage.Head.back() = std::move(meta);
      else
        FPage.MetasOutsideHead.push_back(std::move(meta));
    }
    if (httpEquiv != "refresh") return;
    if (std::string target = RefreshTarget(View(content.get())); !target.empty())
      FPage.References.push_back({.Kind = TReferenceKind::Refresh,
                                  .Source = "meta refresh",
                                  .Value = std::move(target),
                                  .Line = line});
  }

  void VisitScript(xmlNode* element, int line) {
    const TXmlText type(xmlGetProp(element, reinterpret_cast<const xmlChar*>("type")));
    if (!IsScriptType(View(type.get()))) return;
    const TXmlText code(xmlNodeGetContent(element));
    if (!View(code.get()).empty())
      FPage.Scripts.push_back({.Source = "script", .Code = std::string(View(code.get())), .Line = line});
  }

  THtmlPage& FPage;
};

}  // namespace

THtmlPage ParseHtmlText(const std::string& text) {
  THtmlPage page;
  if (text.empty()) {
    page.Read = true;
    return page;
  }
  constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  const TXmlDoc doc(htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kOptions));
  if (doc == nullptr) return page;
  page.Read = true;
  TPageWalker(page).Walk(xmlDocGetRootElement(doc.get()));
  return page;
}

THtmlPage ParseHtmlPage(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text)) return {};
  return ParseHtmlText(text);
}

}  // namespace welcome::check
