#include "WindowsPageRewrite.h"

#include <gumbo.h>

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "CssTokenizer.h"
#include "DiscFileRead.h"
#include "EngineGaps.h"
#include "ScriptSyntax.h"
#include "platform/FileSystem.h"
#include "util/AsciiText.h"

namespace welcome::check {
namespace {

// A span of the original text and what stands there instead.
struct TReplacement {
  size_t Begin = 0;
  size_t End = 0;
  std::string Text{};
};

std::string Blanked(std::string_view text) {
  std::string blank(text);
  for (char& c : blank)
    if (c != '\n') c = ' ';
  return blank;
}

// The syntax the engine does not parse: the rules' later syntax, but let and const in a loop, which it
// parses (with other scoping).
bool Unparsed(const TSyntaxUse& use) {
  if (use.Shown == "let or const in a for loop") return false;
  return use.Key.empty() || gaps::JsSyntax(use.Key);
}

std::string EscapedForAttribute(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '"')
      escaped += "&quot;";
    else
      escaped += c;
  }
  return escaped;
}

std::string QuotedAttribute(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(EscapedForAttribute(text)).push_back('"');
  return quoted;
}

size_t OffsetOf(const std::string& html, const char* at) {
  return at == nullptr || at < html.data() || at > html.data() + html.size()
             ? std::string::npos
             : static_cast<size_t>(at - html.data());
}

// The text child of a raw-text element (style, script) with its place in the page.
const GumboText* RawText(const GumboNode* element) {
  const GumboVector& children = element->v.element.children;
  if (children.length != 1) return nullptr;
  const auto* child = static_cast<const GumboNode*>(children.data[0]);
  return child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_CDATA ? &child->v.text : nullptr;
}

class TPageRewriter {
 public:
  explicit TPageRewriter(const std::string& html) : FHtml(html) {}

  std::string Run() {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, FHtml.data(), FHtml.size());
    if (output == nullptr) return FHtml;
    Walk(output->document, 0);
    gumbo_destroy_output(&options, output);
    return Applied();
  }

 private:
  static constexpr int kMaxDepth = 2000;

  void Walk(const GumboNode* node, int depth) {
    if (depth > kMaxDepth) return;
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) Element(node);
    const GumboVector* children = node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children
                                  : node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE
                                      ? &node->v.element.children
                                      : nullptr;
    if (children == nullptr) return;
    for (unsigned i = 0; i < children->length; ++i)
      Walk(static_cast<const GumboNode*>(children->data[i]), depth + 1);
  }

  void Element(const GumboNode* node) {
    const GumboElement& element = node->v.element;
    const GumboVector& attributes = element.attributes;
    bool linked = false;
    for (unsigned i = 0; i < attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
      const std::string_view name = attribute->name;
      if (name == "src") linked = true;
      const size_t begin = OffsetOf(FHtml, attribute->original_value.data);
      if (begin == std::string::npos || attribute->original_value.length == 0) continue;
      const size_t end = begin + attribute->original_value.length;
      if (name == "style") {
        const std::string_view value = attribute->value;
        const std::string kept = StyleForWindows(value, TCssText::Declarations);
        if (kept != value) FReplacements.push_back({begin, end, QuotedAttribute(kept)});
      } else if (name.size() > 2 && name.starts_with("on") && !WindowsEngineParses(attribute->value)) {
        FReplacements.push_back({begin, end, "\"\""});
      }
    }
    const bool style = element.tag == GUMBO_TAG_STYLE;
    const bool script = element.tag == GUMBO_TAG_SCRIPT && !linked;
    if (!style && !script) return;
    const GumboText* text = RawText(node);
    if (text == nullptr) return;
    const size_t begin = OffsetOf(FHtml, text->original_text.data);
    if (begin == std::string::npos) return;
    const std::string_view code(text->original_text.data, text->original_text.length);
    std::string kept = style ? StyleForWindows(code, TCssText::Sheet) : ScriptForWindows(code);
    if (kept != code) FReplacements.push_back({begin, begin + code.size(), std::move(kept)});
  }

  std::string Applied() {
    std::sort(FReplacements.begin(), FReplacements.end(),
              [](const TReplacement& a, const TReplacement& b) { return a.Begin < b.Begin; });
    std::string page;
    size_t at = 0;
    for (const auto& replacement : FReplacements) {
      if (replacement.Begin < at || replacement.End > FHtml.size()) continue;
      page.append(FHtml, at, replacement.Begin - at);
      page += replacement.Text;
      at = replacement.End;
    }
    page.append(FHtml, at);
    return page;
  }

  const std::string& FHtml;
  std::vector<TReplacement> FReplacements;
};

// The @supports rules with their blocks: the engine knows no @supports and skips each whole, where
// the scan takes what stands inside for a fallback and so reports nothing.
void AddSupportsRules(std::string_view css, std::vector<std::pair<size_t, size_t>>& dropped) {
  const std::vector<TCssToken> tokens = TokenizeCss(css);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].Kind != TCssTokenKind::AtKeyword) continue;
    if (LowerAscii(tokens[i].Value) != "supports") continue;
    size_t end = i + 1;
    int depth = 0;
    bool block = false;
    for (; end < tokens.size(); ++end) {
      const TCssTokenKind kind = tokens[end].Kind;
      if (kind == TCssTokenKind::LeftBrace) {
        block = true;
        ++depth;
        continue;
      }
      // The block's own end, or a semicolon before any block: a rule without one.
      const bool closes = kind == TCssTokenKind::RightBrace && block && --depth == 0;
      if (closes || (kind == TCssTokenKind::Semicolon && !block)) break;
    }
    const size_t last = std::min(end, tokens.size() - 1);
    dropped.emplace_back(tokens[i].Begin, std::min(tokens[last].End, css.size()));
    i = last;
  }
}

void AppendQuoted(std::string& script, std::string_view text) {
  script += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') script += '\\';
    script += c;
  }
  script += '"';
}

}  // namespace

std::string StyleForWindows(std::string_view css, TCssText kind) {
  const TCssScan scan = ScanCss(css, kind);
  std::vector<std::pair<size_t, size_t>> dropped = scan.DroppedFallbacks;
  for (const auto& hit : scan.Hits)
    // A harmful use (a focus ring taken away) is one that every engine applies.
    if (!hit.Harmful && hit.End > hit.Begin && hit.End <= css.size())
      dropped.emplace_back(hit.Begin, hit.End);
  if (kind == TCssText::Sheet) AddSupportsRules(css, dropped);
  std::string kept(css);
  for (const auto& [begin, end] : dropped)
    for (size_t i = begin; i < end; ++i)
      if (kept[i] != '\n') kept[i] = ' ';
  return kept;
}

bool WindowsEngineParses(std::string_view code) {
  const std::vector<TSyntaxUse> uses = FindLaterSyntax(code);
  return std::none_of(uses.begin(), uses.end(), Unparsed);
}

std::string ScriptForWindows(std::string_view code) {
  return WindowsEngineParses(code) ? std::string(code) : Blanked(code);
}

std::string PageForWindows(const std::string& html) { return TPageRewriter(html).Run(); }

namespace {

// Each name that the page's words hold, as an item of a script's array.
template <typename TWritten>
void AppendNames(std::string& script, std::span<const std::string_view> names, const TWritten& written) {
  for (const auto name : names) {
    if (!written(name)) continue;
    AppendQuoted(script, name);
    script += ',';
  }
}

// Each member with the objects that lack it, as an item [name, owners] of a script's array.
template <typename TWritten>
void AppendMembers(std::string& script, const TWritten& written) {
  for (const auto& member : gaps::JsMemberList()) {
    // Of the data's notes, only a static member names one; the rest are no names.
    std::string_view name = member.Name;
    if (name.ends_with("_static")) name.remove_suffix(std::string_view("_static").size());
    if (name.find('_') != std::string_view::npos) continue;
    // This engine's own algorithms read some members of regular expressions (split() reads the flags)
    // and of errors (a stack is kept up to Error.stackTraceLimit), where IE11's read none: taking them
    // away would break what IE11 runs.
    if (member.Owners == "RegExp" || member.Owners == "Error" || !written(name)) continue;
    script += '[';
    AppendQuoted(script, name);
    script += ',';
    AppendQuoted(script, member.Owners);
    script += "],";
  }
}

// What the page script does with the lists above it.
constexpr std::string_view kDropGaps =
    R"JS(  var win = window, own = Object.prototype.hasOwnProperty, define = Object.defineProperty;
  var ProxyOf = win.Proxy;
  function drop(object, name) {
    if (object === null || (typeof object !== 'object' && typeof object !== 'function')) return;
    try {
      if (!own.call(object, name)) return;
      if (!delete object[name]) define(object, name, { value: undefined, configurable: true });
    } catch (e) {}
  }
  function holders(owner) {
    if (owner === 'Window') return [win, win.Window && win.Window.prototype];
    if (owner === 'TypedArray')
      return win.Int8Array ? [Object.getPrototypeOf(win.Int8Array.prototype)] : [];
    var object = win[owner];
    if (typeof object === 'function') return [object.prototype, object];
    return [object];
  }
  // The launcher's own page script runs every timeout of the page through a Map's values() and reads
  // a click's composedPath(): they stay, or the page's timers would stop only in this picture.
  var launcherUses = { 'Map.values': 1, 'Map.entries': 1, 'Map.keys': 1, 'Event.composedPath': 1 };
  for (var i = 0; i < members.length; i++) {
    var owners = members[i][1].split('|');
    for (var k = 0; k < owners.length; k++) {
      if (launcherUses[owners[k] + '.' + members[i][0]]) continue;
      var found = holders(owners[k]);
      for (var h = 0; h < found.length; h++) if (found[h]) drop(found[h], members[i][0]);
    }
  }
  for (var s = 0; s < statics.length; s++) {
    var dot = statics[s].indexOf('.');
    drop(win[statics[s].slice(0, dot)], statics[s].slice(dot + 1));
  }
  // The engine has these objects, but "new" on them throws.
  for (var c = 0; c < constructors.length; c++) {
    var original = win[constructors[c]];
    if (typeof original !== 'function' || !ProxyOf) continue;
    try {
      win[constructors[c]] = new ProxyOf(original, { construct: function () {
        throw new TypeError('Object doesn\'t support this action');
      } });
    } catch (e) {}
  }
  for (var g = 0; g < globals.length; g++) {
    drop(win, globals[g]);
    if (win.Window) drop(win.Window.prototype, globals[g]);
  }
})();
)JS";

}  // namespace

std::string WindowsGapsScript(const std::set<std::string>* words) {
  const auto written = [words](std::string_view name) {
    return words == nullptr || words->contains(std::string(name));
  };
  std::string script = "(function () {\n  var globals = [";
  AppendNames(script, gaps::JsGlobalList(), written);
  script += "];\n  var constructors = [";
  AppendNames(script, gaps::JsConstructorList(), written);
  script += "];\n  var statics = [";
  AppendNames(script, gaps::JsStaticList(),
              [&written](std::string_view name) { return written(name.substr(name.find('.') + 1)); });
  // Members that other objects the engine has carry as well are taken from the objects that lack them
  // only, which is what a member list names.
  script += "];\n  var members = [";
  AppendMembers(script, written);
  script += "];\n";
  script += kDropGaps;
  return script;
}

std::set<std::string> ScriptWordsOnDisc(const std::filesystem::path& disc) {
  std::set<std::string> words;
  std::error_code fault;
  for (auto entry = std::filesystem::recursive_directory_iterator(
           disc, std::filesystem::directory_options::skip_permission_denied, fault);
       !fault && entry != std::filesystem::recursive_directory_iterator(); entry.increment(fault)) {
    const std::string extension = LowerAscii(entry->path().extension().string());
    if (extension != ".html" && extension != ".htm" && extension != ".xhtml" && extension != ".js" &&
        extension != ".svg")
      continue;
    // What is no file, or larger than any page the checker reads, holds no words a page can name.
    const auto read = ReadWholeFile(entry->path().string(), kPageSizeBound);
    if (!read) continue;
    const std::string& text = *read;
    const auto wordChar = [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
             c == '$';
    };
    for (size_t at = 0; at < text.size();) {
      if (!wordChar(text[at])) {
        ++at;
        continue;
      }
      const size_t begin = at;
      while (at < text.size() && wordChar(text[at])) ++at;
      words.emplace(text, begin, at - begin);
    }
  }
  return words;
}

std::string WindowsPictureName(const std::string& picture) {
  const std::string_view extension = ".png";
  const std::string stem =
      picture.ends_with(extension) ? picture.substr(0, picture.size() - extension.size()) : picture;
  return stem + ".windows.png";
}

}  // namespace welcome::check
