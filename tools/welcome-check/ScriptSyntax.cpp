#include "ScriptSyntax.h"

#include <tree_sitter/api.h>

#include <memory>
#include <string>

#include "EngineGaps.h"

extern "C" const TSLanguage* tree_sitter_javascript();

namespace welcome::check {
namespace {

struct TParserDelete {
  void operator()(TSParser* parser) const { ts_parser_delete(parser); }
};
struct TTreeDelete {
  void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};

// Scripts nested deeper than any real one are not walked further, so that no script can make the walk
// run out of stack.
constexpr int kMaxDepth = 400;

class TSyntaxWalker {
 public:
  explicit TSyntaxWalker(std::string_view code) : FCode(code) {}

  std::vector<TSyntaxUse> Run() {
    const std::unique_ptr<TSParser, TParserDelete> parser(ts_parser_new());
    if (!parser || !ts_parser_set_language(parser.get(), tree_sitter_javascript())) return {};
    const std::unique_ptr<TSTree, TTreeDelete> tree(
        ts_parser_parse_string(parser.get(), nullptr, FCode.data(), static_cast<uint32_t>(FCode.size())));
    if (!tree) return {};
    Walk(ts_tree_root_node(tree.get()), {}, 0);
    return std::move(FUses);
  }

 private:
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
    if (depth > kMaxDepth) return;
    Check(node, parentType);
    const std::string_view type = Type(node);
    const uint32_t count = ts_node_named_child_count(node);
    for (uint32_t i = 0; i < count; ++i) Walk(ts_node_named_child(node, i), type, depth + 1);
  }

  // NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
  void Check(TSNode node, std::string_view parentType) {
    const std::string_view type = Type(node);
    if (type == "arrow_function") {
      Use(node, "=>", "javascript.functions.arrow_functions");
      if (HasToken(node, "async")) Use(node, "async/await", "javascript.operators.async_function");
    } else if (type == "template_string") {
      Use(node, "`...` (template literal)", "javascript.grammar.template_literals");
    } else if (type == "class_declaration" || type == "class") {
      Use(node, "class", "javascript.statements.class");
    } else if (type == "spread_element") {
      Use(node, "...", "javascript.operators.spread");
    } else if (type == "rest_pattern") {
      Use(node, "...", "javascript.functions.rest_parameters");
    } else if (type == "assignment_pattern" && parentType == "formal_parameters") {
      Use(node, "default parameter", "javascript.functions.default_parameters");
    } else if ((type == "function_declaration" || type == "function_expression" || type == "function" ||
                type == "method_definition" || type == "generator_function_declaration" ||
                type == "generator_function") &&
               HasToken(node, "async")) {
      Use(node, "async/await", "javascript.statements.async_function");
    } else if (type == "await_expression") {
      Use(node, "async/await", "javascript.operators.await");
    } else if (type == "for_statement") {
      const TSNode initializer = ts_node_child_by_field_name(node, "initializer", 11);
      if (!ts_node_is_null(initializer) && Type(initializer) == "lexical_declaration")
        Use(node, "let or const in a for loop", {});
    } else if (type == "for_in_statement") {
      if (HasToken(node, "let") || HasToken(node, "const")) Use(node, "let or const in a for loop", {});
      if (HasToken(node, "of")) Use(node, "for (... of ...)", "javascript.statements.for_of");
    } else if (type == "object_pattern" || type == "array_pattern") {
      Use(node, "destructuring", "javascript.operators.destructuring");
    } else if (type == "optional_chain") {
      Use(node, "?.", "javascript.operators.optional_chaining");
    } else if (type == "binary_expression") {
      if (HasToken(node, "??")) Use(node, "??", "javascript.operators.nullish_coalescing");
      if (HasToken(node, "**")) Use(node, "**", "javascript.operators.exponentiation");
    } else if (type == "augmented_assignment_expression") {
      if (HasToken(node, "**=")) Use(node, "**", "javascript.operators.exponentiation_assignment");
      if (HasToken(node, "?\?=")) Use(node, "?\?=", "javascript.operators.nullish_coalescing_assignment");
      if (HasToken(node, "||=")) Use(node, "||=", "javascript.operators.logical_or_assignment");
      if (HasToken(node, "&&=")) Use(node, "&&=", "javascript.operators.logical_and_assignment");
    } else if (type == "generator_function_declaration" || type == "generator_function" ||
               (type == "method_definition" && HasToken(node, "*"))) {
      Use(node, "function*", "javascript.statements.generator_function");
    } else if (type == "number") {
      CheckNumber(node);
    } else if (type == "regex") {
      CheckRegex(node);
    } else if (type == "shorthand_property_identifier") {
      Use(node, "shorthand property", "javascript.operators.object_initializer.shorthand_property_names");
    } else if (type == "computed_property_name") {
      Use(node, "computed key", "javascript.operators.object_initializer.computed_property_names");
    } else if (type == "catch_clause" && ts_node_is_null(ts_node_child_by_field_name(node, "parameter", 9))) {
      Use(node, "catch without a binding", "javascript.statements.try_catch.optional_catch_binding");
    } else if (type == "meta_property") {
      Use(node, "new.target", "javascript.operators.new_target");
    } else if (type == "import") {
      Use(node, "import", "javascript.operators.import");
    } else if (type == "import_statement") {
      Use(node, "import", "javascript.statements.import");
    } else if (type == "export_statement") {
      Use(node, "export", "javascript.statements.export");
    } else if (type == "escape_sequence" && Text(node).starts_with("\\u{")) {
      Use(node, "\\u{...} escape", "javascript.grammar.unicode_point_escapes");
    }
    // A method written in an object literal, async and generator ones too.
    if (type == "method_definition" && parentType == "object")
      Use(node, "shorthand method", "javascript.operators.object_initializer.shorthand_method_names");
  }

  void CheckNumber(TSNode node) {
    const std::string_view text = Text(node);
    if (text.find('_') != std::string_view::npos)
      Use(node, "numeric separator", "javascript.grammar.numeric_separators");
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

  std::string_view FCode;
  std::vector<TSyntaxUse> FUses;
};

}  // namespace

std::vector<TSyntaxUse> FindLaterSyntax(std::string_view code) { return TSyntaxWalker(code).Run(); }

}  // namespace welcome::check
