#include "ScriptFeatureScan.h"

#include "EngineGaps.h"
#include "ScriptScan.h"
#include "ScriptSyntax.h"

namespace welcome::check {
namespace {

using TKind = TScriptTokenKind;
using TTokens = std::vector<TScriptToken>;

bool IsPunct(const TTokens& tokens, size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].Kind == TKind::Punct && tokens[i].Text == text;
}
bool IsWord(const TTokens& tokens, size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].Kind == TKind::Identifier && tokens[i].Text == text;
}
bool IsIdentifier(const TTokens& tokens, size_t i) {
  return i < tokens.size() && tokens[i].Kind == TKind::Identifier;
}
// Two punctuation characters written together, such as "=>" or "?.".
bool IsPair(const TTokens& tokens, size_t i, char first, char second) {
  return IsPunct(tokens, i, std::string_view(&first, 1)) &&
         IsPunct(tokens, i + 1, std::string_view(&second, 1)) && tokens[i + 1].Offset == tokens[i].Offset + 1;
}
// A property access: "a.name" (but "window.name" is the global itself).
bool AfterDot(const TTokens& tokens, size_t i) {
  return i > 0 && IsPunct(tokens, i - 1, ".") && !IsWord(tokens, i - 2, "window");
}

bool Opens(const TTokens& tokens, size_t i) {
  return IsPunct(tokens, i, "(") || IsPunct(tokens, i, "[") || IsPunct(tokens, i, "{");
}
bool Closes(const TTokens& tokens, size_t i) {
  return IsPunct(tokens, i, ")") || IsPunct(tokens, i, "]") || IsPunct(tokens, i, "}");
}

// For each opening bracket the index of the one that closes it (the end when none does), so that a
// look inside brackets can step over the groups nested in them; for each closing bracket the one it
// closes, so that a look back can step over them.
std::vector<size_t> ClosingBrackets(const TTokens& tokens) {
  std::vector<size_t> closing(tokens.size(), tokens.size());
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (Opens(tokens, i)) open.push_back(i);
    if (Closes(tokens, i) && !open.empty()) {
      closing[open.back()] = i;
      closing[i] = open.back();
      open.pop_back();
    }
  }
  return closing;
}

// "document.querySelectorAll('a').forEach(": the method called on an element list, straight from the
// getter that made it. A list kept in a variable first is beyond what a token scan can follow.
bool OnElementList(const TTokens& tokens, const std::vector<size_t>& closing, size_t method) {
  if (method < 2 || !IsPunct(tokens, method - 1, ".")) return false;
  const size_t before = method - 2;
  if (IsWord(tokens, before, "childNodes") || IsWord(tokens, before, "children")) return true;
  if (!IsPunct(tokens, before, ")") || closing[before] >= before) return false;
  const size_t open = closing[before];
  return IsPunct(tokens, open, "(") && open > 0 &&
         (IsWord(tokens, open - 1, "querySelectorAll") || IsWord(tokens, open - 1, "getElementsByTagName") ||
          IsWord(tokens, open - 1, "getElementsByClassName") ||
          IsWord(tokens, open - 1, "getElementsByName"));
}

bool Matches(const TScriptFeature& feature, const TTokens& tokens, const std::vector<size_t>& closing,
             size_t i, const TScriptFallbacks& fallbacks, std::string& shown) {
  const TScriptToken& token = tokens[i];
  switch (feature.Match) {
    case TScriptMatch::Arrow:
    case TScriptMatch::Template:
    case TScriptMatch::Class:
    case TScriptMatch::Spread:
    case TScriptMatch::DefaultParameter:
    case TScriptMatch::Async:
    case TScriptMatch::LetInLoop:
    case TScriptMatch::ForOf:
    case TScriptMatch::Destructuring:
    case TScriptMatch::OptionalChaining:
    case TScriptMatch::Nullish:
    case TScriptMatch::Exponent:
    case TScriptMatch::Generator:
      return false;  // syntax, which the syntax tree shows (ScriptSyntax.h)
    case TScriptMatch::Global:
      if (token.Kind != TKind::Identifier || !NamedIn(feature.Names, token.Text) || AfterDot(tokens, i) ||
          IsPunct(tokens, i + 1, ":") || fallbacks.contains(token.Text))
        return false;
      if (feature.Construct.empty()) shown = token.Text;
      return feature.Construct != "fetch()" || IsPunct(tokens, i + 1, "(");
    case TScriptMatch::Method:
      if (token.Kind != TKind::Identifier || !NamedIn(feature.Names, token.Text) ||
          !IsPunct(tokens, i - 1, ".") || !IsPunct(tokens, i + 1, "(") || fallbacks.contains(token.Text))
        return false;
      if (feature.Construct.empty()) shown = "." + token.Text + "()";
      return true;
    case TScriptMatch::ListMethod:
      if (token.Kind != TKind::Identifier || !NamedIn(feature.Names, token.Text) ||
          !IsPunct(tokens, i + 1, "(") || !OnElementList(tokens, closing, i) ||
          fallbacks.contains("prototype." + token.Text))
        return false;
      shown = "." + token.Text + "() on an element list";
      return true;
    case TScriptMatch::StaticMethod: {
      if (!IsIdentifier(tokens, i) || !IsPunct(tokens, i + 1, ".") || !IsIdentifier(tokens, i + 2) ||
          !IsPunct(tokens, i + 3, "(") || AfterDot(tokens, i))
        return false;
      const std::string name = token.Text + "." + tokens[i + 2].Text;
      if (!NamedIn(feature.Names, name) || fallbacks.contains(name)) return false;
      shown = name + "()";
      return true;
    }
  }
  return false;
}

constexpr std::string_view kSyntaxError = "it reads this as a syntax error, so none of this script runs";
constexpr std::string_view kThrows = "it has no such object, so the code that uses it throws";
constexpr std::string_view kNoMethod = "it has no such method, so the call throws";
constexpr std::string_view kNoProperty = "it has no such property, so what the page reads from it throws";
constexpr std::string_view kSetsNothing = "it has no such property, so setting it does nothing";
constexpr std::string_view kNoOptions =
    "its method takes no options object, so the call does not do what the object asks";
constexpr std::string_view kOptionsFix =
    "the numbers or the flag the method takes: scrollTo(x, y), scrollIntoView(true)";
constexpr std::string_view kToggleForce =
    "it ignores toggle()'s second argument, so the class flips instead of following the condition";
constexpr std::string_view kMediaListener =
    "its media query lists are no event targets and have only addListener(), so the call throws";
constexpr std::string_view kNoConstructor = "it cannot make one with new, so the call throws";
constexpr std::string_view kDataFix =
    "test for it first (if (window.Name), if (el.name)) and give the engine "
    "another way, or load a polyfill that defines it";
constexpr std::string_view kEventFix = "document.createEvent() and the event's init method";

// Whether one of the hand-written rows of the given kind already names the feature.
bool InTable(TScriptMatch match, std::string_view name) {
  for (const auto& feature : ScriptFeatures())
    if (feature.Match == match && NamedIn(feature.Names, name)) return true;
  return false;
}

// The first token of the chain a member is called on: "$" in $(x).find(y), "list" in list.items[0].at(1).
size_t ChainHead(const TTokens& tokens, const std::vector<size_t>& closing, size_t dot) {
  size_t i = dot;
  while (i > 0) {
    size_t before = i - 1;
    if (IsPunct(tokens, before, ")") || IsPunct(tokens, before, "]")) {
      if (closing[before] >= before) return before;
      before = closing[before];
      if (before == 0) return 0;
      --before;
    }
    if (!IsIdentifier(tokens, before)) return before + 1;
    if (before == 0 || !IsPunct(tokens, before - 1, ".")) return before;
    i = before - 1;
  }
  return 0;
}

// The number of arguments of the call whose "(" is at open.
size_t Arguments(const TTokens& tokens, const std::vector<size_t>& closing, size_t open) {
  if (closing[open] == open + 1) return 0;
  size_t count = 1;
  for (size_t i = open + 1; i < closing[open] && i < tokens.size(); ++i) {
    if (Opens(tokens, i))
      i = closing[i];
    else if (IsPunct(tokens, i, ","))
      ++count;
  }
  return count;
}

bool IsListGetter(const TTokens& tokens, size_t i) {
  return IsWord(tokens, i, "querySelectorAll") || IsWord(tokens, i, "getElementsByTagName") ||
         IsWord(tokens, i, "getElementsByClassName") || IsWord(tokens, i, "getElementsByName");
}

bool IsMediaGetter(const TTokens& tokens, size_t i) { return IsWord(tokens, i, "matchMedia"); }

bool IsElementGetter(const TTokens& tokens, size_t i) {
  return IsWord(tokens, i, "getElementById") || IsWord(tokens, i, "querySelector") ||
         IsWord(tokens, i, "createElement");
}

// Names assigned what a getter gives: "var cards = document.querySelectorAll('.card')" (and
// "items = ul.children" for the element lists), "var wide = window.matchMedia('(min-width: 40em)')".
std::set<std::string> AssignedFrom(const TTokens& tokens, const std::vector<size_t>& closing,
                                   bool (*getter)(const TTokens&, size_t)) {
  std::set<std::string> names;
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (!IsIdentifier(tokens, i) || !IsPunct(tokens, i + 1, "=") || IsPunct(tokens, i + 2, "=")) continue;
    size_t last = i + 2;
    for (size_t j = i + 2; j < tokens.size(); ++j) {
      if (IsPunct(tokens, j, ";") || IsPunct(tokens, j, ",") || Closes(tokens, j)) break;
      if (tokens[j].Line != tokens[i].Line && !IsPunct(tokens, j, ".") && !IsPunct(tokens, j - 1, ".")) break;
      last = j;
      if (Opens(tokens, j)) j = last = std::min(closing[j], tokens.size() - 1);
    }
    const bool fromGetter = IsPunct(tokens, last, ")") && closing[last] < last && closing[last] > 0 &&
                            getter(tokens, closing[last] - 1);
    const bool childList =
        getter == IsListGetter && (IsWord(tokens, last, "children") || IsWord(tokens, last, "childNodes"));
    if (fromGetter || childList) names.insert(tokens[i].Text);
  }
  return names;
}

// What a receiver's name says it is: classList.replace() is the class list's, navigator.share() the
// navigator's.
std::string_view ReceiverObject(const TTokens& tokens, size_t dot) {
  if (dot == 0 || !IsIdentifier(tokens, dot - 1)) return {};
  const std::string& name = tokens[dot - 1].Text;
  if (name == "classList" || name == "relList") return "DOMTokenList";
  if (name == "navigator") return "Navigator";
  if (name == "document") return "Document";
  if (name == "window") return "Window";
  if (name == "history") return "History";
  if (name == "location") return "Location";
  if (name == "localStorage" || name == "sessionStorage") return "Storage";
  if (name == "console") return "console";
  if (name == "body" || name == "documentElement") return "Element";
  return {};
}

// "document.getElementById('about').showModal()", "var about = document.querySelector('dialog'); about.open":
// the receiver before the dot is an element, straight from the getter or through a name assigned from it.
bool OnElement(const TTokens& tokens, const std::vector<size_t>& closing,
               const std::set<std::string>& elements, size_t dot) {
  if (dot == 0) return false;
  const size_t before = dot - 1;
  if (IsIdentifier(tokens, before) && !AfterDot(tokens, before) && elements.contains(tokens[before].Text))
    return true;
  return IsPunct(tokens, before, ")") && closing[before] < before && closing[before] > 0 &&
         IsElementGetter(tokens, closing[before] - 1);
}

// Whether some of the objects that lack a member are elements (every element, or one kind of them).
bool ElementOwners(std::string_view owners) {
  for (size_t start = 0; start <= owners.size();) {
    const size_t end = std::min(owners.find('|', start), owners.size());
    const std::string_view owner = owners.substr(start, end - start);
    if (owner == "Element" || owner == "Node" || (owner.starts_with("HTML") && owner.ends_with("Element")))
      return true;
    start = end + 1;
  }
  return false;
}

// What may follow a name that a page tests for: "if (x.name)", "x.name && ...", "x.name ? ... : ...".
bool IsTest(const TTokens& tokens, size_t after) {
  return IsPunct(tokens, after, ")") || IsPair(tokens, after, '&', '&') || IsPair(tokens, after, '|', '|') ||
         (IsPunct(tokens, after, "?") && !IsPunct(tokens, after + 1, ".") &&
          !IsPunct(tokens, after + 1, "?"));
}

// The name a row of the table found, and the objects that lack it, as the data's rows give them.
void MissingOf(TScriptMatch match, const TTokens& tokens, size_t i, TEngineHit& hit) {
  const std::string& name = tokens[i].Text;
  switch (match) {
    case TScriptMatch::Global:
      hit.Missing = name;
      break;
    case TScriptMatch::Method:
      if (const TGapMember* gap = gaps::JsMember(name)) hit.Owners = gap->Owners;
      hit.Missing = name;
      break;
    case TScriptMatch::ListMethod:
      hit.Missing = name;
      hit.Owners = "NodeList|HTMLCollection";
      break;
    case TScriptMatch::StaticMethod:
      hit.Missing = name + "." + tokens[i + 2].Text;
      hit.Owners = tokens[i].Text == "Object" ? "Object" : tokens[i].Text == "Array" ? "Array" : "Number";
      break;
    default:
      break;
  }
}

}  // namespace

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
void FindScriptFallbacks(std::string_view code, TScriptFallbacks& fallbacks) {
  const TTokens tokens = TokenizeScript(code);
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    // typeof Promise, typeof window.fetch, typeof Object.assign
    if (IsWord(tokens, i, "typeof")) {
      size_t name = i + 1;
      if (IsWord(tokens, name, "window") && IsPunct(tokens, name + 1, ".")) name += 2;
      if (!IsIdentifier(tokens, name)) continue;
      fallbacks.insert(tokens[name].Text);
      // typeof dialog.showModal === 'function' tests the member as if (dialog.showModal) does
      if (IsPunct(tokens, name + 1, ".") && IsIdentifier(tokens, name + 2)) {
        fallbacks.insert(tokens[name].Text + "." + tokens[name + 2].Text);
        fallbacks.insert(tokens[name + 2].Text);
      }
    }
    // if (window.fetch), window.Promise && ..., !window.URL: the name tested, not used
    if (IsWord(tokens, i, "window") && IsPunct(tokens, i + 1, ".") && IsIdentifier(tokens, i + 2) &&
        (IsTest(tokens, i + 3) ||
         (i > 0 && (IsPunct(tokens, i - 1, "!") || IsPunct(tokens, i - 1, "(") ||
                    IsPair(tokens, i - 2, '&', '&') || IsPair(tokens, i - 2, '|', '|')))))
      fallbacks.insert(tokens[i + 2].Text);
    // 'IntersectionObserver' in window, 'closest' in el
    if (tokens[i].Kind == TKind::String && IsWord(tokens, i + 1, "in")) {
      fallbacks.insert(tokens[i].Text);
      fallbacks.insert("prototype." + tokens[i].Text);
    }
    // if (el.closest), el.matches && el.matches(s), x.append ? ... : ...
    if (IsPunct(tokens, i, ".") && IsIdentifier(tokens, i + 1) && IsTest(tokens, i + 2) &&
        (i < 2 || !IsPunct(tokens, i - 2, "(") || !IsWord(tokens, i - 3, "typeof")))
      fallbacks.insert(tokens[i + 1].Text);
    // Parameters: function (origin, scheduler) { ... }
    if (IsWord(tokens, i, "function") || IsWord(tokens, i, "catch")) {
      size_t open = i + 1;
      while (open < tokens.size() && !IsPunct(tokens, open, "(") && !IsPunct(tokens, open, "{")) ++open;
      for (size_t k = open + 1; k < tokens.size() && IsPunct(tokens, open, "(") && !IsPunct(tokens, k, ")");
           ++k)
        if (IsIdentifier(tokens, k) && (IsPunct(tokens, k + 1, ",") || IsPunct(tokens, k + 1, ")")))
          fallbacks.insert(tokens[k].Text);
    }
    // The page's own names: var fetch = ..., function Promise(...), { includes: function ... }
    if ((IsWord(tokens, i, "var") || IsWord(tokens, i, "let") || IsWord(tokens, i, "const") ||
         IsWord(tokens, i, "function") || IsWord(tokens, i, "class")) &&
        IsIdentifier(tokens, i + 1))
      fallbacks.insert(tokens[i + 1].Text);
    if (IsIdentifier(tokens, i) && IsPunct(tokens, i + 1, ":") && i > 0 &&
        (IsPunct(tokens, i - 1, "{") || IsPunct(tokens, i - 1, ",")))
      fallbacks.insert(tokens[i].Text);
    // String.prototype.includes = ..., Object.assign = ..., window.fetch = ...
    // (history.scrollRestoration = 'manual' sets a setting: a plain value defines nothing)
    const bool plainValue = i + 4 < tokens.size() &&
                            (tokens[i + 3].Kind == TKind::String || tokens[i + 3].Kind == TKind::Number ||
                             IsWord(tokens, i + 3, "true") || IsWord(tokens, i + 3, "false")) &&
                            (IsPunct(tokens, i + 4, ";") || IsPunct(tokens, i + 4, "}") ||
                             tokens[i + 4].Line != tokens[i + 3].Line);
    if (IsPunct(tokens, i, ".") && IsIdentifier(tokens, i + 1) && IsPunct(tokens, i + 2, "=") &&
        !IsPunct(tokens, i + 3, "=") && i > 0 && IsIdentifier(tokens, i - 1) && !plainValue) {
      fallbacks.insert(tokens[i + 1].Text);
      fallbacks.insert(tokens[i - 1].Text + "." + tokens[i + 1].Text);
    }
  }
}

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
std::vector<TEngineHit> ScanScriptFeatures(std::string_view code, const TScriptFallbacks& fallbacks) {
  const TTokens tokens = TokenizeScript(code);
  const std::vector<size_t> closing = ClosingBrackets(tokens);
  const std::set<std::string> lists = AssignedFrom(tokens, closing, IsListGetter);
  const std::set<std::string> mediaLists = AssignedFrom(tokens, closing, IsMediaGetter);
  const std::set<std::string> elements = AssignedFrom(tokens, closing, IsElementGetter);
  std::vector<TEngineHit> hits;
  const auto hit = [&](std::string shown, std::string_view reason, std::string_view fix, size_t at) {
    hits.push_back(
        {.Shown = std::move(shown), .Reason = reason, .Fix = fix, .Line = tokens[at].Line, .Breaks = true});
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    for (const auto& feature : ScriptFeatures()) {
      std::string shown(feature.Construct);
      if (!Matches(feature, tokens, closing, i, fallbacks, shown)) continue;
      hit(std::move(shown), feature.Reason, feature.Fix, i);
      MissingOf(feature.Match, tokens, i, hits.back());
    }
    const TScriptToken& token = tokens[i];
    if (token.Kind != TKind::Identifier) continue;
    const std::string& name = token.Text;
    // An element list kept in a variable, then looped with its own methods.
    if (lists.contains(name) && IsPunct(tokens, i + 1, ".") && !AfterDot(tokens, i) &&
        (IsWord(tokens, i + 2, "forEach") || IsWord(tokens, i + 2, "entries") ||
         IsWord(tokens, i + 2, "keys") || IsWord(tokens, i + 2, "values")) &&
        IsPunct(tokens, i + 3, "(") && !fallbacks.contains("prototype." + tokens[i + 2].Text)) {
      hit("." + tokens[i + 2].Text + "() on an element list",
          "its element lists (NodeList, HTMLCollection) have no such method, so the call throws",
          "a for loop over the indexes: for (var i = 0; i < list.length; i++)", i + 2);
      hits.back().Missing = tokens[i + 2].Text;
      hits.back().Owners = "NodeList";
    }
    if (fallbacks.contains(name)) continue;
    const bool member = i > 0 && IsPunct(tokens, i - 1, ".");
    // A global of a lower-case name is the window's member, and a page's own variable of that name is
    // common: only its calls and its members count.
    const bool lowerCase = name[0] >= 'a' && name[0] <= 'z';
    if (!member && !IsPunct(tokens, i + 1, ":") && !IsWord(tokens, i - 1, "typeof") && gaps::JsGlobal(name) &&
        !InTable(TScriptMatch::Global, name) &&
        (!lowerCase || IsPunct(tokens, i + 1, "(") || IsPunct(tokens, i + 1, ".") ||
         IsWord(tokens, i - 2, "window"))) {
      hit(name, kThrows, kDataFix, i);
      hits.back().Missing = name;
    }
    if (!member && IsWord(tokens, i - 1, "new") && IsPunct(tokens, i + 1, "(") && gaps::JsConstructor(name)) {
      hit("new " + name + "()", kNoConstructor, name.ends_with("Event") ? kEventFix : kDataFix, i);
      hits.back().Missing = name;
    }
    if (!member && IsPunct(tokens, i + 1, ".") && IsIdentifier(tokens, i + 2)) {
      const std::string qualified = name + "." + tokens[i + 2].Text;
      if (gaps::JsStatic(qualified) && !fallbacks.contains(qualified) &&
          !InTable(TScriptMatch::StaticMethod, qualified)) {
        hit(qualified, kNoMethod, kDataFix, i);
        hits.back().Missing = qualified;
        hits.back().Owners = name;
      }
    }
    // window.visualViewport, window.scrollY: the window's members the engine lacks.
    if (member && IsWord(tokens, i - 2, "window") && !AfterDot(tokens, i - 2) && gaps::JsGlobal(name) &&
        !InTable(TScriptMatch::Global, name) && !IsPunct(tokens, i + 1, "=")) {
      hit("window." + name, IsPunct(tokens, i + 1, "(") ? kNoMethod : kNoProperty, kDataFix, i);
      hits.back().Missing = name;
      hits.back().Owners = "Window";
      continue;
    }
    const TGapMember* gap = member ? gaps::JsMember(name) : nullptr;
    const std::string_view receiver = member ? ReceiverObject(tokens, i - 1) : std::string_view();
    const bool called = IsPunct(tokens, i + 1, "(");
    // The object the receiver's name gives lacks it: classList.replace(), navigator.clipboard.
    const bool sets = IsPunct(tokens, i + 1, "=") && !IsPunct(tokens, i + 2, "=");
    // A member the engine lacks: calling it throws, reading it gives nothing, setting it does nothing.
    const auto memberHit = [&](std::string shown) {
      hit(std::move(shown), called ? kNoMethod : sets ? kSetsNothing : kNoProperty, kDataFix, i);
      hits.back().Missing = name;
      hits.back().Owners = gap->Owners;
      hits.back().Breaks = !sets;
    };
    if (gap && !receiver.empty() && NamedIn(gap->Owners, receiver) &&
        !fallbacks.contains("prototype." + name) && (called || gap->Call != TGapCall::Shared)) {
      memberHit(std::string(receiver == "DOMTokenList" ? "classList" : tokens[i - 2].Text) + "." + name +
                (called ? "()" : ""));
      continue;
    }
    // On an element the page got from the document, every name the elements lack counts, read, set or
    // called, as long as the call has the form that no other object's method of that name has. Setting a
    // property the engine lacks throws nothing; the setting only does nothing.
    if (gap && receiver.empty() && !fallbacks.contains("prototype." + name) &&
        !InTable(TScriptMatch::Method, name) && ElementOwners(gap->Owners) &&
        OnElement(tokens, closing, elements, i - 1)) {
      const size_t arguments = called ? Arguments(tokens, closing, i + 1) : 0;
      const bool everyElement = NamedIn(gap->Owners, "Element") || NamedIn(gap->Owners, "HTMLElement");
      const bool form = gap->Call == TGapCall::Any || gap->Call == TGapCall::OnElement ||
                        (gap->Call == TGapCall::Shared && everyElement) ||
                        (gap->Call == TGapCall::NoArguments && called && arguments == 0) ||
                        (gap->Call == TGapCall::OneArgument && called && arguments == 1);
      if (form) {
        memberHit(tokens[i - 2].Text == ")" ? "." + name + (called ? "()" : "")
                                            : tokens[i - 2].Text + "." + name);
        continue;
      }
    }
    // scrollTo({ top: 0, behavior: 'smooth' }): the engine's method reads no options object.
    if (member && called && IsPunct(tokens, i + 2, "{") && gaps::JsOptionsCall(name) &&
        !fallbacks.contains(name)) {
      hit("." + name + "({ ... })", kNoOptions, kOptionsFix, i);
      hits.back().Missing = name;
      hits.back().Owners = "Window|Element";
      hits.back().Breaks = false;
      continue;
    }
    // matchMedia(...).addEventListener('change', f): its lists are no event targets, they have addListener().
    const bool onMediaList =
        member && ((IsPunct(tokens, i - 2, ")") && closing[i - 2] < i - 2 && closing[i - 2] > 0 &&
                    IsMediaGetter(tokens, closing[i - 2] - 1)) ||
                   (IsIdentifier(tokens, i - 2) && mediaLists.contains(tokens[i - 2].Text)));
    if (onMediaList && called && (name == "addEventListener" || name == "removeEventListener") &&
        !fallbacks.contains(name)) {
      hit("." + name + "() on a media query list", kMediaListener, "addListener(f) and removeListener(f)", i);
      hits.back().Missing = name;
      hits.back().Owners = "MediaQueryList";
      continue;
    }
    if (member && name == "toggle" && receiver == "DOMTokenList" && called &&
        Arguments(tokens, closing, i + 1) == 2) {
      hit("classList.toggle(name, force)", kToggleForce, "add() or remove() as the condition says", i);
      continue;
    }
    if (!called) gap = nullptr;
    const bool listCall = OnElementList(tokens, closing, i) ||
                          (i >= 2 && IsIdentifier(tokens, i - 2) && lists.contains(tokens[i - 2].Text));
    if (gap && gap->Call != TGapCall::Shared && !InTable(TScriptMatch::Method, name) && !listCall &&
        !fallbacks.contains("prototype." + name)) {
      const size_t arguments = Arguments(tokens, closing, i + 1);
      const size_t head = ChainHead(tokens, closing, i - 1);
      // A call on a library's own objects ($(...).find()) or a static one (Object.keys()) is another method.
      const bool library = IsWord(tokens, head, "$") || IsWord(tokens, head, "jQuery");
      // Intl.PluralRules() is the Intl object's own, and the data says so.
      const bool onGlobal = head + 2 == i && IsIdentifier(tokens, head) && !tokens[head].Text.empty() &&
                            tokens[head].Text[0] >= 'A' && tokens[head].Text[0] <= 'Z' &&
                            !NamedIn(gap->Owners, tokens[head].Text);
      const bool form = gap->Call == TGapCall::Any ||
                        (gap->Call == TGapCall::NoArguments && arguments == 0) ||
                        (gap->Call == TGapCall::OneArgument && arguments == 1);
      if (form && !library && !onGlobal) {
        hit("." + name + "()", kNoMethod, kDataFix, i);
        hits.back().Missing = name;
        hits.back().Owners = gap->Owners;
      }
    }
  }
  for (const TSyntaxUse& use : FindLaterSyntax(code)) {
    if (!use.Key.empty() && !gaps::JsSyntax(use.Key)) continue;
    const TScriptFeature* row = nullptr;
    for (const auto& feature : ScriptFeatures())
      if (feature.Construct == use.Shown) row = &feature;
    hits.push_back({.Shown = std::string(use.Shown),
                    .Reason = row ? row->Reason : kSyntaxError,
                    .Fix = row ? row->Fix : "the ES5 form of it",
                    .Line = use.Line,
                    .Breaks = true});
  }
  return hits;
}

}  // namespace welcome::check
