#pragma once

// What the IE11 engine lacks by name, as the browser compatibility data records it: the lists in
// EngineGaps.inc, which engine-data/generate-engine-gaps.js writes from the data pinned in
// engine-data/package-lock.json. The hand-written rows of EngineFeatureTable say more about the features
// authors meet most; these lists catch the rest.

#include <span>
#include <string_view>

namespace welcome::check {

// How the engine's lack of a script member shows in a call of that name.
enum class TGapCall {
  Any,          // every call of the name
  NoArguments,  // a call without arguments (other objects' methods of that name take some)
  OneArgument,  // a call with one argument
  Shared,       // none: objects that the engine has carry the name too
  OnElement,    // a use on an element the page got from the document (the engine lacks the element)
};

struct TGapMember {
  std::string_view Name;
  TGapCall Call;
  std::string_view Owners;  // '|' between the objects that lack it
};

namespace gaps {

std::string_view DataVersion();

bool CssProperty(std::string_view name);
// The engine's prefixed form of a property it lacks ("-ms-user-select"); empty when it has none.
std::string_view CssPrefixedProperty(std::string_view name);
bool CssValue(std::string_view property, std::string_view value);
// The engine's own form of a value it lacks ("-ms-grid" for display: grid); may be empty.
std::string_view CssValueAlternative(std::string_view property, std::string_view value);
bool CssAtRule(std::string_view name);
bool CssMediaFeature(std::string_view name);
bool CssSelector(std::string_view name);
bool CssFunction(std::string_view name);
bool CssUnit(std::string_view unit);             // lower case
bool CssKeyword(std::string_view name);          // a value no property has there ("initial")
bool CssPercentProperty(std::string_view name);  // a property the engine reads no percentage for

bool JsGlobal(std::string_view name);
bool JsConstructor(std::string_view name);  // "new Name(...)" throws where the name itself exists
bool JsStatic(std::string_view name);       // "Object.assign"
const TGapMember* JsMember(std::string_view name);
bool JsSyntax(std::string_view key);  // a key of the data, "javascript.operators.optional_chaining"
bool JsRegexFlag(char flag);
// A method the engine has that does not read an options object as its argument: scrollTo({ top: 0 }).
bool JsOptionsCall(std::string_view name);

// The whole lists, for the tests that hold them against the data and the samples.
std::span<const std::string_view> CssPropertyList();
std::span<const std::string_view> JsGlobalList();
// The script lists whole, for the preview that takes them away from a page.
std::span<const std::string_view> JsConstructorList();
std::span<const std::string_view> JsStaticList();
std::span<const TGapMember> JsMemberList();

}  // namespace gaps
}  // namespace welcome::check
