#!/usr/bin/env node
// Writes EngineGaps.inc, the lists of what the IE11 engine lacks that welcome-check reads, from the browser
// compatibility data pinned in package-lock.json. Run after `npm ci` in this folder:
//   node generate-engine-gaps.js > ../EngineGaps.inc
// The output depends on the data alone (no date, no order of the machine), so the same data gives the same
// file, byte for byte.
"use strict";

const data = require("@mdn/browser-compat-data");
const corrections = require("./corrections.js");

// IE11 came out on this day: a value that no other engine had before it is one IE11 cannot know either.
const kIe11Released = "2013-10-17";

// "yes": IE runs the feature under its own name; "no": it does not; null: the data does not know.
function IeSupport(node) {
  const compat = node && node.__compat;
  if (!compat) return null;
  let statements = compat.support.ie;
  if (statements === undefined) return null;
  if (!Array.isArray(statements)) statements = [statements];
  let known = false;
  for (const s of statements) {
    if (s.version_added === null || s.version_added === undefined) continue;
    known = true;
    if (s.version_added === false || s.version_removed) continue;
    if (s.prefix || s.alternative_name || s.flags) continue;
    return "yes";
  }
  return known ? "no" : null;
}

// The prefixed names under which IE runs the feature ("-ms-grid" beside "grid").
function IePrefixes(node) {
  let statements = node.__compat.support.ie;
  if (!Array.isArray(statements)) statements = [statements];
  return statements.filter((s) => s.prefix && s.version_added && !s.version_removed).map((s) => s.prefix);
}

// The day the first of the other engines shipped the feature in full under its own name. (A prefixed or
// renamed form says little: the prefix may be the property's, as in -webkit-animation: ease.)
function FirstShipped(node) {
  let first = null;
  for (const browser of ["chrome", "firefox", "safari"]) {
    let statements = node.__compat.support[browser];
    if (!statements) continue;
    if (!Array.isArray(statements)) statements = [statements];
    for (const s of statements) {
      if (typeof s.version_added !== "string" || s.partial_implementation || s.flags || s.prefix || s.alternative_name) continue;
      const release = data.browsers[browser].releases[s.version_added.replace("≤", "")];
      const day = release && release.release_date;
      if (day && (first === null || day < first)) first = day;
    }
  }
  return first;
}

const SpecAnchors = (node) => [].concat((node.__compat && node.__compat.spec_url) || [])
                                   .map((url) => url.split("#")[1] || "");
const Children = (node) => Object.keys(node).filter((k) => k !== "__compat").sort();
const IsKeyword = (name) => /^-?[a-z][a-z0-9-]*$/.test(name);
const Sorted = (list) => [...new Set(list)].sort();

// --- style sheets
const css = data.css;
const properties = [];
const prefixed = [];
const values = [];
const percentProperties = [];
for (const name of Children(css.properties)) {
  if (!IsKeyword(name) || name.startsWith("-")) continue;
  const node = css.properties[name];
  const support = IeSupport(node);
  if (support === "no") {
    properties.push(name);
    for (const prefix of IePrefixes(node)) prefixed.push([name, prefix + name]);
    continue;
  }
  if (support !== "yes") continue;
  // A property the engine has whose percentages are later (opacity: 50%).
  if (Children(node).some((sub) => /^percentages?$/.test(sub) && IeSupport(node[sub]) === "no"))
    percentProperties.push(name);
  for (const value of Children(node)) {
    const sub = node[value];
    // "first baseline", "last baseline": the data's entry names the pair, the first word is what is new.
    const pair = /^(first|last)_baseline$/.exec(value);
    if (pair && IeSupport(sub) === "no") values.push([name, pair[1], ""]);
    if (!IsKeyword(value) || IeSupport(sub) !== "no") continue;
    // Entries that stand for a syntax rather than a keyword ("<number> syntax") name no keyword.
    const description = sub.__compat.description;
    if (description && !description.includes("<code>" + value + "</code>")) continue;
    if (corrections.valuesIgnored.includes(name)) continue;
    const shipped = FirstShipped(sub);
    if (shipped === null || shipped <= kIe11Released) continue;
    if (corrections.supportedValues.includes(name + ": " + value) ||
        corrections.supportedValues.includes("*: " + value))
      continue;
    values.push([name, value, IePrefixes(sub).map((p) => p + value).join("|")]);
  }
}
for (const [name, value, alternative] of corrections.missingValues) values.push([name, value, alternative]);

const atRules = [];
const mediaFeatures = [];
for (const name of Children(css["at-rules"])) {
  if (IeSupport(css["at-rules"][name]) === "no") atRules.push(name);
}
for (const name of Children(css["at-rules"].media))
  if (IsKeyword(name) && !name.startsWith("-") && IeSupport(css["at-rules"].media[name]) === "no")
    mediaFeatures.push(name);

const selectors = [];
for (const name of Children(css.selectors))
  if (IsKeyword(name) && !name.startsWith("-") && name !== "nesting" && IeSupport(css.selectors[name]) === "no")
    selectors.push(name);

// Functions are the entries whose description names them with their parentheses; units those of the
// length, resolution and angle types, with the words the data uses for groups of units spelled out.
const functions = [];
const units = [];
const keywords = [];
function WalkTypes(node, path) {
  for (const name of Children(node)) {
    const sub = node[name];
    const support = IeSupport(sub);
    const description = (sub.__compat && sub.__compat.description) || "";
    if (support === "no" && description.includes("<code>" + name + "()</code>")) functions.push(name);
    else if (support === "no" && ["length", "resolution", "angle", "time"].includes(path)) {
      if (Object.hasOwn(corrections.unitGroups, name)) units.push(...corrections.unitGroups[name]);
      else if (/^[A-Za-z]+$/.test(name)) units.push(name.toLowerCase());
    } else if (support === "no" && path === "global_keywords") {
      keywords.push(name);
    } else if (support === "no" && path === "overflow") {
      for (const property of ["overflow", "overflow-x", "overflow-y"]) values.push([property, name, ""]);
    }
    if (support !== "no" || path === "") WalkTypes(sub, path === "" ? name : path);
  }
}
WalkTypes(css.types, "");
const ByColumns = (a, b) => (a[0] !== b[0] ? (a[0] < b[0] ? -1 : 1) : a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0);
values.sort(ByColumns);
for (let i = values.length - 1; i > 0; --i)
  if (ByColumns(values[i], values[i - 1]) === 0) values.splice(i, 1);
const cssFunctions = Sorted(functions.filter((f) => !corrections.supportedFunctions.includes(f)));

// --- scripts
const builtins = data.javascript.builtins;
const api = data.api;
const globals = [];
const constructors = [];
const statics = [];
const members = new Map();  // name -> owners IE lacks it on
const ieMembers = new Set();  // names some owner IE supports has
function Member(owner, name, support) {
  if (support === "yes") ieMembers.add(name);
  if (support === "no") members.set(name, (members.get(name) || []).concat(owner));
}
for (const name of Children(builtins)) {
  const node = builtins[name];
  const support = IeSupport(node);
  if (support === "no") {
    globals.push(name);
    continue;
  }
  if (support !== "yes") continue;
  for (const member of Children(node)) {
    const sub = node[member];
    const memberSupport = IeSupport(sub);
    if (member === name) {
      if (memberSupport === "no") constructors.push(name);
      continue;
    }
    if (!/^[A-Za-z_$][\w$]*$/.test(member)) continue;
    // The data keeps an object's own functions and its prototype's together; the standard's section for
    // each tells them apart ("#sec-array.from", "#sec-array.prototype.find").
    const isStatic = SpecAnchors(sub).some((anchor) => anchor === ("sec-" + name + "." + member).toLowerCase());
    if (isStatic) {
      if (memberSupport === "no") statics.push(name + "." + member);
    } else {
      Member(name, member, memberSupport);
    }
  }
}
for (const name of Children(api)) {
  const node = api[name];
  const support = IeSupport(node);
  // The members of an object the engine lacks are not listed: the page meets the object first, and their
  // names (show(), next(), run(), ...) are those of the page's own objects as often as not.
  if (support === "no") {
    if (!corrections.notGlobals.includes(name)) globals.push(name);
    continue;
  }
  if (support !== "yes") continue;
  for (const member of Children(node)) {
    if (!/^[A-Za-z_$][\w$]*$/.test(member) || member.endsWith("_event")) continue;
    const memberSupport = IeSupport(node[member]);
    // The window's members are globals a page calls without "window.".
    if (name === "Window" && memberSupport === "no" && !corrections.notGlobals.includes(member))
      globals.push(member);
    if (member === name) {
      if (memberSupport === "no") constructors.push(name);
    } else if (member !== "worker_support" && member !== "secure_context_required") {
      Member(name, member, memberSupport);
    }
  }
}
// The members of the element interfaces the engine lacks (dialog.showModal(), details.open) are found only
// where the receiver is an element the page got from the document; a name that an element the engine has
// carries too (output.value) is left out.
const IsElementInterface = (name) => /^(Element|Node|HTMLElement|HTML\w*Element)$/.test(name);
const ieElementMembers = new Set();
for (const name of Children(api))
  if (IsElementInterface(name) && IeSupport(api[name]) === "yes")
    for (const member of Children(api[name])) if (IeSupport(api[name][member]) === "yes") ieElementMembers.add(member);
const elementMembers = new Map();
for (const name of Children(api)) {
  if (!/^HTML\w*Element$/.test(name) || IeSupport(api[name]) !== "no") continue;
  for (const member of Children(api[name])) {
    if (!/^[A-Za-z_$][\w$]*$/.test(member) || member === name || member.endsWith("_event")) continue;
    if (member === "worker_support" || member === "secure_context_required" || ieElementMembers.has(member)) continue;
    elementMembers.set(member, (elementMembers.get(member) || []).concat(name));
  }
}
for (const [member, owners] of elementMembers) {
  if (members.has(member)) members.set(member, members.get(member).concat(owners));
  else members.set(member, owners), corrections.sharedCalls[member] = corrections.sharedCalls[member] || "on-element";
}
for (const name of corrections.supportedMembers) members.delete(name);
// A name that some object IE has also carries is found only in the call form that corrections name.
const memberRows = [...members.keys()].sort().map((name) => [
  name, (Object.hasOwn(corrections.sharedCalls, name) && corrections.sharedCalls[name]) || (ieMembers.has(name) ? "shared" : "any"), Sorted(members.get(name)).join("|")]);

const syntax = [];
for (const group of ["grammar", "operators", "statements", "functions", "classes", "regular_expressions"]) {
  const WalkSyntax = (node, path) => {
    for (const name of Children(node)) {
      const key = path + "." + name;
      const support = IeSupport(node[name]);
      if (support === "no") syntax.push(key);
      WalkSyntax(node[name], key);
    }
  };
  WalkSyntax(data.javascript[group], "javascript." + group);
}
// Regular expression flags IE lacks, from the RegExp object's members (sticky, unicode, dotAll, hasIndices).
// Methods the engine has that take an options object only in later engines (scrollTo({ top: 0 })): the
// engine reads the object as a number or a flag, so the call does not do what it says.
const optionCalls = [];
for (const owner of ["Window", "Element"])
  for (const member of Children(api[owner]))
    if (IeSupport(api[owner][member]) === "yes" && !corrections.optionsNotFirst.includes(member) &&
        Children(api[owner][member]).some((sub) => /^options(_\w+)?_parameter$/.test(sub) &&
                                                      IeSupport(api[owner][member][sub]) === "no"))
      optionCalls.push(member);
const regexFlags = [];
for (const [member, flag] of Object.entries(corrections.regexFlagMembers))
  if (IeSupport(builtins.RegExp[member]) === "no") regexFlags.push(flag);

// --- the file
const out = [];
const Quote = (s) => JSON.stringify(s);
out.push("// Generated by tools/welcome-check/engine-data/generate-engine-gaps.js from @mdn/browser-compat-data " +
         data.__meta.version + ": do not edit.");
out.push("// clang-format off");
out.push("inline constexpr std::string_view kGapDataVersion = " + Quote(data.__meta.version) + ";");
const List = (name, list) => {
  out.push("inline constexpr std::string_view " + name + "[] = {");
  for (const item of list) out.push("    " + Quote(item) + ",");
  out.push("};");
};
const Rows = (name, type, rows) => {
  out.push("inline constexpr " + type + " " + name + "[] = {");
  for (const row of rows) out.push("    {" + row.map(Quote).join(", ") + "},");
  out.push("};");
};
List("kGapCssProperties", Sorted(properties));
Rows("kGapCssPrefixed", "TGapPair", prefixed.sort(ByColumns));
Rows("kGapCssValues", "TGapValue", values);
List("kGapCssAtRules", Sorted(atRules));
List("kGapCssMediaFeatures", Sorted(mediaFeatures));
List("kGapCssSelectors", Sorted(selectors));
List("kGapCssFunctions", cssFunctions);
List("kGapCssUnits", Sorted(units.filter((u) => !corrections.unitsInsideFunctions.includes(u))));
List("kGapCssKeywords", Sorted(keywords));
List("kGapCssPercentProperties", Sorted(percentProperties));
List("kGapJsGlobals", Sorted(globals));
List("kGapJsConstructors", Sorted(constructors));
List("kGapJsStatics", Sorted(statics));
const kCalls = { any: "Any", "no-arguments": "NoArguments", "one-argument": "OneArgument", shared: "Shared",
                 "on-element": "OnElement" };
out.push("inline constexpr TGapMember kGapJsMembers[] = {");
for (const [name, call, owners] of memberRows)
  out.push("    {" + Quote(name) + ", TGapCall::" + kCalls[call] + ", " + Quote(owners) + "},");
out.push("};");
List("kGapJsSyntax", Sorted(syntax));
List("kGapJsRegexFlags", Sorted(regexFlags));
List("kGapJsOptionCalls", Sorted(optionCalls));
out.push("// clang-format on");
process.stdout.write(out.join("\n") + "\n");
