#pragma once

// Splits a style sheet into the tokens of CSS Syntax Level 3, each with the line it starts on. Comments
// are dropped, escapes resolved, and every input gives tokens: broken strings and addresses become
// the bad-string and bad-url tokens that browsers skip over, never an error.
// Written here rather than taken from tree-sitter's CSS grammar: the checks need the standard's tokens
// (escapes resolved, a url() as browsers read it, broken input recovered as browsers recover it), which
// the grammar's tree does not give, and a sheet needs no tree beyond rules and declarations.

#include <string>
#include <string_view>
#include <vector>

namespace welcome::check {

enum class TCssTokenKind {
  Ident,
  Function,   // the name before "(", the parenthesis included in the token
  AtKeyword,  // the name after "@"
  Hash,       // the name after "#"
  String,
  BadString,
  Url,  // url(...) without quotes; its value is the address
  BadUrl,
  Delim,  // any other single character
  Number,
  Percentage,
  Dimension,  // a number with its unit in Unit
  Whitespace,
  Cdo,  // <!--
  Cdc,  // -->
  Colon,
  Semicolon,
  Comma,
  LeftSquare,
  RightSquare,
  LeftParen,
  RightParen,
  LeftBrace,
  RightBrace,
};

struct TCssToken {
  TCssTokenKind Kind;
  std::string
      Value{};  // name, text or address with escapes resolved; the character of a Delim; a number as written
  std::string Unit{};  // Dimension only
  int Line = 1;
  bool HashIsId = false;  // a Hash whose name could be an identifier (an id selector)
  // Where the token lies in the text given to the tokenizer, from Begin up to End.
  size_t Begin = 0;
  size_t End = 0;
};

std::vector<TCssToken> TokenizeCss(std::string_view css);

}  // namespace welcome::check
