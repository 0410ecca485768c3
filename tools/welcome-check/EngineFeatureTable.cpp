#include "EngineFeatureTable.h"

#include <array>

namespace welcome::check {
namespace {

constexpr std::string_view kSyntaxError = "it reads this as a syntax error, so none of this script runs";

constexpr std::array kCss = {
    TCssFeature{TCssMatch::Value, "display", "grid|inline-grid", "-ms-grid|-ms-inline-grid",
                "it knows grid layout only in the old -ms-grid form, so the element lays out as plain blocks",
                "lay it out with floats, inline-blocks or flexbox (or add display: -ms-grid with "
                "-ms-grid-columns and an -ms-grid-column on each item)"},
    TCssFeature{TCssMatch::Property,
                "grid|grid-template|grid-template-columns|grid-template-rows|grid-template-areas|grid-area|"
                "grid-column|grid-row|grid-column-start|grid-column-end|grid-row-start|grid-row-end|"
                "grid-auto-flow|grid-auto-columns|grid-auto-rows",
                "", "-ms-grid", "it knows only the old -ms-grid properties, so this one is ignored",
                "floats, inline-blocks or flexbox (or the -ms-grid property beside it)"},
    TCssFeature{TCssMatch::Property, "gap|row-gap|grid-gap|grid-row-gap|grid-column-gap", "", "",
                "it has no gaps in flex or grid layouts, so the items touch",
                "margins on the items, such as .row > * + * { margin-left: 20px; }"},
    TCssFeature{TCssMatch::Property, "column-gap", "", "columns|column-count|column-width",
                "it has column gaps only in multi-column text, so flex and grid items touch",
                "margins on the items"},
    TCssFeature{TCssMatch::Function, "var", "", "",
                "it has no custom properties, so the whole declaration is dropped",
                "write the value itself (in a declaration before this one, if other engines should keep it)"},
    TCssFeature{TCssMatch::Value, "position", "sticky|-webkit-sticky", "",
                "it shows the element as position: static, so it scrolls away",
                "position: fixed, or a layout that needs nothing to stick"},
    // Text filled with its background: found with the rule's colour (CssFeatureScan.cpp).
    TCssFeature{TCssMatch::Value, "background-clip|-webkit-background-clip", "text", "",
                "it does not clip the background to the text, so the text shows in its own colour",
                "nothing, where that colour reads well on the background"},
    TCssFeature{TCssMatch::Property, "object-fit|object-position", "", "",
                "it ignores it, so the image is stretched to fill its box",
                "give the image its box's proportions, or show it as a background with background-size"},
    TCssFeature{TCssMatch::Property, "place-items|place-content|place-self", "", "",
                "it has no place-* shorthands, so nothing is aligned",
                "align-items and justify-content (or align-self) on a flex layout"},
    TCssFeature{TCssMatch::Function, "min|max|clamp", "", "",
                "it has no min(), max() or clamp(), so the whole declaration is dropped",
                "a fixed value or calc()"},
    TCssFeature{TCssMatch::HexAlpha, "", "", "",
                "it reads only #rgb and #rrggbb colours, so the whole declaration is dropped", "rgba()"},
    TCssFeature{TCssMatch::SpacedColour, "rgb|rgba|hsl|hsla", "", "",
                "it reads colour functions only with commas, so the whole declaration is dropped",
                "rgba(r, g, b, a)"},
    TCssFeature{TCssMatch::Function,
                "blur|brightness|contrast|drop-shadow|grayscale|hue-rotate|invert|saturate|sepia", "", "",
                "it has no filter functions for page elements, so the effect is missing",
                "draw the effect into the picture (an SVG filter, or a prepared image)"},
    TCssFeature{TCssMatch::Property, "user-select", "", "-ms-user-select", "it knows only -ms-user-select",
                "add -ms-user-select beside it"},
    TCssFeature{TCssMatch::Value, "display", "flow-root|contents", "",
                "it knows neither, so the element keeps its usual display",
                "overflow: hidden to hold floats in; an element structure without the wrapper for contents"},
    TCssFeature{TCssMatch::PseudoClass, "focus-visible|focus-within|is|where|has|any-link|placeholder-shown",
                "", "", "it drops the whole rule, every selector of it, for a selector it does not know",
                ":focus or :hover, or a rule of its own for this selector"},
    TCssFeature{TCssMatch::PseudoClass, "placeholder", "", "",
                "it drops the whole rule, every selector of it, for a selector it does not know",
                ":-ms-input-placeholder in a rule of its own"},
    TCssFeature{TCssMatch::Property, "inset|inset-block|inset-inline", "", "",
                "it has no inset shorthand, so the box is not placed", "top, right, bottom and left"},
    TCssFeature{TCssMatch::Property, "aspect-ratio", "", "",
                "it ignores it, so the box keeps its content's height",
                "a fixed height, or a percentage padding-top"},
    TCssFeature{TCssMatch::Property, "backdrop-filter|mix-blend-mode", "", "",
                "it ignores it, so the effect is missing", "draw the effect into the picture"},
    TCssFeature{TCssMatch::Property, "outline-offset", "", "",
                "it ignores it, so the outline hugs the element's border",
                "leave the outline where the engine draws it, or give the element padding"},
    TCssFeature{TCssMatch::FocusValue, "outline|outline-style|outline-width", "none|0",
                "border|box-shadow|background", "keyboard users no longer see which link has the focus",
                "put a visible outline back on :focus, such as a:focus { outline: 2px solid #e07b00; }"},
    TCssFeature{TCssMatch::Unit, "vmax", "", "", "it has no vmax unit, so the whole declaration is dropped",
                "vw, vh or a fixed size"},
    // Pictures for sharp screens: the engine picks no picture by the display's density.
    TCssFeature{
        TCssMatch::Function, "image-set|-webkit-image-set", "", "",
        "it has no image-set(), so the whole declaration is dropped and no picture shows",
        "one url() in a declaration before it, drawn at twice the size it is shown and scaled down with "
        "background-size"},
};

constexpr std::array kScript = {
    TScriptFeature{TScriptMatch::Arrow, "", "=>", kSyntaxError, "function (x) { return ...; }"},
    TScriptFeature{TScriptMatch::Template, "", "`...` (template literal)", kSyntaxError,
                   "join strings with +"},
    TScriptFeature{TScriptMatch::Class, "", "class", kSyntaxError,
                   "a constructor function and its prototype"},
    TScriptFeature{TScriptMatch::Spread, "", "...", kSyntaxError,
                   "f.apply(null, list), list.concat(other) or the arguments object"},
    TScriptFeature{TScriptMatch::DefaultParameter, "", "default parameter", kSyntaxError,
                   "if (a === undefined) a = 1; at the top of the function"},
    TScriptFeature{TScriptMatch::Async, "", "async/await", kSyntaxError, "callbacks"},
    TScriptFeature{
        TScriptMatch::LetInLoop, "", "let or const in a for loop",
        "it gives the whole loop one binding, so functions made in the loop all see its last value",
        "var, and a function per round where a closure must keep the value"},
    TScriptFeature{TScriptMatch::ForOf, "", "for (... of ...)", kSyntaxError, "a loop over the indexes"},
    TScriptFeature{TScriptMatch::Destructuring, "", "destructuring", kSyntaxError,
                   "one assignment per value: var a = o.a;"},
    TScriptFeature{TScriptMatch::OptionalChaining, "", "?.", kSyntaxError, "a && a.b"},
    TScriptFeature{TScriptMatch::Nullish, "", "??", kSyntaxError, "a != null ? a : b"},
    TScriptFeature{TScriptMatch::Exponent, "", "**", kSyntaxError, "Math.pow(a, b)"},
    TScriptFeature{TScriptMatch::Generator, "", "function*", kSyntaxError,
                   "a plain function that keeps its place in a variable"},
    TScriptFeature{TScriptMatch::Global, "fetch", "fetch()", "it has no fetch(), so the call throws",
                   "XMLHttpRequest"},
    TScriptFeature{TScriptMatch::Global, "Promise", "", "it has no Promise, so the code that uses it throws",
                   "callbacks, or a Promise fallback that the page defines after testing typeof Promise"},
    TScriptFeature{TScriptMatch::Global, "Symbol|Proxy|Reflect", "",
                   "it has no such object, so the code throws", "plain objects and functions"},
    TScriptFeature{TScriptMatch::Method, "includes", ".includes()",
                   "neither its arrays nor its strings have includes(), so the call throws",
                   "indexOf(x) !== -1"},
    TScriptFeature{TScriptMatch::Method, "startsWith|endsWith|padStart|padEnd", "",
                   "its strings have no such method, so the call throws", "indexOf(), slice() or a loop"},
    TScriptFeature{TScriptMatch::StaticMethod,
                   "Object.assign|Object.entries|Object.values|Object.fromEntries|Array.from|Array.of|"
                   "Number.isNaN|Number.isInteger",
                   "", "it has no such function, so the call throws", "a loop over the object or the list"},
    TScriptFeature{TScriptMatch::ListMethod, "forEach|entries|keys|values", "",
                   "its element lists (NodeList, HTMLCollection) have no such method, so the call throws",
                   "a for loop over the indexes: for (var i = 0; i < list.length; i++)"},
};

}  // namespace

std::span<const TCssFeature> CssFeatures() { return kCss; }
std::span<const TScriptFeature> ScriptFeatures() { return kScript; }

bool NamedIn(std::string_view names, std::string_view name) {
  while (!names.empty()) {
    const auto bar = names.find('|');
    if (names.substr(0, bar) == name) return true;
    if (bar == std::string_view::npos) break;
    names.remove_prefix(bar + 1);
  }
  return false;
}

}  // namespace welcome::check
