#pragma once

// Finds what the IE11 engine lacks in a page's script, read through the checker's script tokenizer.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFeatureTable.h"

namespace welcome::check {

// Global objects and methods a page tests for (typeof X) or defines itself (X.prototype.f = ...), so
// that their use has a fallback.
using TScriptFallbacks = std::set<std::string>;

void FindScriptFallbacks(std::string_view code, TScriptFallbacks& fallbacks);
std::vector<TEngineHit> ScanScriptFeatures(std::string_view code, const TScriptFallbacks& fallbacks);

}  // namespace welcome::check
