#include <string>

#include "CssTokenizer.h"
#include "gtest/gtest.h"

namespace welcome::check::testing {
namespace {

// The tokens written out one by one: kind, value in brackets where there is one, and the line.
std::string Tokens(std::string_view css) {
  static const char* const kNames[] = {"ident", "function", "at",    "hash",   "string",     "bad-string",
                                       "url",   "bad-url",  "delim", "number", "percentage", "dimension",
                                       "ws",    "cdo",      "cdc",   ":",      ";",          ",",
                                       "[",     "]",        "(",     ")",      "{",          "}"};
  std::string text;
  for (const auto& token : TokenizeCss(css)) {
    if (!text.empty()) text += ' ';
    text += kNames[static_cast<int>(token.Kind)];
    if (!token.Value.empty() || !token.Unit.empty())
      text.append("[").append(token.Value).append(token.Unit).append("]");
    if (token.Kind == TCssTokenKind::Hash && token.HashIsId) text += "id";
    if (token.Line > 1) text.append("@").append(std::to_string(token.Line));
  }
  return text;
}

TEST(CssTokenizer, SplitsStyleSheetsAsBrowsersDo) {
  const struct {
    const char* Css;
    const char* Tokens;
  } cases[] = {
      // rules, declarations and the punctuation between them
      {"a{color:red}", "ident[a] { ident[color] : ident[red] }"},
      {"@media (min-width: 10px) {}", "at[media] ws ( ident[min-width] : ws dimension[10px] ) ws { }"},
      {"--main-color: #06c;", "ident[--main-color] : ws hash[06c] ;"},
      {"a:hover, #x.y > b[href]",
       "ident[a] : ident[hover] , ws hash[x]id delim[.] ident[y] ws delim[>] ws "
       "ident[b] [ ident[href] ]"},
      // numbers in every form, and what follows them
      {"1 +2.5 -.5e3 1e 10% 3px 2E-2em",
       "number[1] ws number[+2.5] ws number[-.5e3] ws dimension[1e] ws "
       "percentage[10] ws dimension[3px] ws dimension[2E-2em]"},
      {"-x -1x - 5", "ident[-x] ws dimension[-1x] ws delim[-] ws number[5]"},
      // functions, and url() with and without quotes
      {"var(--a) calc(1px + 2%)",
       "function[var] ident[--a] ) ws function[calc] dimension[1px] ws delim[+] ws "
       "percentage[2] )"},
      {"url( a.png ) url('b.png') URL(c\\)d)", "url[a.png] ws function[url] string[b.png] ) ws url[c)d]"},
      {"url(a b) x", "bad-url ws ident[x]"},
      {"url(a\"b) x", "bad-url ws ident[x]"},
      // strings: escapes, a line continued, a line that ends the string
      {"'it\\'s' \"\\41 B\"", "string[it's] ws string[AB]"},
      {"'one\\\ntwo'", "string[onetwo]"},
      {"'open\nx", "bad-string ws ident[x]@2"},
      // escapes in names, and what is not one
      {"\\31 0px .\\@x \\\n", "ident[10px] ws delim[.] ident[@x] ws delim[\\] ws"},
      {"#-a #1 # x", "hash[-a]id ws hash[1] ws delim[#] ws ident[x]"},
      // comments vanish, even unfinished; markup comment markers are tokens of their own
      {"a/* } */b /* open", "ident[a] ident[b] ws"},
      {"<!-- a -->", "cdo ws ident[a] ws cdc"},
      {"@ x @-y", "delim[@] ws ident[x] ws at[-y]"},
      // line ends of every kind
      {"a\r\nb\rc\fd", "ident[a] ws ident[b]@2 ws@2 ident[c]@3 ws@3 ident[d]@4"},
      {"/* one\ntwo */ a", "ws@2 ident[a]@2"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.Css), c.Tokens) << c.Css;
}

TEST(CssTokenizer, EndsOnAnyInput) {
  for (const char* css : {"\\", "'\\", "url(", "url(\\", "#", "@", "1e+", "u\\"})
    EXPECT_NO_THROW(TokenizeCss(css)) << css;
  EXPECT_EQ(Tokens(std::string("a\0b", 3)),
            "ident[a\xEF\xBF\xBD"
            "b]");
}

}  // namespace
}  // namespace welcome::check::testing
