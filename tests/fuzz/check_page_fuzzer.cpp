// Feeds arbitrary bytes to the checker's page scanning: the same text as a style sheet, a style
// attribute, a script and an HTML page. Each must come back, and every line it names must lie in the text.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CssFeatureScan.h"
#include "HtmlPage.h"
#include "ScriptFeatureScan.h"
#include "ScriptScan.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The most lines the text can have, whichever of CR, LF and form feed a scanner counts as a line end.
int MostLinesOf(std::string_view text) {
  return 1 + static_cast<int>(std::count_if(text.begin(), text.end(),
                                            [](char c) { return c == '\n' || c == '\r' || c == '\f'; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace welcome::check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = MostLinesOf(text);

  for (const auto kind : {TCssText::Sheet, TCssText::Declarations}) {
    const TCssScan css = ScanCss(text, kind);
    for (const auto& import : css.Imports) Require(import.Line >= 1 && import.Line <= lines);
    for (const auto& hit : css.Hits) Require(hit.Line >= 1 && hit.Line <= lines);
  }

  static const std::vector<std::string_view> kFunctions = {"ts_doit", "ts_weblink", "tsShowYouTube"};
  const TScriptScan script = ScanScript(text, kFunctions);
  for (const auto& string : script.Strings) Require(string.Line >= 1 && string.Line <= lines);
  for (const auto& call : script.Calls) Require(call.Line >= 1 && call.Line <= lines);
  for (const auto& token : TokenizeScript(text)) Require(token.Offset <= text.size());
  TScriptFallbacks fallbacks;
  FindScriptFallbacks(text, fallbacks);
  for (const auto& hit : ScanScriptFeatures(text, fallbacks)) Require(hit.Line >= 1 && hit.Line <= lines);

  const THtmlPage page = ParseHtmlText(std::string(text));
  Require(page.Read);
  for (const auto& reference : page.References) Require(reference.Line >= 0 && reference.Line <= lines);
  for (const auto& pageScript : page.Scripts) Require(pageScript.Line >= 0 && pageScript.Line <= lines);
  return 0;
}
