#pragma once

// A small tokenizer for the script of a page and its inline handlers: enough to find the string
// literals and the calls that carry page commands, with comments, regular expressions and escapes
// understood, so that a quote inside any of them never derails it.
// Syntax is read from tree-sitter's tree (ScriptSyntax.h); these tokens serve what needs no tree: the
// strings and calls of page commands, and the names that the engine checks look up.

#include <string>
#include <string_view>
#include <vector>

namespace welcome::check {

struct TScriptString {
  std::string Value{};        // with its escapes resolved, as the script sees it
  int Line = 1;               // 1-based within the code
  bool Joined = false;        // a "+" before or after it: part of a text built at run time
  bool OpenArgument = false;  // the first argument of an open(...) call
  bool Navigates = false;     // opened, or assigned to location or href: an address the page goes to
};

struct TScriptCall {
  std::string Function{};
  int Line = 1;
  bool Definition = false;       // "function name(" rather than a call
  bool LiteralArgument = false;  // called with exactly one string literal
  std::string Argument{};
};

// Whether a click handler keeps the click from following its link.
enum class TClickCancel { Never, Sometimes, Always };

struct TScriptScan {
  std::vector<TScriptString> Strings{};
  std::vector<TScriptCall> Calls{};                 // only of the functions asked for
  TClickCancel CancelsClick = TClickCancel::Never;  // "return false" or preventDefault(), read as a handler
};

TScriptScan ScanScript(std::string_view code, const std::vector<std::string_view>& functions);

enum class TScriptTokenKind { Identifier, Number, String, Punct, Regex };

struct TScriptToken {
  TScriptTokenKind Kind;
  std::string Text;  // a string's value with its escapes resolved; one character of punctuation
  int Line;
  size_t Offset = 0;      // where the token starts in the code, to tell "=>" from "= >"
  bool Template = false;  // a string written in backquotes
};

// The tokens the scan above works on, for other checks of the same code.
std::vector<TScriptToken> TokenizeScript(std::string_view code);

}  // namespace welcome::check
