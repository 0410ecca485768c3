#include "CssFeatureScan.h"

#include "CssTokenizer.h"
#include "TextMatch.h"

namespace welcome::check {
namespace {

using TKind = TCssTokenKind;

struct TDeclaration {
  std::string Name{};  // lower case
  std::vector<const TCssToken*> Value{};
  int Line = 1;
};

bool IsHexColour(std::string_view text) {
  if (text.size() != 4 && text.size() != 8) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool Opens(const TCssToken& token) {
  return token.Kind == TKind::Function || token.Kind == TKind::LeftParen || token.Kind == TKind::LeftSquare ||
         token.Kind == TKind::LeftBrace;
}
bool Closes(const TCssToken& token) {
  return token.Kind == TKind::RightParen || token.Kind == TKind::RightSquare ||
         token.Kind == TKind::RightBrace;
}

// Whether a declaration in the rule gives the engine a form of its own (its property or a value starts
// with one of the names).
bool RuleHas(const std::vector<TDeclaration>& rule, std::string_view names) {
  if (names.empty()) return false;
  const auto startsWithOne = [names](std::string_view text) {
    for (std::string_view rest = names; !rest.empty();) {
      const auto bar = rest.find('|');
      if (text.starts_with(rest.substr(0, bar))) return true;
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    return false;
  };
  for (const auto& declaration : rule) {
    if (startsWithOne(declaration.Name)) return true;
    for (const auto* token : declaration.Value)
      if (token->Kind == TKind::Ident && startsWithOne(LowerAscii(token->Value))) return true;
  }
  return false;
}

class TCssWalker {
 public:
  explicit TCssWalker(std::string_view css) : FTokens(TokenizeCss(css)) {}

  TCssScan Run(TCssText kind) {
    if (kind == TCssText::Declarations)
      Declarations(false);
    else
      Rules(false);
    return std::move(FScan);
  }

 private:
  bool AtEnd() const { return FPos >= FTokens.size(); }
  const TCssToken& Token() const { return FTokens[FPos]; }
  bool Is(TKind kind) const { return !AtEnd() && Token().Kind == kind; }
  void SkipBlanks() {
    while (Is(TKind::Whitespace)) ++FPos;
  }

  void Hit(std::string shown, const TCssFeature& feature, int line) {
    FScan.Hits.push_back({.Shown = std::move(shown),
                          .Reason = feature.Reason,
                          .Fix = feature.Fix,
                          .Line = line,
                          .Harmful = feature.Match == TCssMatch::FocusValue});
  }

  // Tokens up to (not including) one of the stops at the outermost level, blocks and brackets skipped whole.
  std::vector<const TCssToken*> Until(bool stopAtSemicolon, bool stopAtBrace) {
    std::vector<const TCssToken*> tokens;
    int depth = 0;
    for (; !AtEnd(); ++FPos) {
      const TCssToken& token = Token();
      if (depth == 0) {
        if (stopAtSemicolon && token.Kind == TKind::Semicolon) break;
        if (stopAtBrace && token.Kind == TKind::LeftBrace) break;
        if (token.Kind == TKind::RightBrace) break;
      }
      if (Opens(token)) ++depth;
      if (Closes(token) && depth > 0) --depth;
      tokens.push_back(&token);
    }
    return tokens;
  }

  // The inside of a block, after its "{". Blocks nested deeper than any real sheet nests them are stepped
  // over whole, so that no sheet can make the walk run out of stack.
  void Block(bool holdsRules) {
    if (FDepth >= kMaxNesting) {
      for (int depth = 1; !AtEnd() && depth > 0; ++FPos) {
        if (Token().Kind == TKind::LeftBrace) ++depth;
        if (Token().Kind == TKind::RightBrace) --depth;
      }
      return;
    }
    ++FDepth;
    if (holdsRules)
      Rules(true);
    else
      Declarations(true);
    --FDepth;
  }

  void Rules(bool nested) {
    while (!AtEnd()) {
      const TCssToken& token = Token();
      if (token.Kind == TKind::Whitespace || token.Kind == TKind::Cdo || token.Kind == TKind::Cdc) {
        ++FPos;
      } else if (token.Kind == TKind::RightBrace) {
        ++FPos;
        if (nested) return;
      } else if (token.Kind == TKind::AtKeyword) {
        AtRule();
      } else {
        StyleRule();
      }
    }
  }

  void AtRule() {
    const std::string name = LowerAscii(Token().Value);
    const int line = Token().Line;
    ++FPos;
    const auto prelude = Until(true, true);
    if (name == "import")
      for (const auto* token : prelude)
        if (token->Kind == TKind::String || token->Kind == TKind::Url) {
          FScan.Imports.push_back({.Address = token->Value, .Line = line});
          break;
        }
    if (!Is(TKind::LeftBrace)) {
      if (Is(TKind::Semicolon)) ++FPos;
      return;
    }
    ++FPos;
    // Rules that hold rules; the others (font-face, page, ...) hold declarations.
    const bool holdsRules = name == "media" || name == "supports" || name == "document" ||
                            name == "-moz-document" || name == "layer" || name == "container" ||
                            name.ends_with("keyframes");
    Block(holdsRules);
  }

  void StyleRule() {
    const auto prelude = Until(false, true);
    CheckSelector(prelude);
    if (!Is(TKind::LeftBrace)) return;  // a stray "}" ends the prelude; Rules takes it
    ++FPos;
    FFocusRule = SelectsFocus(prelude);
    Block(false);
    FFocusRule = false;
  }

  static bool SelectsFocus(const std::vector<const TCssToken*>& prelude) {
    for (size_t i = 0; i + 1 < prelude.size(); ++i)
      if (prelude[i]->Kind == TKind::Colon && prelude[i + 1]->Kind == TKind::Ident &&
          EqualIgnoringCase(prelude[i + 1]->Value, "focus"))
        return true;
    return false;
  }

  void CheckSelector(const std::vector<const TCssToken*>& prelude) {
    for (size_t i = 0; i + 1 < prelude.size(); ++i) {
      if (prelude[i]->Kind != TKind::Colon) continue;
      const TCssToken* next = prelude[i + 1];
      if (next->Kind == TKind::Colon && i + 2 < prelude.size()) next = prelude[i + 2];
      if (next->Kind != TKind::Ident && next->Kind != TKind::Function) continue;
      const std::string name = LowerAscii(next->Value);
      for (const auto& feature : CssFeatures())
        if (feature.Match == TCssMatch::PseudoClass && NamedIn(feature.Names, name))
          Hit(":" + name, feature, next->Line);
    }
  }

  void Declarations(bool nested) {
    std::vector<TDeclaration> rule;
    while (!AtEnd()) {
      const TCssToken& token = Token();
      if (token.Kind == TKind::Whitespace || token.Kind == TKind::Semicolon) {
        ++FPos;
      } else if (token.Kind == TKind::RightBrace) {
        ++FPos;
        if (nested) break;
      } else if (token.Kind == TKind::AtKeyword) {
        AtRule();
      } else if (token.Kind == TKind::Ident) {
        TDeclaration declaration{.Name = LowerAscii(token.Value), .Line = token.Line};
        ++FPos;
        SkipBlanks();
        const bool colon = Is(TKind::Colon);
        if (colon) ++FPos;
        declaration.Value = Until(true, !colon);
        if (!colon) {
          NestedRule();
          continue;
        }
        rule.push_back(std::move(declaration));
      } else {
        Until(true, true);
        NestedRule();
      }
    }
    CheckRule(rule);
  }

  // A rule inside a rule, which the engine does not know; its declarations are still looked at.
  void NestedRule() {
    if (!Is(TKind::LeftBrace)) return;
    ++FPos;
    Block(false);
  }

  void CheckRule(const std::vector<TDeclaration>& rule) {
    if (rule.empty()) return;
    std::vector<bool> ownForm;  // for each feature, whether the rule gives the engine its own form of it
    for (const auto& feature : CssFeatures()) ownForm.push_back(RuleHas(rule, feature.Unless));
    for (size_t i = 0; i < rule.size(); ++i) {
      const size_t before = FScan.Hits.size();
      CheckDeclaration(rule[i], ownForm);
      // A declaration the engine drops is harmless after one of the same property that it keeps.
      if (FScan.Hits.size() > before && HasFallback(rule, i, before)) FScan.Hits.resize(before);
      FHitCounts.push_back(FScan.Hits.size() - before);
    }
    FHitCounts.clear();
  }

  bool HasFallback(const std::vector<TDeclaration>& rule, size_t index, size_t firstHit) const {
    for (size_t i = firstHit; i < FScan.Hits.size(); ++i)
      if (IsPropertyHit(rule[index], FScan.Hits[i])) return false;
    for (size_t i = 0; i < index; ++i)
      if (rule[i].Name == rule[index].Name && FHitCounts[i] == 0) return true;
    return false;
  }

  // A property the engine does not know at all has no fallback of the same name.
  static bool IsPropertyHit(const TDeclaration& declaration, const TEngineHit& hit) {
    return hit.Shown == declaration.Name;
  }

  void CheckDeclaration(const TDeclaration& declaration, const std::vector<bool>& ownForm) {
    for (size_t f = 0; f < CssFeatures().size(); ++f) {
      const TCssFeature& feature = CssFeatures()[f];
      if (ownForm[f]) continue;
      switch (feature.Match) {
        case TCssMatch::Property:
          if (NamedIn(feature.Names, declaration.Name)) Hit(declaration.Name, feature, declaration.Line);
          break;
        case TCssMatch::Value:
          if (!NamedIn(feature.Names, declaration.Name)) break;
          for (const auto* token : declaration.Value)
            if (token->Kind == TKind::Ident && NamedIn(feature.Values, LowerAscii(token->Value)))
              Hit(declaration.Name + ": " + LowerAscii(token->Value), feature, token->Line);
          break;
        case TCssMatch::Function:
          for (const auto* token : declaration.Value)
            if (token->Kind == TKind::Function && NamedIn(feature.Names, LowerAscii(token->Value)))
              Hit(LowerAscii(token->Value) + "()", feature, token->Line);
          break;
        case TCssMatch::HexAlpha:
          for (const auto* token : declaration.Value)
            if (token->Kind == TKind::Hash && IsHexColour(token->Value))
              Hit("#" + token->Value, feature, token->Line);
          break;
        case TCssMatch::SpacedColour:
          CheckColourCommas(declaration, feature);
          break;
        case TCssMatch::Unit:
          for (const auto* token : declaration.Value)
            if (token->Kind == TKind::Dimension && NamedIn(feature.Names, LowerAscii(token->Unit)))
              Hit(token->Value + token->Unit, feature, token->Line);
          break;
        case TCssMatch::FocusValue:
          if (!FFocusRule || !NamedIn(feature.Names, declaration.Name)) break;
          for (const auto* token : declaration.Value) {
            const bool removes = (token->Kind == TKind::Ident || token->Kind == TKind::Number) &&
                                 NamedIn(feature.Values, LowerAscii(token->Value));
            if (removes) Hit(declaration.Name + ": " + token->Value + " on :focus", feature, token->Line);
          }
          break;
        case TCssMatch::PseudoClass:
          break;
      }
    }
  }

  void CheckColourCommas(const TDeclaration& declaration, const TCssFeature& feature) {
    const auto& value = declaration.Value;
    for (size_t i = 0; i < value.size(); ++i) {
      if (value[i]->Kind != TKind::Function || !NamedIn(feature.Names, LowerAscii(value[i]->Value))) continue;
      bool comma = false;
      bool arguments = false;
      int depth = 1;
      for (size_t j = i + 1; j < value.size() && depth > 0; ++j) {
        if (Opens(*value[j])) ++depth;
        if (Closes(*value[j])) --depth;
        if (depth == 1 && value[j]->Kind == TKind::Comma) comma = true;
        if (depth >= 1 && value[j]->Kind != TKind::Whitespace && !Closes(*value[j])) arguments = true;
      }
      if (arguments && !comma)
        Hit(LowerAscii(value[i]->Value) + "() without commas", feature, value[i]->Line);
    }
  }

  static constexpr int kMaxNesting = 32;

  std::vector<TCssToken> FTokens;
  size_t FPos = 0;
  int FDepth = 0;
  bool FFocusRule = false;  // the declarations being read are those of a rule for :focus
  TCssScan FScan;
  std::vector<size_t> FHitCounts;  // hits of each declaration of the rule being checked
};

}  // namespace

TCssScan ScanCss(std::string_view css, TCssText kind) { return TCssWalker(css).Run(kind); }

}  // namespace welcome::check
