#pragma once

// Finds what the IE11 engine lacks in a style sheet, a style element or a style attribute, read through
// the CSS tokenizer: declarations rule by rule, so that a prefixed form beside a feature counts, and
// the selectors of each rule.

#include <string>
#include <string_view>
#include <vector>

#include "EngineFeatureTable.h"

namespace welcome::check {

struct TCssImport {
  std::string Address{};
  int Line = 1;
};

struct TCssScan {
  std::vector<TEngineHit> Hits{};
  std::vector<TCssImport> Imports{};  // @import rules, which load further sheets
};

// A style attribute holds declarations only; a sheet holds rules.
enum class TCssText { Sheet, Declarations };

TCssScan ScanCss(std::string_view css, TCssText kind);

}  // namespace welcome::check
