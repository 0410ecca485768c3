#include "ScriptFeatureScan.h"

#include "EngineGaps.h"
#include "ScriptScan.h"
#include "ScriptSyntax.h"

namespace welcome::check {
namespace {

using TKind = TScriptTokenKind;
using TTokens = std::vector<TScriptToken>;

bool IsPunct(const TTokens& tokens, size_t i, std::string_view text) {
  // The bound also covers looking backwards: i - 1 at index 0 wraps to the largest size_t and
  // gives false, so callers may pass i - 1 or i - 2 unchecked.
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
  // The offsets decide: in "=>" they differ by one, in "= >" by two. The second token is read only
  // after IsPunct has shown that it exists.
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

// The names a page tests for before it uses them: the test is the fallback. False for a typeof before
// no name, which says nothing of the page's names at all.
bool AddTestedNames(const TTokens& tokens, size_t i, TScriptFallbacks& fallbacks) {
  // typeof Promise, typeof window.fetch, typeof Object.assign
  if (IsWord(tokens, i, "typeof")) {
    size_t name = i + 1;
    if (IsWord(tokens, name, "window") && IsPunct(tokens, name + 1, ".")) name += 2;
    if (!IsIdentifier(tokens, name)) return false;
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
  return true;
}

// Names the page gives its own things: they are no longer the engine's.
void AddOwnNames(const TTokens& tokens, size_t i, TScriptFallbacks& fallbacks) {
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
}

// Members the page defines itself: String.prototype.includes = ..., Object.assign = ..., window.fetch = ...
// (history.scrollRestoration = 'manual' sets a setting: a plain value defines nothing)
void AddDefinedMembers(const TTokens& tokens, size_t i, TScriptFallbacks& fallbacks) {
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

// What a page does with one name after a dot: whether the engine lacks that member, the object the
// receiver's name says it is, and whether it is called or set.
struct TMemberUse {
  size_t At = 0;
  const TGapMember* Gap = nullptr;
  std::string_view Receiver{};
  bool Called = false;
  bool Sets = false;
};

// The uses of one script that the table's rows leave to the browser data, token by token.
class TScriptFeatureWalk {
 public:
  TScriptFeatureWalk(std::string_view code, const TScriptFallbacks& fallbacks)
      : FTokens(TokenizeScript(code)),
        FClosing(ClosingBrackets(FTokens)),
        FFallbacks(fallbacks),
        FLists(AssignedFrom(FTokens, FClosing, IsListGetter)),
        FMediaLists(AssignedFrom(FTokens, FClosing, IsMediaGetter)),
        FElements(AssignedFrom(FTokens, FClosing, IsElementGetter)) {}

  std::vector<TEngineHit> Run() {
    for (size_t i = 0; i < FTokens.size(); ++i) {
      TableRows(i);
      if (FTokens[i].Kind == TKind::Identifier) Name(i);
    }
    return std::move(FHits);
  }

 private:
  void Hit(std::string shown, std::string_view reason, std::string_view fix, size_t at) {
    FHits.push_back(
        {.Shown = std::move(shown), .Reason = reason, .Fix = fix, .Line = FTokens[at].Line, .Breaks = true});
  }

  void TableRows(size_t i) {
    for (const auto& feature : ScriptFeatures()) {
      std::string shown(feature.Construct);
      if (!Matches(feature, FTokens, FClosing, i, FFallbacks, shown)) continue;
      Hit(std::move(shown), feature.Reason, feature.Fix, i);
      MissingOf(feature.Match, FTokens, i, FHits.back());
    }
  }

  void Name(size_t i) {
    const std::string& name = FTokens[i].Text;
    ListMethodOfVariable(i);
    if (FFallbacks.contains(name)) return;
    if (i == 0 || !IsPunct(FTokens, i - 1, ".")) {
      GlobalName(i);
      return;
    }
    // window.visualViewport, window.scrollY: the window's members the engine lacks.
    if (IsWord(FTokens, i - 2, "window") && !AfterDot(FTokens, i - 2) && gaps::JsGlobal(name) &&
        !InTable(TScriptMatch::Global, name) && !IsPunct(FTokens, i + 1, "=")) {
      Hit("window." + name, IsPunct(FTokens, i + 1, "(") ? kNoMethod : kNoProperty, kDataFix, i);
      FHits.back().Missing = name;
      FHits.back().Owners = "Window";
      return;
    }
    Member({.At = i,
            .Gap = gaps::JsMember(name),
            .Receiver = ReceiverObject(FTokens, i - 1),
            .Called = IsPunct(FTokens, i + 1, "("),
            .Sets = IsPunct(FTokens, i + 1, "=") && !IsPunct(FTokens, i + 2, "=")});
  }

  // An element list kept in a variable, then looped with its own methods.
  void ListMethodOfVariable(size_t i) {
    if (FLists.contains(FTokens[i].Text) && IsPunct(FTokens, i + 1, ".") && !AfterDot(FTokens, i) &&
        (IsWord(FTokens, i + 2, "forEach") || IsWord(FTokens, i + 2, "entries") ||
         IsWord(FTokens, i + 2, "keys") || IsWord(FTokens, i + 2, "values")) &&
        IsPunct(FTokens, i + 3, "(") && !FFallbacks.contains("prototype." + FTokens[i + 2].Text)) {
      Hit("." + FTokens[i + 2].Text + "() on an element list",
          "its element lists (NodeList, HTMLCollection) have no such method, so the call throws",
          "a for loop over the indexes: for (var i = 0; i < list.length; i++)", i + 2);
      FHits.back().Missing = FTokens[i + 2].Text;
      FHits.back().Owners = "NodeList";
    }
  }

  // A name with no dot before it: a global, a constructor, or an object with a static method.
  void GlobalName(size_t i) {
    const std::string& name = FTokens[i].Text;
    // A global of a lower-case name is the window's member, and a page's own variable of that name is
    // common: only its calls and its members count.
    const bool lowerCase = name[0] >= 'a' && name[0] <= 'z';
    if (!IsPunct(FTokens, i + 1, ":") && !IsWord(FTokens, i - 1, "typeof") && gaps::JsGlobal(name) &&
        !InTable(TScriptMatch::Global, name) &&
        (!lowerCase || IsPunct(FTokens, i + 1, "(") || IsPunct(FTokens, i + 1, ".") ||
         IsWord(FTokens, i - 2, "window"))) {
      Hit(name, kThrows, kDataFix, i);
      FHits.back().Missing = name;
    }
    if (IsWord(FTokens, i - 1, "new") && IsPunct(FTokens, i + 1, "(") && gaps::JsConstructor(name)) {
      Hit("new " + name + "()", kNoConstructor, name.ends_with("Event") ? kEventFix : kDataFix, i);
      FHits.back().Missing = name;
    }
    if (IsPunct(FTokens, i + 1, ".") && IsIdentifier(FTokens, i + 2)) {
      const std::string qualified = name + "." + FTokens[i + 2].Text;
      if (gaps::JsStatic(qualified) && !FFallbacks.contains(qualified) &&
          !InTable(TScriptMatch::StaticMethod, qualified)) {
        Hit(qualified, kNoMethod, kDataFix, i);
        FHits.back().Missing = qualified;
        FHits.back().Owners = name;
      }
    }
  }

  // The first rule that knows the member decides.
  void Member(const TMemberUse& use) {
    if (OnNamedObject(use) || OnElementGot(use) || WithOptions(use) || OnMediaList(use) || ToggleForce(use))
      return;
    if (use.Called) MethodCall(use);
  }

  // A member the engine lacks: calling it throws, reading it gives nothing, setting it does nothing.
  void MemberHit(const TMemberUse& use, std::string shown) {
    Hit(std::move(shown), use.Called ? kNoMethod : use.Sets ? kSetsNothing : kNoProperty, kDataFix, use.At);
    FHits.back().Missing = FTokens[use.At].Text;
    FHits.back().Owners = use.Gap->Owners;
    FHits.back().Breaks = !use.Sets;
  }

  // The object the receiver's name gives lacks it: classList.replace(), navigator.clipboard.
  bool OnNamedObject(const TMemberUse& use) {
    const std::string& name = FTokens[use.At].Text;
    if (!use.Gap || use.Receiver.empty() || !NamedIn(use.Gap->Owners, use.Receiver) ||
        FFallbacks.contains("prototype." + name) || (!use.Called && use.Gap->Call == TGapCall::Shared))
      return false;
    MemberHit(use, std::string(use.Receiver == "DOMTokenList" ? "classList" : FTokens[use.At - 2].Text) +
                       "." + name + (use.Called ? "()" : ""));
    return true;
  }

  // On an element the page got from the document, every name the elements lack counts, read, set or
  // called, as long as the call has the form that no other object's method of that name has. Setting a
  // property the engine lacks throws nothing; the setting only does nothing.
  bool OnElementGot(const TMemberUse& use) {
    const size_t i = use.At;
    const std::string& name = FTokens[i].Text;
    const TGapMember* gap = use.Gap;
    if (!gap || !use.Receiver.empty() || FFallbacks.contains("prototype." + name) ||
        InTable(TScriptMatch::Method, name) || !ElementOwners(gap->Owners) ||
        !OnElement(FTokens, FClosing, FElements, i - 1))
      return false;
    const size_t arguments = use.Called ? Arguments(FTokens, FClosing, i + 1) : 0;
    const bool everyElement = NamedIn(gap->Owners, "Element") || NamedIn(gap->Owners, "HTMLElement");
    const bool form = gap->Call == TGapCall::Any || gap->Call == TGapCall::OnElement ||
                      (gap->Call == TGapCall::Shared && everyElement) ||
                      (gap->Call == TGapCall::NoArguments && use.Called && arguments == 0) ||
                      (gap->Call == TGapCall::OneArgument && use.Called && arguments == 1);
    if (!form) return false;
    MemberHit(use, FTokens[i - 2].Text == ")" ? "." + name + (use.Called ? "()" : "")
                                              : FTokens[i - 2].Text + "." + name);
    return true;
  }

  // scrollTo({ top: 0, behavior: 'smooth' }): the engine's method reads no options object.
  bool WithOptions(const TMemberUse& use) {
    const std::string& name = FTokens[use.At].Text;
    if (!use.Called || !IsPunct(FTokens, use.At + 2, "{") || !gaps::JsOptionsCall(name) ||
        FFallbacks.contains(name))
      return false;
    Hit("." + name + "({ ... })", kNoOptions, kOptionsFix, use.At);
    FHits.back().Missing = name;
    FHits.back().Owners = "Window|Element";
    FHits.back().Breaks = false;
    return true;
  }

  // matchMedia(...).addEventListener('change', f): its lists are no event targets, they have addListener().
  bool OnMediaList(const TMemberUse& use) {
    const size_t i = use.At;
    const std::string& name = FTokens[i].Text;
    const bool onMediaList = (IsPunct(FTokens, i - 2, ")") && FClosing[i - 2] < i - 2 &&
                              FClosing[i - 2] > 0 && IsMediaGetter(FTokens, FClosing[i - 2] - 1)) ||
                             (IsIdentifier(FTokens, i - 2) && FMediaLists.contains(FTokens[i - 2].Text));
    if (!onMediaList || !use.Called || (name != "addEventListener" && name != "removeEventListener") ||
        FFallbacks.contains(name))
      return false;
    Hit("." + name + "() on a media query list", kMediaListener, "addListener(f) and removeListener(f)", i);
    FHits.back().Missing = name;
    FHits.back().Owners = "MediaQueryList";
    return true;
  }

  bool ToggleForce(const TMemberUse& use) {
    if (FTokens[use.At].Text != "toggle" || use.Receiver != "DOMTokenList" || !use.Called ||
        Arguments(FTokens, FClosing, use.At + 1) != 2)
      return false;
    Hit("classList.toggle(name, force)", kToggleForce, "add() or remove() as the condition says", use.At);
    return true;
  }

  // A method the engine lacks, called on whatever object has it elsewhere.
  void MethodCall(const TMemberUse& use) {
    const size_t i = use.At;
    const std::string& name = FTokens[i].Text;
    const TGapMember* gap = use.Gap;
    const bool listCall = OnElementList(FTokens, FClosing, i) ||
                          (i >= 2 && IsIdentifier(FTokens, i - 2) && FLists.contains(FTokens[i - 2].Text));
    if (!gap || gap->Call == TGapCall::Shared || InTable(TScriptMatch::Method, name) || listCall ||
        FFallbacks.contains("prototype." + name))
      return;
    const size_t arguments = Arguments(FTokens, FClosing, i + 1);
    const size_t head = ChainHead(FTokens, FClosing, i - 1);
    // A call on a library's own objects ($(...).find()) or a static one (Object.keys()) is another method.
    const bool library = IsWord(FTokens, head, "$") || IsWord(FTokens, head, "jQuery");
    // Intl.PluralRules() is the Intl object's own, and the data says so.
    const bool onGlobal = head + 2 == i && IsIdentifier(FTokens, head) && !FTokens[head].Text.empty() &&
                          FTokens[head].Text[0] >= 'A' && FTokens[head].Text[0] <= 'Z' &&
                          !NamedIn(gap->Owners, FTokens[head].Text);
    const bool form = gap->Call == TGapCall::Any || (gap->Call == TGapCall::NoArguments && arguments == 0) ||
                      (gap->Call == TGapCall::OneArgument && arguments == 1);
    if (form && !library && !onGlobal) {
      Hit("." + name + "()", kNoMethod, kDataFix, i);
      FHits.back().Missing = name;
      FHits.back().Owners = gap->Owners;
    }
  }

  const TTokens FTokens;
  const std::vector<size_t> FClosing;
  const TScriptFallbacks& FFallbacks;
  const std::set<std::string> FLists;       // names assigned an element list
  const std::set<std::string> FMediaLists;  // names assigned a media query list
  const std::set<std::string> FElements;    // names assigned an element
  std::vector<TEngineHit> FHits;
};

// Syntax the engine cannot parse stops the whole script.
void AddLaterSyntax(std::string_view code, std::vector<TEngineHit>& hits) {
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
}

}  // namespace

void FindScriptFallbacks(std::string_view code, TScriptFallbacks& fallbacks) {
  const TTokens tokens = TokenizeScript(code);
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (!AddTestedNames(tokens, i, fallbacks)) continue;
    AddOwnNames(tokens, i, fallbacks);
    AddDefinedMembers(tokens, i, fallbacks);
  }
}

std::vector<TEngineHit> ScanScriptFeatures(std::string_view code, const TScriptFallbacks& fallbacks) {
  std::vector<TEngineHit> hits = TScriptFeatureWalk(code, fallbacks).Run();
  AddLaterSyntax(code, hits);
  return hits;
}

}  // namespace welcome::check
