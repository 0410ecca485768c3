#include "CssFeatureScan.h"

#include <algorithm>

#include "CssTokenizer.h"
#include "EngineGaps.h"
#include "TextMatch.h"

namespace welcome::check {
namespace {

using TKind = TCssTokenKind;

struct TDeclaration {
  std::string Name{};  // lower case
  std::vector<const TCssToken*> Value{};
  int Line = 1;
  size_t Begin = 0;  // the declaration's bytes, its semicolon included
  size_t End = 0;
};

// What the engine does with a construct of the browser data's lists, and the fix.
constexpr TCssFeature kDataProperty{TCssMatch::Property,
                                    "",
                                    "",
                                    "",
                                    "it does not know this property, so it ignores the declaration",
                                    "a property it knows, in a declaration before this one"};
constexpr TCssFeature kDataValue{TCssMatch::Value,
                                 "",
                                 "",
                                 "",
                                 "it does not know this value, so the whole declaration is dropped",
                                 "a value it knows for the same property, in a declaration before this one"};
constexpr TCssFeature kDataFunction{TCssMatch::Function,
                                    "",
                                    "",
                                    "",
                                    "it does not know this function, so the whole declaration is dropped",
                                    "a plain value, in a declaration before this one"};
constexpr TCssFeature kDataUnit{TCssMatch::Unit,
                                "",
                                "",
                                "",
                                "it does not know this unit, so the whole declaration is dropped",
                                "px, em, % or vw/vh, in a declaration before this one"};
constexpr TCssFeature kDataKeyword{
    TCssMatch::Value,  "", "", "", "it does not know this keyword, so the whole declaration is dropped",
    "the value itself"};
constexpr TCssFeature kDataSelector{
    TCssMatch::PseudoClass,
    "",
    "",
    "",
    "it drops the whole rule, every selector of it, for a selector it does not know",
    "a class set on the element, or a rule of its own for this selector"};
constexpr TCssFeature kSelectorList{
    TCssMatch::PseudoClass,
    "",
    "",
    "",
    "it reads :not() with one simple selector only, so it drops the whole rule",
    ":not(a):not(b)"};
constexpr TCssFeature kNesting{
    TCssMatch::PseudoClass,
    "",
    "",
    "",
    "it does not know nested rules, so it drops the rule inside and what follows it",
    "write the nested rule out in full at the top level"};
constexpr TCssFeature kAtRule{TCssMatch::Property,
                              "",
                              "",
                              "",
                              "it does not know this at-rule, so it skips it with its whole block",
                              "plain rules (a @media query where the rules depend on the window)"};
constexpr TCssFeature kClipHides{
    TCssMatch::Value,
    "",
    "",
    "",
    "it does not clip the background to the text, and the text is transparent, so "
    "it is not seen at all",
    "a plain colour for the text, and color: transparent only inside "
    "@supports (background-clip: text)"};
constexpr TCssFeature kDoubleStop{
    TCssMatch::Function,
    "",
    "",
    "",
    "it reads one position per colour stop, so the whole declaration is dropped",
    "write the colour twice, once at each position: red 0, red 50%"};
constexpr TCssFeature kSupportsNot{
    TCssMatch::Property,
    "",
    "",
    "",
    "it does not know @supports, so it skips the block meant for engines without "
    "the feature",
    "put the fallback rules outside the block, before the rules that use the feature"};
constexpr TCssFeature kMediaFeature{
    TCssMatch::Property,
    "",
    "",
    "",
    "it does not know this media feature, so it skips every rule of the block",
    "rules outside the block for the engine, which the block then overrides"};
constexpr TCssFeature kMediaRange{
    TCssMatch::Property,
    "",
    "",
    "",
    "it reads no range comparisons in media queries, so it skips every rule of the "
    "block",
    "(min-width: 600px) and (max-width: ...)"};
constexpr TCssFeature kMediaOr{
    TCssMatch::Property,
    "",
    "",
    "",
    "it reads no \"or\" between media queries, so it skips every rule of the block",
    "a comma between the queries: @media (max-width: 600px), (orientation: portrait)"};
constexpr TCssFeature kImportCondition{
    TCssMatch::Property,
    "",
    "",
    "",
    "it reads no supports() or layer() in @import, so it loads no part of the sheet",
    "a plain @import, with the rules that need the feature inside @supports"};
constexpr TCssFeature kMultiKeywordDisplay{
    TCssMatch::Value,
    "",
    "",
    "",
    "it reads display with one keyword only, so the whole declaration is dropped",
    "the one-keyword form: inline-flex, inline-block, block"};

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
    // ::placeholder beside a rule of its own for :-ms-input-placeholder is the engine's form of it.
    if (FMsPlaceholder)
      std::erase_if(FScan.Hits, [](const TEngineHit& hit) { return hit.Shown == ":placeholder"; });
    return std::move(FScan);
  }

 private:
  bool AtEnd() const { return FPos >= FTokens.size(); }
  const TCssToken& Token() const { return FTokens[FPos]; }
  bool Is(TKind kind) const { return !AtEnd() && Token().Kind == kind; }
  void SkipBlanks() {
    while (Is(TKind::Whitespace)) ++FPos;
  }

  void Hit(std::string shown, const TCssFeature& feature, int line, size_t begin, size_t end) {
    FScan.Hits.push_back({.Shown = std::move(shown),
                          .Reason = feature.Reason,
                          .Fix = feature.Fix,
                          .Line = line,
                          .Harmful = feature.Match == TCssMatch::FocusValue,
                          .Begin = begin,
                          .End = end});
  }
  void Hit(std::string shown, const TCssFeature& feature, int line, const TDeclaration& declaration) {
    Hit(std::move(shown), feature, line, declaration.Begin, declaration.End);
  }
  // Where the token before the current one ends: the end of what was just read.
  size_t EndBefore() const { return FPos > 0 ? FTokens[std::min(FPos, FTokens.size()) - 1].End : 0; }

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
    const size_t begin = Token().Begin;
    ++FPos;
    const auto prelude = Until(true, true);
    // The engine reads nothing of @supports, so what stands inside is what other engines get instead of
    // the rules outside it: a fallback, never a finding.
    const bool unknown = gaps::CssAtRule(name) && name != "supports";
    if (name == "import") NoteImport(prelude, line);
    const bool importCondition = name == "import" && HasImportCondition(prelude);
    if (!Is(TKind::LeftBrace)) {
      if (Is(TKind::Semicolon)) ++FPos;
      if (unknown) Hit("@" + name, kAtRule, line, begin, EndBefore());
      if (importCondition) Hit("@import supports()", kImportCondition, line, begin, EndBefore());
      return;
    }
    if (name == "supports") {
      // Except a block meant for engines that lack a feature, which this engine skips as well.
      const bool negated = NegatesSupport(prelude);
      SkipBlock();
      if (negated) Hit("@supports not", kSupportsNot, line, begin, EndBefore());
      return;
    }
    ++FPos;
    const size_t firstHit = FScan.Hits.size();
    Block(HoldsRules(name));
    if (unknown)
      Skipped(firstHit, "@" + name, kAtRule, line, begin);
    else if (name == "media")
      CheckMediaQuery(prelude, firstHit, begin);
  }

  void NoteImport(const std::vector<const TCssToken*>& prelude, int line) {
    for (const auto* token : prelude)
      if (token->Kind == TKind::String || token->Kind == TKind::Url) {
        FScan.Imports.push_back({.Address = token->Value, .Line = line});
        break;
      }
  }

  static bool HasImportCondition(const std::vector<const TCssToken*>& prelude) {
    return std::any_of(prelude.begin(), prelude.end(), [](const TCssToken* t) {
      return t->Kind == TKind::Function &&
             (EqualIgnoringCase(t->Value, "supports") || EqualIgnoringCase(t->Value, "layer"));
    });
  }

  static bool NegatesSupport(const std::vector<const TCssToken*>& prelude) {
    return !prelude.empty() && std::any_of(prelude.begin(), prelude.end(), [](const TCssToken* t) {
      return t->Kind == TKind::Ident && EqualIgnoringCase(t->Value, "not");
    });
  }

  // Rules that hold rules; the others (font-face, page, ...) hold declarations.
  static bool HoldsRules(const std::string& name) {
    return name == "media" || name == "supports" || name == "document" || name == "-moz-document" ||
           name == "layer" || name == "container" || name.ends_with("keyframes");
  }

  // What the engine skips with the block needs no finding of its own.
  void Skipped(size_t firstHit, std::string shown, const TCssFeature& feature, int at, size_t begin) {
    FScan.Hits.resize(firstHit);
    Hit(std::move(shown), feature, at, begin, EndBefore());
  }

  // The first part of a media query the engine cannot read costs it the whole block.
  void CheckMediaQuery(const std::vector<const TCssToken*>& prelude, size_t firstHit, size_t begin) {
    for (size_t i = 0; i < prelude.size(); ++i) {
      const TCssToken& token = *prelude[i];
      if (token.Kind == TKind::Delim && (token.Value == "<" || token.Value == ">")) {
        Skipped(firstHit, "@media range " + token.Value, kMediaRange, token.Line, begin);
        break;
      }
      if (token.Kind == TKind::Ident && EqualIgnoringCase(token.Value, "or")) {
        Skipped(firstHit, "@media ... or ...", kMediaOr, token.Line, begin);
        break;
      }
      if (token.Kind == TKind::Ident && i > 0 && prelude[i - 1]->Kind == TKind::LeftParen &&
          gaps::CssMediaFeature(LowerAscii(token.Value))) {
        Skipped(firstHit, "@media (" + LowerAscii(token.Value) + ")", kMediaFeature, token.Line, begin);
        break;
      }
    }
  }

  // From a "{" to past the "}" that closes it.
  void SkipBlock() {
    for (int depth = 0; !AtEnd(); ++FPos) {
      if (Token().Kind == TKind::LeftBrace) ++depth;
      if (Token().Kind == TKind::RightBrace && --depth == 0) {
        ++FPos;
        return;
      }
    }
  }

  void StyleRule() {
    const auto prelude = Until(false, true);
    const size_t firstHit = FScan.Hits.size();
    CheckSelector(prelude);
    const size_t selectorHits = FScan.Hits.size();
    if (!Is(TKind::LeftBrace)) return;  // a stray "}" ends the prelude; Rules takes it
    ++FPos;
    FFocusRule = SelectsFocus(prelude);
    Block(false);
    FFocusRule = false;
    // A selector the engine does not know costs it the whole rule.
    for (size_t i = firstHit; i < selectorHits; ++i) {
      FScan.Hits[i].Begin = prelude.empty() ? FScan.Hits[i].Begin : prelude.front()->Begin;
      FScan.Hits[i].End = EndBefore();
    }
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
      if (name == "-ms-input-placeholder") FMsPlaceholder = true;
      bool known = false;
      for (const auto& feature : CssFeatures())
        if (feature.Match == TCssMatch::PseudoClass && NamedIn(feature.Names, name)) {
          Hit(":" + name, feature, next->Line, next->Begin, next->End);
          known = true;
        }
      if (!known && gaps::CssSelector(name))
        Hit(":" + name, kDataSelector, next->Line, next->Begin, next->End);
      if (name == "not" && next->Kind == TKind::Function && CommaInside(prelude, next))
        Hit(":not() with a list", kSelectorList, next->Line, next->Begin, next->End);
      if ((name == "nth-child" || name == "nth-last-child") && next->Kind == TKind::Function &&
          OfInside(prelude, next))
        Hit(":" + name + "(... of ...)", kDataSelector, next->Line, next->Begin, next->End);
    }
  }

  // linear-gradient(red 0 50%, blue 50% 100%): a colour and two positions in one argument of a gradient.
  static bool HasDoubleStop(const std::vector<const TCssToken*>& value, const TCssToken* gradient) {
    size_t i = 0;
    while (value[i] != gradient) ++i;
    int positions = 0;
    bool colour = false;
    bool placing = false;  // "to right", "circle at 50% 50%": the gradient's shape, no colour stop
    for (int depth = 1; ++i < value.size() && depth > 0;) {
      const TCssToken& token = *value[i];
      if (depth == 1 && (token.Kind == TKind::Comma || Closes(token))) {
        if (colour && !placing && positions >= 2) return true;
        positions = 0;
        colour = placing = false;
      }
      if (Opens(token)) ++depth;
      if (Closes(token)) --depth;
      if (depth == 1 && (token.Kind == TKind::Percentage || token.Kind == TKind::Dimension ||
                         (token.Kind == TKind::Number && token.Value == "0")))
        ++positions;
      if (token.Kind == TKind::Ident &&
          (EqualIgnoringCase(token.Value, "to") || EqualIgnoringCase(token.Value, "at")))
        placing = true;
      else if (depth == 1 && (token.Kind == TKind::Ident || token.Kind == TKind::Hash))
        colour = true;
      if (token.Kind == TKind::Function && depth == 2) colour = true;
    }
    return false;
  }

  static bool OfInside(const std::vector<const TCssToken*>& prelude, const TCssToken* function) {
    size_t i = 0;
    while (prelude[i] != function) ++i;
    for (int depth = 1; ++i < prelude.size() && depth > 0;) {
      if (Opens(*prelude[i])) ++depth;
      if (Closes(*prelude[i])) --depth;
      if (depth == 1 && prelude[i]->Kind == TKind::Ident && EqualIgnoringCase(prelude[i]->Value, "of"))
        return true;
    }
    return false;
  }

  static bool CommaInside(const std::vector<const TCssToken*>& prelude, const TCssToken* function) {
    size_t i = 0;
    while (prelude[i] != function) ++i;
    for (int depth = 1; ++i < prelude.size() && depth > 0;) {
      if (Opens(*prelude[i])) ++depth;
      if (Closes(*prelude[i])) --depth;
      if (depth == 1 && prelude[i]->Kind == TKind::Comma) return true;
    }
    return false;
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
        TDeclaration declaration{
            .Name = LowerAscii(token.Value), .Line = token.Line, .Begin = token.Begin, .End = token.End};
        ++FPos;
        SkipBlanks();
        const bool colon = Is(TKind::Colon);
        if (colon) ++FPos;
        declaration.Value = Until(true, !colon);
        if (!colon) {
          NestedRule(token);
          continue;
        }
        declaration.End = declaration.Value.empty() ? declaration.End : declaration.Value.back()->End;
        for (auto at = declaration.Value.rbegin(); at != declaration.Value.rend(); ++at)
          if ((*at)->Kind != TKind::Whitespace) {
            declaration.End = (*at)->End;
            break;
          }
        if (Is(TKind::Semicolon)) declaration.End = Token().End;
        rule.push_back(std::move(declaration));
      } else {
        Until(true, true);
        NestedRule(token);
      }
    }
    CheckRule(rule);
  }

  // A rule inside a rule, which the engine does not know; its declarations are still looked at.
  void NestedRule(const TCssToken& first) {
    if (!Is(TKind::LeftBrace)) return;
    ++FPos;
    // A block with nothing before it is no rule at all, and the engine steps over it.
    if (first.Kind == TKind::LeftBrace) {
      Block(false);
      return;
    }
    const size_t hit = FScan.Hits.size();
    Hit("nested rule", kNesting, first.Line, first.Begin, first.End);
    Block(false);
    FScan.Hits[hit].End = EndBefore();
  }

  void CheckRule(const std::vector<TDeclaration>& rule) {
    if (rule.empty()) return;
    std::vector<bool> ownForm;  // for each feature, whether the rule gives the engine its own form of it
    for (const auto& feature : CssFeatures()) ownForm.push_back(RuleHas(rule, feature.Unless));
    for (size_t i = 0; i < rule.size(); ++i) {
      const size_t before = FScan.Hits.size();
      CheckDeclaration(rule[i], ownForm);
      CheckData(rule, rule[i], before);
      // A declaration the engine drops is harmless after one of the same property that it keeps.
      if (FScan.Hits.size() > before && HasFallback(rule, i, before)) {
        FScan.Hits.resize(before);
        FScan.DroppedFallbacks.emplace_back(rule[i].Begin, rule[i].End);
      }
      ClipToText(rule, before);
      FHitCounts.push_back(FScan.Hits.size() - before);
    }
    FHitCounts.clear();
  }

  // Text clipped to its background shows only where the text itself is transparent: there the engine,
  // which does not clip, draws the text in no colour at all. Without it, the engine shows plain text.
  void ClipToText(const std::vector<TDeclaration>& rule, size_t firstHit) {
    bool transparent = false;
    for (const auto& declaration : rule)
      if (declaration.Name == "color")
        for (const auto* token : declaration.Value)
          transparent |= token->Kind == TKind::Ident && EqualIgnoringCase(token->Value, "transparent");
    for (size_t i = firstHit; i < FScan.Hits.size(); ++i) {
      TEngineHit& hit = FScan.Hits[i];
      if (!hit.Shown.ends_with("background-clip: text")) continue;
      if (!transparent && hit.Shown.starts_with('-')) {
        FScan.Hits.erase(FScan.Hits.begin() + static_cast<std::ptrdiff_t>(i--));
        continue;
      }
      hit.Breaks = transparent;
      if (transparent) {
        hit.Reason = kClipHides.Reason;
        hit.Fix = kClipHides.Fix;
      }
    }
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
          if (NamedIn(feature.Names, declaration.Name))
            Hit(declaration.Name, feature, declaration.Line, declaration);
          break;
        case TCssMatch::Value:
          if (!NamedIn(feature.Names, declaration.Name)) break;
          for (const auto* token : declaration.Value)
            if (token->Kind == TKind::Ident && NamedIn(feature.Values, LowerAscii(token->Value)))
              Hit(declaration.Name + ": " + LowerAscii(token->Value), feature, token->Line, declaration);
          break;
        case TCssMatch::Function:
          for (const auto* token : declaration.Value)
            if (token->Kind == TKind::Function && NamedIn(feature.Names, LowerAscii(token->Value)))
              Hit(LowerAscii(token->Value) + "()", feature, token->Line, declaration);
          break;
        case TCssMatch::HexAlpha:
          for (const auto* token : declaration.Value)
            if (token->Kind == TKind::Hash && IsHexColour(token->Value))
              Hit("#" + token->Value, feature, token->Line, declaration);
          break;
        case TCssMatch::SpacedColour:
          CheckColourCommas(declaration, feature);
          break;
        case TCssMatch::Unit:
          for (const auto* token : declaration.Value)
            if (token->Kind == TKind::Dimension && NamedIn(feature.Names, LowerAscii(token->Unit)))
              Hit(token->Value + token->Unit, feature, token->Line, declaration);
          break;
        case TCssMatch::FocusValue:
          if (!FFocusRule || !NamedIn(feature.Names, declaration.Name)) break;
          for (const auto* token : declaration.Value) {
            const bool removes = (token->Kind == TKind::Ident || token->Kind == TKind::Number) &&
                                 NamedIn(feature.Values, LowerAscii(token->Value));
            if (removes)
              Hit(declaration.Name + ": " + token->Value + " on :focus", feature, token->Line, declaration);
          }
          break;
        case TCssMatch::PseudoClass:
          break;
      }
    }
  }

  static bool TableNames(TCssMatch match, std::string_view property, std::string_view value = {}) {
    for (const auto& feature : CssFeatures())
      if (feature.Match == match && NamedIn(feature.Names, property) &&
          (match != TCssMatch::Value || NamedIn(feature.Values, value)))
        return true;
    return false;
  }

  // The browser data's lists, for what the rows of the table above leave out.
  void CheckData(const std::vector<TDeclaration>& rule, const TDeclaration& declaration, size_t firstHit) {
    // The table's rows decide for what they name, with the engine's own forms beside it; and a declaration
    // they found already needs no second finding.
    if (FScan.Hits.size() > firstHit) return;
    if (declaration.Name.starts_with('-')) return;  // another engine's own property, which every other skips
    if (TableNames(TCssMatch::Property, declaration.Name)) return;
    if (gaps::CssProperty(declaration.Name)) {
      const std::string_view prefixed = gaps::CssPrefixedProperty(declaration.Name);
      if (prefixed.empty() || !RuleHas(rule, prefixed))
        HitOnce(firstHit, declaration.Name, kDataProperty, declaration.Line, declaration);
      return;
    }
    if (EqualIgnoringCase(declaration.Name, "display")) {
      const std::string keywords = DisplayKeywords(declaration);
      if (keywords.find(' ') != std::string::npos) {
        HitOnce(firstHit, "display: " + keywords, kMultiKeywordDisplay, declaration.Line, declaration);
        return;
      }
    }
    for (const auto* token : declaration.Value) CheckDataToken(rule, declaration, token, firstHit);
  }

  // One finding for what the declaration shows, however many of its tokens show it.
  void HitOnce(size_t firstHit, std::string shown, const TCssFeature& feature, int line,
               const TDeclaration& declaration) {
    for (size_t i = firstHit; i < FScan.Hits.size(); ++i)
      if (FScan.Hits[i].Shown == shown) return;
    Hit(std::move(shown), feature, line, declaration);
  }

  // "block flex", "inline flow-root": the keywords of a display value, in lower case.
  static std::string DisplayKeywords(const TDeclaration& declaration) {
    std::string keywords;
    for (const auto* token : declaration.Value)
      if (token->Kind == TKind::Ident && !EqualIgnoringCase(token->Value, "important")) {
        if (!keywords.empty()) keywords += ' ';
        keywords += LowerAscii(token->Value);
      }
    return keywords;
  }

  void CheckDataToken(const std::vector<TDeclaration>& rule, const TDeclaration& declaration,
                      const TCssToken* token, size_t firstHit) {
    const auto hit = [&](std::string shown, const TCssFeature& feature, int line) {
      HitOnce(firstHit, std::move(shown), feature, line, declaration);
    };
    if (token->Kind == TKind::Ident) {
      const std::string value = LowerAscii(token->Value);
      if (gaps::CssValue(declaration.Name, value) && !TableNames(TCssMatch::Value, declaration.Name, value)) {
        const std::string_view alternative = gaps::CssValueAlternative(declaration.Name, value);
        if (alternative.empty() || !RuleHas(rule, alternative))
          hit(declaration.Name + ": " + value, kDataValue, token->Line);
      } else if (gaps::CssKeyword(value)) {
        hit(declaration.Name + ": " + value, kDataKeyword, token->Line);
      }
    } else if (token->Kind == TKind::Function && gaps::CssFunction(LowerAscii(token->Value))) {
      hit(LowerAscii(token->Value) + "()", kDataFunction, token->Line);
    } else if (token->Kind == TKind::Function && LowerAscii(token->Value).ends_with("gradient") &&
               HasDoubleStop(declaration.Value, token)) {
      hit("a colour stop with two positions", kDoubleStop, token->Line);
    } else if (token->Kind == TKind::Percentage && gaps::CssPercentProperty(LowerAscii(declaration.Name))) {
      hit(declaration.Name + ": " + token->Value + "%", kDataValue, token->Line);
    } else if (token->Kind == TKind::Dimension && gaps::CssUnit(LowerAscii(token->Unit))) {
      hit(token->Value + token->Unit, kDataUnit, token->Line);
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
        Hit(LowerAscii(value[i]->Value) + "() without commas", feature, value[i]->Line, declaration);
    }
  }

  static constexpr int kMaxNesting = 32;

  std::vector<TCssToken> FTokens;
  size_t FPos = 0;
  int FDepth = 0;
  bool FFocusRule = false;
  bool FMsPlaceholder = false;  // a selector of the sheet names :-ms-input-placeholder  // the declarations
                                // being read are those of a rule for :focus
  TCssScan FScan;
  std::vector<size_t> FHitCounts;  // hits of each declaration of the rule being checked
};

}  // namespace

TCssScan ScanCss(std::string_view css, TCssText kind) { return TCssWalker(css).Run(kind); }

}  // namespace welcome::check
