// Where the browser data is wrong about IE11, or speaks in words that a style sheet does not use. Each entry
// says why it is here; the checker's tests hold the IE11-safe pages that keep these honest.
"use strict";

module.exports = {
  // Values that IE11 runs although the data records them as unsupported: values of CSS 2.1, backgrounds
  // level 3, flexbox and multi-column text, entered for every browser at once with IE's entry left at
  // "no". "*: value" stands for every property that has the value.
  supportedValues: [
    "*: center", "*: left", "*: right", "*: top", "*: bottom", "*: auto", "*: none", "*: normal",
    "*: baseline", "*: border-box", "*: content-box", "*: padding-box", "*: small-caps", "*: sub", "*: super",
    "align-content: stretch", "align-content: space-around", "align-content: space-between",
    "align-items: stretch", "justify-content: space-around", "justify-content: space-between",
    "break-after: always", "break-after: avoid", "break-after: avoid-column", "break-after: avoid-page",
    "break-after: column", "break-after: page", "break-before: always", "break-before: avoid",
    "break-before: avoid-column", "break-before: avoid-page", "break-before: column", "break-before: page",
    "break-inside: avoid", "break-inside: avoid-column", "break-inside: avoid-page",
    "text-justify: inter-word",  // IE's own text-justify, which the standard took over
    "text-underline-position: under",
  ],
  // Properties whose unknown values the engine steps over one by one: a font family it does not know is
  // skipped for the next one in the list, so system-ui before "Segoe UI" is harmless.
  valuesIgnored: ["font-family"],
  // Values IE11 lacks that the data misses: [property, value, IE's own form of it].
  // text-align: start and end came with the first engines of other makers, long before IE11, which has
  // only left, right, center and justify.
  missingValues: [["text-align", "start", ""], ["text-align", "end", ""]],
  // Functions that IE11 runs although the data records them as unsupported.
  supportedFunctions: [
    "hsla",  // IE9 and later read hsla(h, s%, l%, a) with commas; the space-separated form is found apart
    "rect",  // the rect() of clip: rect(...), which IE has always read; the data means the basic shape
  ],
  // Groups of units the data names in words.
  unitGroups: {
    viewport_percentage_units_dynamic: ["dvh", "dvw", "dvi", "dvb", "dvmin", "dvmax"],
    viewport_percentage_units_large: ["lvh", "lvw", "lvi", "lvb", "lvmin", "lvmax"],
    viewport_percentage_units_small: ["svh", "svw", "svi", "svb", "svmin", "svmax"],
    container_query_length_units: ["cqw", "cqh", "cqi", "cqb", "cqmin", "cqmax"],
  },
  // Units that a declaration has only inside a function found on its own (2x in image-set()).
  unitsInsideFunctions: ["x"],
  // Interfaces the data lists that a page does not reach by a global name of that spelling.
  notGlobals: [],
  // Member names that IE11 has on every object a page calls them on.
  supportedMembers: [],
  // Methods IE11 lacks whose names other objects it has share, found by the form of the call: the
  // element's remove() takes no argument where classList.remove(name) and select.remove(index) take one;
  // the element's append(node) one where formData.append(name, value) takes two.
  // The array's fill(value) and the string's normalize(form) take one where the canvas's fill() and the
  // node's normalize() take none.
  sharedCalls: { remove: "no-arguments", append: "one-argument", prepend: "one-argument", matches: "any",
                 repeat: "any", fill: "one-argument", normalize: "one-argument" },
  // Methods whose options object is not their first argument: postMessage({ type: "ready" }, "*") sends
  // the object as the message, which the engine does.
  optionsNotFirst: ["postMessage"],
  // RegExp members that stand for a flag of the literal.
  regexFlagMembers: { sticky: "y", unicode: "u", dotAll: "s", hasIndices: "d", unicodeSets: "v" },
};
