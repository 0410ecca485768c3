#include "ScriptFeatureScan.h"

#include "ScriptScan.h"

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

// Whether a token that passes the test stands at the top level of the group opened at open.
template <typename TTest>
bool AtTopLevel(const TTokens& tokens, const std::vector<size_t>& closing, size_t open, TTest test) {
  for (size_t i = open + 1; i < closing[open]; ++i) {
    if (Opens(tokens, i)) {
      i = closing[i];
      continue;
    }
    if (test(i)) return true;
  }
  return false;
}

// "function name(a, b = 1)": an "=" at the top level of the parameter list.
bool HasDefaultParameter(const TTokens& tokens, const std::vector<size_t>& closing, size_t function) {
  size_t open = function + 1;
  if (IsPunct(tokens, open, "*")) ++open;
  if (IsIdentifier(tokens, open)) ++open;
  if (!IsPunct(tokens, open, "(")) return false;
  return AtTopLevel(tokens, closing, open, [&tokens](size_t i) { return IsPunct(tokens, i, "="); });
}

// "for (x of list)": "of" at the top level of the loop's head, right after the variable.
bool IsForOf(const TTokens& tokens, const std::vector<size_t>& closing, size_t forWord) {
  if (!IsPunct(tokens, forWord + 1, "(")) return false;
  return AtTopLevel(tokens, closing, forWord + 1, [&tokens](size_t i) {
    return IsWord(tokens, i, "of") && (IsPunct(tokens, i - 1, "]") || IsPunct(tokens, i - 1, "}") ||
                                       (IsIdentifier(tokens, i - 1) && !IsWord(tokens, i - 1, "var") &&
                                        !IsWord(tokens, i - 1, "let") && !IsWord(tokens, i - 1, "const")));
  });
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
      return IsPair(tokens, i, '=', '>');
    case TScriptMatch::Template:
      return token.Kind == TKind::String && token.Template;
    case TScriptMatch::Class:
      return IsWord(tokens, i, "class") && !AfterDot(tokens, i) &&
             (IsIdentifier(tokens, i + 1) || IsPunct(tokens, i + 1, "{"));
    case TScriptMatch::Spread:
      return IsPair(tokens, i, '.', '.') && IsPair(tokens, i + 1, '.', '.') && !IsPunct(tokens, i - 1, ".");
    case TScriptMatch::DefaultParameter:
      return IsWord(tokens, i, "function") && HasDefaultParameter(tokens, closing, i);
    case TScriptMatch::Async:
      return (IsWord(tokens, i, "async") && IsWord(tokens, i + 1, "function")) ||
             (IsWord(tokens, i, "await") && !AfterDot(tokens, i) &&
              (IsIdentifier(tokens, i + 1) || IsPunct(tokens, i + 1, "(")));
    case TScriptMatch::LetInLoop:
      return IsWord(tokens, i, "for") && IsPunct(tokens, i + 1, "(") &&
             (IsWord(tokens, i + 2, "let") || IsWord(tokens, i + 2, "const"));
    case TScriptMatch::ForOf:
      return IsWord(tokens, i, "for") && IsForOf(tokens, closing, i);
    case TScriptMatch::Destructuring:
      return (IsWord(tokens, i, "var") || IsWord(tokens, i, "let") || IsWord(tokens, i, "const")) &&
             (IsPunct(tokens, i + 1, "{") || IsPunct(tokens, i + 1, "["));
    case TScriptMatch::OptionalChaining:
      return IsPair(tokens, i, '?', '.') && !(i + 2 < tokens.size() && tokens[i + 2].Kind == TKind::Number &&
                                              tokens[i + 2].Offset == tokens[i + 1].Offset + 1);
    case TScriptMatch::Nullish:
      return IsPair(tokens, i, '?', '?');
    case TScriptMatch::Exponent:
      return IsPair(tokens, i, '*', '*') && !IsPunct(tokens, i - 1, "*");
    case TScriptMatch::Generator:
      return IsWord(tokens, i, "function") && IsPunct(tokens, i + 1, "*");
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

}  // namespace

void FindScriptFallbacks(std::string_view code, TScriptFallbacks& fallbacks) {
  const TTokens tokens = TokenizeScript(code);
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    // typeof Promise, typeof window.fetch, typeof Object.assign
    if (IsWord(tokens, i, "typeof")) {
      size_t name = i + 1;
      if (IsWord(tokens, name, "window") && IsPunct(tokens, name + 1, ".")) name += 2;
      if (!IsIdentifier(tokens, name)) continue;
      fallbacks.insert(tokens[name].Text);
      if (IsPunct(tokens, name + 1, ".") && IsIdentifier(tokens, name + 2))
        fallbacks.insert(tokens[name].Text + "." + tokens[name + 2].Text);
    }
    // String.prototype.includes = ..., Object.assign = ..., window.fetch = ...
    if (IsPunct(tokens, i, ".") && IsIdentifier(tokens, i + 1) && IsPunct(tokens, i + 2, "=") &&
        !IsPunct(tokens, i + 3, "=") && i > 0 && IsIdentifier(tokens, i - 1)) {
      fallbacks.insert(tokens[i + 1].Text);
      fallbacks.insert(tokens[i - 1].Text + "." + tokens[i + 1].Text);
    }
  }
}

std::vector<TEngineHit> ScanScriptFeatures(std::string_view code, const TScriptFallbacks& fallbacks) {
  const TTokens tokens = TokenizeScript(code);
  const std::vector<size_t> closing = ClosingBrackets(tokens);
  std::vector<TEngineHit> hits;
  for (size_t i = 0; i < tokens.size(); ++i)
    for (const auto& feature : ScriptFeatures()) {
      std::string shown(feature.Construct);
      if (Matches(feature, tokens, closing, i, fallbacks, shown))
        hits.push_back({.Shown = std::move(shown),
                        .Reason = feature.Reason,
                        .Fix = feature.Fix,
                        .Line = tokens[i].Line});
    }
  return hits;
}

}  // namespace welcome::check
