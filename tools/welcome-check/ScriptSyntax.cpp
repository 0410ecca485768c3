/*
 * Parses a script with tree-sitter's JavaScript grammar and lists the later syntax used in it.
 * FindLaterSyntax makes a walker, whose Run parses the code and gives the root to Walk; Walk
 * passes a node to Check and then goes down into its named children, so a node's uses come before
 * those of the nodes inside it. Check tries the table of node types first and leaves other nodes
 * to the checks for particular forms. Findings go through Use into FUses. If the parser cannot be
 * set up or gives no tree, the list is empty.
 */
#include "ScriptSyntax.h"

#include <tree_sitter/api.h>

#include <array>
#include <memory>
#include <string>

#include "EngineGaps.h"

// Comes from the grammar library, with C linkage so that the linker finds its plain name. It is
// declared by hand, so the signature has to match the library's.
extern "C" const TSLanguage* tree_sitter_javascript();

namespace welcome::check {
namespace {

// What the library allocates has to go back through its own functions. As unique_ptr deleters,
// these two run on each return path of Run, and not for a null pointer.
struct TParserDelete {
  void operator()(TSParser* parser) const { ts_parser_delete(parser); }
};
struct TTreeDelete {
  void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};

// Scripts nested deeper than any real one are not walked further, so that no script can make the walk
// run out of stack.
constexpr int kMaxDepth = 400;

// Nodes that are later syntax whatever they hold: what the report shows, and the browser data's key.
struct TLaterNode {
  // The node type as the grammar spells it, compared as a whole. A misspelt type still compiles
  // and simply matches no node.
  std::string_view Type;
  std::string_view Shown;
  std::string_view Key;
};

// The size has to follow the rows: one row too many does not compile, one too few leaves a row of
// empty texts. A class statement and a class expression are different node types, hence two rows
// for class.
constexpr std::array<TLaterNode, 15> kLaterNodes = {{
    {"template_string", "`...` (template literal)", "javascript.grammar.template_literals"},
    {"class_declaration", "class", "javascript.statements.class"},
    {"class", "class", "javascript.statements.class"},
    {"spread_element", "...", "javascript.operators.spread"},
    {"rest_pattern", "...", "javascript.functions.rest_parameters"},
    {"await_expression", "async/await", "javascript.operators.await"},
    {"object_pattern", "destructuring", "javascript.operators.destructuring"},
    {"array_pattern", "destructuring", "javascript.operators.destructuring"},
    {"optional_chain", "?.", "javascript.operators.optional_chaining"},
    {"shorthand_property_identifier", "shorthand property",
     "javascript.operators.object_initializer.shorthand_property_names"},
    {"computed_property_name", "computed key",
     "javascript.operators.object_initializer.computed_property_names"},
    {"meta_property", "new.target", "javascript.operators.new_target"},
    {"import", "import", "javascript.operators.import"},
    {"import_statement", "import", "javascript.statements.import"},
    {"export_statement", "export", "javascript.statements.export"},
}};

// Operators that are later syntax, by the node that holds them.
struct TLaterOperator {
  std::string_view Type;
  // The operator as the whole text of one unnamed child, so "**" does not match the "**=" of an
  // assignment.
  std::string_view Token;
  std::string_view Shown;
  std::string_view Key;
};

// The backslash in "?\?=" changes nothing in the text: it keeps the literal from holding a
// trigraph, which older C++ turned into "#".
constexpr std::array<TLaterOperator, 6> kLaterOperators = {{
    {"binary_expression", "??", "??", "javascript.operators.nullish_coalescing"},
    {"binary_expression", "**", "**", "javascript.operators.exponentiation"},
    {"augmented_assignment_expression", "**=", "**", "javascript.operators.exponentiation_assignment"},
    {"augmented_assignment_expression", "?\?=", "?\?=", "javascript.operators.nullish_coalescing_assignment"},
    {"augmented_assignment_expression", "||=", "||=", "javascript.operators.logical_or_assignment"},
    {"augmented_assignment_expression", "&&=", "&&=", "javascript.operators.logical_and_assignment"},
}};

class TSyntaxWalker {
 public:
  explicit TSyntaxWalker(std::string_view code) : FCode(code) {}

  std::vector<TSyntaxUse> Run() {
    const std::unique_ptr<TSParser, TParserDelete> parser(ts_parser_new());
    // Setting the language fails when the grammar's ABI version does not suit the library. The
    // empty result then looks the same as that of a script without later syntax.
    if (!parser || !ts_parser_set_language(parser.get(), tree_sitter_javascript())) return {};
    const std::unique_ptr<TSTree, TTreeDelete> tree(
        ts_parser_parse_string(parser.get(), nullptr, FCode.data(), static_cast<uint32_t>(FCode.size())));
    if (!tree) return {};
    // Nodes point into the tree, so the tree has to live until the walk returns.
    Walk(ts_tree_root_node(tree.get()), {}, 0);
    return std::move(FUses);
  }

 private:
  // A range that does not fit the code gives an empty view, so that substr cannot throw.
  std::string_view Text(TSNode node) const {
    const uint32_t begin = ts_node_start_byte(node);
    const uint32_t end = ts_node_end_byte(node);
    return end <= FCode.size() && begin <= end ? FCode.substr(begin, end - begin) : std::string_view();
  }

  void Use(TSNode node, std::string_view shown, std::string_view key) {
    FUses.push_back(
        {.Shown = shown, .Key = key, .Line = static_cast<int>(ts_node_start_point(node).row) + 1});
  }

  // Whether one of the node's unnamed children (a keyword or an operator) is text.
  static bool HasToken(TSNode node, std::string_view text) {
    // Direct children alone are looked at: an async function inside the body of another does not
    // make the outer one async.
    const uint32_t count = ts_node_child_count(node);
    for (uint32_t i = 0; i < count; ++i) {
      const TSNode child = ts_node_child(node, i);
      if (!ts_node_is_named(child) && ts_node_type(child) == text) return true;
    }
    return false;
  }

  static std::string_view Type(TSNode node) { return ts_node_type(node); }

  // The parent's type is handed down: the library finds a node's parent only by a walk from the root.
  void Walk(TSNode node, std::string_view parentType, int depth) {
    // The root has depth 0, and nodes at depth 400 are still checked. What lies deeper is left out
    // without a sign in the result.
    if (depth > kMaxDepth) return;
    Check(node, parentType);
    const std::string_view type = Type(node);
    const uint32_t count = ts_node_named_child_count(node);
    // Unnamed children are not visited. The keyword in a class declaration is one, and its type
    // text equals the "class" row of the table, so visiting it would count the class twice.
    for (uint32_t i = 0; i < count; ++i) Walk(ts_node_named_child(node, i), type, depth + 1);
  }

  // The first branch that fits takes the node, so a type added to kLaterNodes no longer reaches
  // the checks after it. The last test stands apart: "{ async f() {} }" gives async/await from
  // CheckFunction and then a shorthand method.
  void Check(TSNode node, std::string_view parentType) {
    const std::string_view type = Type(node);
    if (const TLaterNode* later = LaterNodeOf(type))
      Use(node, later->Shown, later->Key);
    else if (type == "number")
      CheckNumber(node);
    else if (type == "regex")
      CheckRegex(node);
    else if (type == "for_statement" || type == "for_in_statement")
      CheckForLoop(node, type);
    else if (type == "binary_expression" || type == "augmented_assignment_expression")
      CheckOperators(node, type);
    else if (!CheckFunction(node, type))
      CheckOneForm(node, type, parentType);
    // A method written in an object literal, async and generator ones too.
    if (type == "method_definition" && parentType == "object")
      Use(node, "shorthand method", "javascript.operators.object_initializer.shorthand_method_names");
  }

  static const TLaterNode* LaterNodeOf(std::string_view type) {
    for (const auto& later : kLaterNodes)
      if (later.Type == type) return &later;
    return nullptr;
  }

  // Arrow functions, async functions and generators; false for a node that is none of them.
  bool CheckFunction(TSNode node, std::string_view type) {
    if (type == "arrow_function") {
      // An async arrow function gives two uses, one for the arrow and one for async.
      Use(node, "=>", "javascript.functions.arrow_functions");
      if (HasToken(node, "async")) Use(node, "async/await", "javascript.operators.async_function");
      return true;
    }
    // Tested before the generators, so "async function* f() {}" is reported as async/await alone.
    if ((type == "function_declaration" || type == "function_expression" || type == "function" ||
         type == "method_definition" || type == "generator_function_declaration" ||
         type == "generator_function") &&
        HasToken(node, "async")) {
      Use(node, "async/await", "javascript.statements.async_function");
      return true;
    }
    if (type == "generator_function_declaration" || type == "generator_function" ||
        (type == "method_definition" && HasToken(node, "*"))) {
      Use(node, "function*", "javascript.statements.generator_function");
      return true;
    }
    return false;
  }

  void CheckForLoop(TSNode node, std::string_view type) {
    if (type == "for_statement") {
      // The number is the length of the field name, which the C API takes beside it, so the two
      // have to change together. With let or const the initializer is a lexical_declaration; with
      // var it is another type, and nothing is reported.
      const TSNode initializer = ts_node_child_by_field_name(node, "initializer", 11);
      if (!ts_node_is_null(initializer) && Type(initializer) == "lexical_declaration")
        Use(node, "let or const in a for loop", {});
      return;
    }
    // Both for...in and for...of are this node type, and the keyword tells them apart. "for (const
    // x of list)" gives two uses, "for (var k in o)" none.
    if (HasToken(node, "let") || HasToken(node, "const")) Use(node, "let or const in a for loop", {});
    if (HasToken(node, "of")) Use(node, "for (... of ...)", "javascript.statements.for_of");
  }

  void CheckOperators(TSNode node, std::string_view type) {
    for (const auto& later : kLaterOperators)
      if (later.Type == type && HasToken(node, later.Token)) Use(node, later.Shown, later.Key);
  }

  // Nodes that are later syntax in one form only: a default parameter, a catch without a binding, a
  // \u{...} escape.
  void CheckOneForm(TSNode node, std::string_view type, std::string_view parentType) {
    // The parent decides, because the same node type also occurs in destructuring: in "[a = 1] =
    // x" the array_pattern around it is already reported from the table.
    if (type == "assignment_pattern" && parentType == "formal_parameters")
      Use(node, "default parameter", "javascript.functions.default_parameters");
    else if (type == "catch_clause" && ts_node_is_null(ts_node_child_by_field_name(node, "parameter", 9)))
      Use(node, "catch without a binding", "javascript.statements.try_catch.optional_catch_binding");
    else if (type == "escape_sequence" && Text(node).starts_with("\\u{"))
      Use(node, "\\u{...} escape", "javascript.grammar.unicode_point_escapes");
  }

  void CheckNumber(TSNode node) {
    const std::string_view text = Text(node);
    // These tests do not exclude each other: "0b1010_0001" is reported for its separator and again
    // for its prefix.
    if (text.find('_') != std::string_view::npos)
      Use(node, "numeric separator", "javascript.grammar.numeric_separators");
    // The size test keeps text[1] from being read in a one-digit number such as "0".
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B'))
      Use(node, "0b binary literal", "javascript.grammar.binary_numeric_literals");
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'o' || text[1] == 'O'))
      Use(node, "0o octal literal", "javascript.grammar.octal_numeric_literals");
  }

  void CheckRegex(TSNode node) {
    const TSNode flags = ts_node_child_by_field_name(node, "flags", 5);
    if (!ts_node_is_null(flags))
      for (const char flag : Text(flags))
        if (gaps::JsRegexFlag(flag)) {
          Use(node, "regular expression flag", {});  // the flags the data lists, above
          break;
        }
    const std::string_view pattern = Text(ts_node_child_by_field_name(node, "pattern", 7));
    // The character after "(?<" tells the two forms apart: "(?<=a)b" has "=" there, "(?<year>x)"
    // has "y". A "(?<" right behind a backslash is passed over; the first other one is reported
    // and ends the loop, so an expression gives at most one use here.
    for (size_t at = pattern.find("(?<"); at != std::string_view::npos; at = pattern.find("(?<", at + 1)) {
      if (at > 0 && pattern[at - 1] == '\\') continue;
      const bool behind = at + 3 < pattern.size() && (pattern[at + 3] == '=' || pattern[at + 3] == '!');
      if (behind)
        Use(node, "lookbehind in a regular expression",
            "javascript.regular_expressions.lookbehind_assertion");
      else
        Use(node, "named group in a regular expression",
            "javascript.regular_expressions.named_capturing_group");
      break;
    }
  }

  // A view of the caller's text, which has to outlive the walk. The uses do not point into it:
  // what they show and their keys are literals of this file, so the result may outlive the code.
  std::string_view FCode;
  std::vector<TSyntaxUse> FUses;
};

}  // namespace

std::vector<TSyntaxUse> FindLaterSyntax(std::string_view code) { return TSyntaxWalker(code).Run(); }

}  // namespace welcome::check
