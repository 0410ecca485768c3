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

// The index of the ")" that closes the "(" at open, or the end.
size_t Closing(const TTokens& tokens, size_t open) {
  int depth = 0;
  for (size_t i = open; i < tokens.size(); ++i) {
    if (IsPunct(tokens, i, "(") || IsPunct(tokens, i, "[") || IsPunct(tokens, i, "{")) ++depth;
    if (IsPunct(tokens, i, ")") || IsPunct(tokens, i, "]") || IsPunct(tokens, i, "}")) --depth;
    if (depth == 0) return i;
  }
  return tokens.size();
}

// "function name(a, b = 1)": an "=" at the top level of the parameter list.
bool HasDefaultParameter(const TTokens& tokens, size_t function) {
  size_t open = function + 1;
  if (IsPunct(tokens, open, "*")) ++open;
  if (IsIdentifier(tokens, open)) ++open;
  if (!IsPunct(tokens, open, "(")) return false;
  const size_t close = Closing(tokens, open);
  int depth = 0;
  for (size_t i = open + 1; i < close; ++i) {
    if (IsPunct(tokens, i, "(") || IsPunct(tokens, i, "[") || IsPunct(tokens, i, "{")) ++depth;
    if (IsPunct(tokens, i, ")") || IsPunct(tokens, i, "]") || IsPunct(tokens, i, "}")) --depth;
    if (depth == 0 && IsPunct(tokens, i, "=")) return true;
  }
  return false;
}

// "for (x of list)": "of" at the top level of the loop's head, right after the variable.
bool IsForOf(const TTokens& tokens, size_t forWord) {
  if (!IsPunct(tokens, forWord + 1, "(")) return false;
  const size_t close = Closing(tokens, forWord + 1);
  int depth = 0;
  for (size_t i = forWord + 2; i < close; ++i) {
    if (IsPunct(tokens, i, "(") || IsPunct(tokens, i, "[") || IsPunct(tokens, i, "{")) ++depth;
    if (IsPunct(tokens, i, ")") || IsPunct(tokens, i, "]") || IsPunct(tokens, i, "}")) --depth;
    if (depth == 0 && IsWord(tokens, i, "of") &&
        (IsPunct(tokens, i - 1, "]") || IsPunct(tokens, i - 1, "}") ||
         (IsIdentifier(tokens, i - 1) && !IsWord(tokens, i - 1, "var") && !IsWord(tokens, i - 1, "let") &&
          !IsWord(tokens, i - 1, "const"))))
      return true;
  }
  return false;
}

bool Matches(const TScriptFeature& feature, const TTokens& tokens, size_t i,
             const TScriptFallbacks& fallbacks, std::string& shown) {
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
      return IsWord(tokens, i, "function") && HasDefaultParameter(tokens, i);
    case TScriptMatch::Async:
      return (IsWord(tokens, i, "async") && IsWord(tokens, i + 1, "function")) ||
             (IsWord(tokens, i, "await") && !AfterDot(tokens, i) &&
              (IsIdentifier(tokens, i + 1) || IsPunct(tokens, i + 1, "(")));
    case TScriptMatch::LetInLoop:
      return IsWord(tokens, i, "for") && IsPunct(tokens, i + 1, "(") &&
             (IsWord(tokens, i + 2, "let") || IsWord(tokens, i + 2, "const"));
    case TScriptMatch::ForOf:
      return IsWord(tokens, i, "for") && IsForOf(tokens, i);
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
  std::vector<TEngineHit> hits;
  for (size_t i = 0; i < tokens.size(); ++i)
    for (const auto& feature : ScriptFeatures()) {
      std::string shown(feature.Construct);
      if (Matches(feature, tokens, i, fallbacks, shown))
        hits.push_back({.Shown = std::move(shown),
                        .Reason = feature.Reason,
                        .Fix = feature.Fix,
                        .Line = tokens[i].Line});
    }
  return hits;
}

}  // namespace welcome::check
