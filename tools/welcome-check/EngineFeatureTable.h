#pragma once

// What the Windows launcher's view cannot run: its browser control brings the IE11 engine at best. One
// row per feature, with the reason it is there and the fix an author can apply; the scans find them.

#include <span>
#include <string>
#include <string_view>

namespace welcome::check {

// How a style sheet feature is found.
enum class TCssMatch {
  Property,      // a declaration of one of Names
  Value,         // a declaration of one of Names with one of Values
  Function,      // one of the functions Names in a value
  PseudoClass,   // one of Names after ":" or "::" in a selector
  HexAlpha,      // a colour of 4 or 8 hex digits
  SpacedColour,  // one of the colour functions Names without commas
  Unit,          // a length in one of the units Names
  FocusValue,    // a declaration of one of Names with one of Values ("0" for a zero) in a rule for :focus
};

struct TCssFeature {
  TCssMatch Match;
  std::string_view Names;   // '|' between names; lower case
  std::string_view Values;  // Value only
  // Declarations in the same rule whose property or value starts with one of these give the engine a
  // form of its own, so the feature is no problem there.
  std::string_view Unless;
  std::string_view Reason;
  std::string_view Fix;
};

// How a script feature is found.
enum class TScriptMatch {
  Arrow,
  Template,
  Class,
  Spread,
  DefaultParameter,
  Async,
  LetInLoop,
  ForOf,
  Destructuring,
  OptionalChaining,
  Nullish,
  Exponent,
  Generator,
  Global,        // one of the global names Names; a page that tests it with typeof brings its own
  Method,        // a call of a method named one of Names
  StaticMethod,  // a call of one of Names ("Object.assign")
  ListMethod,    // a call of a method named one of Names on what the DOM's list getters give
};

struct TScriptFeature {
  TScriptMatch Match;
  std::string_view Names;      // '|' between names
  std::string_view Construct;  // how the report shows it; empty for the name found
  std::string_view Reason;
  std::string_view Fix;
};

// One use of a feature the engine lacks.
struct TEngineHit {
  std::string Shown{};  // the construct as the report names it
  std::string_view Reason{};
  std::string_view Fix{};
  int Line = 1;  // within the scanned code
  // A use that every engine runs but that fails the page's users, such as a focus ring taken away.
  bool Harmful = false;
  // The failure stops a script or hides content, rather than changing looks.
  bool Breaks = false;
  // The bytes of the whole construct the engine drops (a declaration, a rule, an at-rule with its block),
  // from Begin up to End, within the scanned code; empty for script uses.
  size_t Begin = 0;
  size_t End = 0;
  // For a script use of an object or member the engine lacks: its name as the page uses it ("fetch",
  // "Object.assign", "closest") and the objects that lack it, so that a page can be given it.
  std::string Missing{};
  std::string_view Owners{};
};

std::span<const TCssFeature> CssFeatures();
std::span<const TScriptFeature> ScriptFeatures();

// Whether name is one of the '|'-separated names.
bool NamedIn(std::string_view names, std::string_view name);

}  // namespace welcome::check
