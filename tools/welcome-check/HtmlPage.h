#pragma once

// The parts of an HTML page that lead somewhere: its links, frames, resources and script, each with
// the line it stands on. Parsed as a browser parses HTML: broken markup recovered by the same rules,
// comments left out, the content of <template> and <noscript> not live, a NUL byte no end of the page.
// A page larger or nested deeper than the checker's bounds is not parsed: its Reason says which.

#include <string>
#include <vector>

namespace welcome::check {

enum class TReferenceKind {
  Link,      // a or area href: followed when clicked
  Frame,     // frame or iframe src: loaded with the page
  Refresh,   // meta refresh: loaded by itself
  Resource,  // images, style sheets, scripts, media: must be there, never followed
  Base,      // base href: where relative addresses start
};

struct TPageReference {
  TReferenceKind Kind;
  std::string Source{};  // "a href", "iframe src", ...
  std::string Value{};
  int Line = 0;
  std::string ClickHandler{};  // the element's onclick code, which runs before a link is followed
  bool NewWindow = false;      // a link with target="_blank": it opens in a window of its own
};

// Script that the page runs: an inline handler attribute or a script element's text.
struct TPageScript {
  std::string Source{};  // "onclick", "script", ...
  std::string Code{};
  int Line = 0;  // where the code starts
};

// An element of the page's head, in document order; for a meta, what it declares.
struct THeadElement {
  std::string Name{};
  int Line = 0;
  std::string HttpEquiv{};
  std::string Content{};
};

// Style the page applies: a style element's text, a style attribute, or a linked style sheet.
struct TPageStyle {
  std::string Source{};  // "style", "style attribute", "link href"
  std::string Code{};    // the text of a style element or attribute
  std::string Href{};    // the address of a linked sheet
  int Line = 0;
};

// What stands at the top of the page, where the doctype belongs.
struct TDoctype {
  bool Found = false;    // the parser took a doctype
  bool First = false;    // and nothing but white space came before it
  int BeforeLine = 0;    // where what came before it starts
  std::string Before{};  // "a comment" or "an XML declaration", for a doctype that is not first
};

struct THtmlPage {
  bool Read = false;
  TDoctype Doctype{};
  std::string Reason{};  // why the page could not be read
  std::vector<TPageReference> References{};
  std::vector<TPageScript> Scripts{};
  std::vector<THeadElement> Head{};
  std::vector<THeadElement> MetasOutsideHead{};  // http-equiv metas the parser found in the body
  std::vector<TPageStyle> Styles{};
  std::string Language{};  // the html element's lang, as written
  int LanguageLine = 0;
};

THtmlPage ParseHtmlPage(const std::string& path);
THtmlPage ParseHtmlText(const std::string& text);

}  // namespace welcome::check
