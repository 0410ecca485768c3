/*
 * Makes one pass over the token list and collects addresses from url tokens, from url functions
 * with a string argument, and from @import rules that name a sheet by either of these or by a
 * plain string. The lambdas return pointers into the list, which works because it doesn't change
 * during the pass.
 */
#include "CssReferences.h"

#include "CssTokenizer.h"
#include "TextMatch.h"

namespace welcome::check {

std::vector<TCssReference> CssReferencesOf(std::string_view css) {
  const std::vector<TCssToken> tokens = TokenizeCss(css);
  std::vector<TCssReference> references;
  const auto nextOf = [&tokens](size_t at) {
    while (at < tokens.size() && tokens[at].Kind == TCssTokenKind::Whitespace) ++at;
    return at;
  };
  // url("...") with quotes is a function whose argument is a string: the address all the same.
  const auto addressAt = [&tokens, &nextOf](size_t at) -> const TCssToken* {
    if (at >= tokens.size()) return nullptr;
    if (tokens[at].Kind == TCssTokenKind::Url) return &tokens[at];
    if (tokens[at].Kind == TCssTokenKind::Function && LowerAscii(tokens[at].Value) == "url") {
      const size_t argument = nextOf(at + 1);
      if (argument < tokens.size() && tokens[argument].Kind == TCssTokenKind::String)
        return &tokens[argument];
    }
    return nullptr;
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TCssToken& token = tokens[i];
    if (token.Kind == TCssTokenKind::AtKeyword && LowerAscii(token.Value) == "import") {
      // @import "x.css"; names a sheet by a plain string as well.
      const size_t at = nextOf(i + 1);
      const TCssToken* address =
          at < tokens.size() && tokens[at].Kind == TCssTokenKind::String ? &tokens[at] : addressAt(at);
      if (address != nullptr) {
        references.push_back({.Address = address->Value, .Line = token.Line, .Import = true});
        // Without this jump the loop would meet the url token of "@import url(a.css)" again and
        // list it a second time, with Import false.
        i = at;
      }
      continue;
    }
    if (const TCssToken* address = addressAt(i); address != nullptr) {
      references.push_back({.Address = address->Value, .Line = token.Line, .Import = false});
      // The distance from the start of the list is the string's index, so the pass goes on after
      // it.
      if (address != &token) i = static_cast<size_t>(address - tokens.data());
    }
  }
  return references;
}

}  // namespace welcome::check
