/*
 * Answers whether the IE11 engine lacks a CSS or script name by searching tables that
 * EngineGaps.inc compiles in. Yes-or-no questions go through Listed or, for a value of a property,
 * FindValue; script members and prefixed properties have searches of their own. Names must match
 * exactly, letter case included, and no state is kept between calls.
 */
#include "EngineGaps.h"

#include <algorithm>
#include <string>

namespace welcome::check {
namespace {

struct TGapPair {
  std::string_view Name;
  std::string_view Prefixed;
};

// Stands ahead of the include because the generated value rows are of this type. The rows must be
// ordered by Property, then by Value, for FindValue to work.
struct TGapValue {
  std::string_view Property;
  std::string_view Value;
  std::string_view Alternative;
};

}  // namespace

// The generated lists are sorted, so that a look-up is a binary search.
#include "EngineGaps.inc"

namespace {

// Taking the array by reference keeps its size N. The list must be in string_view's own order, or
// a name that is there can be missed.
template <size_t N>
bool Listed(const std::string_view (&list)[N], std::string_view name) {
  return std::binary_search(std::begin(list), std::end(list), name);
}

// The search stops at the first row not below the pair, so for "display" and "grid" it may stop at
// a later pair or at the end. Hence the end test, then both comparisons.
const TGapValue* FindValue(std::string_view property, std::string_view value) {
  const auto* found = std::lower_bound(std::begin(kGapCssValues), std::end(kGapCssValues),
                                       std::pair{property, value}, [](const TGapValue& row, const auto& key) {
                                         return std::pair{row.Property, row.Value} < key;
                                       });
  return found != std::end(kGapCssValues) && found->Property == property && found->Value == value ? found
                                                                                                  : nullptr;
}

}  // namespace

namespace gaps {

std::string_view DataVersion() { return kGapDataVersion; }

bool CssProperty(std::string_view name) { return Listed(kGapCssProperties, name); }

std::string_view CssPrefixedProperty(std::string_view name) {
  // A plain scan, which needs no sorted rows; the first match wins.
  for (const auto& pair : kGapCssPrefixed)
    if (pair.Name == name) return pair.Prefixed;
  return {};
}

bool CssValue(std::string_view property, std::string_view value) {
  return FindValue(property, value) != nullptr;
}

// Empty both for a value not listed and for one listed without an alternative; CssValue tells
// these apart.
std::string_view CssValueAlternative(std::string_view property, std::string_view value) {
  const TGapValue* found = FindValue(property, value);
  return found ? found->Alternative : std::string_view();
}

bool CssAtRule(std::string_view name) { return Listed(kGapCssAtRules, name); }
bool CssMediaFeature(std::string_view name) { return Listed(kGapCssMediaFeatures, name); }
bool CssSelector(std::string_view name) { return Listed(kGapCssSelectors, name); }
bool CssFunction(std::string_view name) { return Listed(kGapCssFunctions, name); }
bool CssUnit(std::string_view unit) { return Listed(kGapCssUnits, unit); }
bool CssKeyword(std::string_view name) { return Listed(kGapCssKeywords, name); }
bool CssPercentProperty(std::string_view name) { return Listed(kGapCssPercentProperties, name); }

bool JsGlobal(std::string_view name) { return Listed(kGapJsGlobals, name); }
bool JsConstructor(std::string_view name) { return Listed(kGapJsConstructors, name); }
bool JsStatic(std::string_view name) { return Listed(kGapJsStatics, name); }

// The result points into the table, so the caller must not free it.
const TGapMember* JsMember(std::string_view name) {
  const auto* found =
      std::lower_bound(std::begin(kGapJsMembers), std::end(kGapJsMembers), name,
                       [](const TGapMember& row, std::string_view key) { return row.Name < key; });
  return found != std::end(kGapJsMembers) && found->Name == name ? found : nullptr;
}

bool JsSyntax(std::string_view key) { return Listed(kGapJsSyntax, key); }

// The length of 1 is needed because a lone char has no terminator.
bool JsRegexFlag(char flag) { return Listed(kGapJsRegexFlags, std::string_view(&flag, 1)); }

bool JsOptionsCall(std::string_view name) { return Listed(kGapJsOptionCalls, name); }

// These spans view the tables themselves, without a copy.
std::span<const std::string_view> CssPropertyList() { return kGapCssProperties; }
std::span<const std::string_view> JsGlobalList() { return kGapJsGlobals; }
std::span<const std::string_view> JsConstructorList() { return kGapJsConstructors; }
std::span<const std::string_view> JsStaticList() { return kGapJsStatics; }
std::span<const TGapMember> JsMemberList() { return kGapJsMembers; }

}  // namespace gaps
}  // namespace welcome::check
