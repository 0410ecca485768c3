#pragma once

// Finds what the IE11 engine lacks in a style sheet, a style element or a style attribute, read through
// the CSS tokenizer: declarations rule by rule, so that a prefixed form beside a feature counts, and
// the selectors of each rule.

#include <string>
#include <string_view>
#include <utility>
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
  // The bytes of each declaration that the engine drops after one of the same property that it keeps:
  // no finding, but gone from what the engine shows.
  std::vector<std::pair<size_t, size_t>> DroppedFallbacks{};
};

// A style attribute holds declarations only; a sheet holds rules.
enum class TCssText { Sheet, Declarations };

TCssScan ScanCss(std::string_view css, TCssText kind);

}  // namespace welcome::check
