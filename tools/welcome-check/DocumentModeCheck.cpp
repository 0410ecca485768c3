#include "DocumentModeCheck.h"

#include <algorithm>
#include <string>

#include "TextMatch.h"

namespace welcome::check {
namespace {

constexpr std::string_view kHttpEquiv = "x-ua-compatible";

std::string Shows(int mode) {
  return "the Windows launcher shows this page in IE" + std::to_string(mode) + " document mode";
}

std::string TheFix() { return "make " + std::string(kDocumentModeMeta) + " the first thing in <head>"; }

// The mode a content value such as "IE=edge", "IE=9; IE=8" or "IE=EmulateIE7" gives: the highest mode
// it names, 11 for edge (the best the engine has), 0 when it names none.
int ModeOf(std::string_view content) {
  const std::string text = LowerAscii(content);
  int best = 0;
  for (size_t at = text.find("ie="); at != std::string::npos; at = text.find("ie=", at + 3)) {
    std::string_view value = std::string_view(text).substr(at + 3);
    value = value.substr(0, value.find_first_of(",; "));
    if (value == "edge") return 11;
    if (value.starts_with("emulateie")) value.remove_prefix(9);
    int mode = 0;
    for (const char c : value) {
      if (c < '0' || c > '9') break;
      mode = std::min(mode * 10 + (c - '0'), 100);
    }
    best = std::max(best, mode);
  }
  return best;
}

TFinding Problem(TSeverity severity, int line, std::string message) {
  return {.Severity = severity, .Area = TArea::Pages, .Line = line, .Message = std::move(message)};
}

constexpr std::string_view kDoctype = "<!DOCTYPE html>";

// Without a doctype at its very top the engine lays the page out by its old quirks rules (another box
// model, tables that do not inherit fonts), whatever the page's own style sheet expects: as much an
// error as the old document mode a missing X-UA-Compatible meta gives.
std::vector<TFinding> CheckDoctype(const TDoctype& doctype) {
  if (doctype.First) return {};
  const std::string fix = "; fix: make " + std::string(kDoctype) + " the page's first line";
  if (!doctype.Found)
    return {Problem(TSeverity::Error, doctype.BeforeLine == 0 ? 1 : doctype.BeforeLine,
                    "the page has no " + std::string(kDoctype) +
                        ", so the Windows launcher's engine shows it in quirks mode" + fix)};
  return {Problem(TSeverity::Error, doctype.BeforeLine,
                  doctype.Before + " stands before " + std::string(kDoctype) +
                      ", which throws the page into quirks mode in the Windows launcher's engine; fix: "
                      "nothing but white space before the doctype")};
}

std::vector<TFinding> CheckModeMeta(const THtmlPage& page) {
  const auto isModeMeta = [](const THeadElement& e) { return e.Name == "meta" && e.HttpEquiv == kHttpEquiv; };
  const auto meta = std::find_if(page.Head.begin(), page.Head.end(), isModeMeta);
  if (meta == page.Head.end()) {
    const auto stray = std::find_if(page.MetasOutsideHead.begin(), page.MetasOutsideHead.end(), isModeMeta);
    if (stray != page.MetasOutsideHead.end())
      return {Problem(TSeverity::Error, stray->Line,
                      Shows(7) +
                          ": its X-UA-Compatible meta is not in the page's head, where alone it counts; " +
                          TheFix())};
    return {Problem(TSeverity::Error, page.Head.empty() ? 1 : page.Head.front().Line,
                    Shows(7) + ": add " + std::string(kDocumentModeMeta) + " as the first thing in <head>")};
  }
  // Anything but another meta settles the mode before the meta is read.
  const auto before =
      std::find_if(page.Head.begin(), meta, [](const THeadElement& e) { return e.Name != "meta"; });
  if (before != meta)
    return {Problem(TSeverity::Error, meta->Line,
                    Shows(7) + ": its X-UA-Compatible meta comes after the <" + before->Name + "> on line " +
                        std::to_string(before->Line) + ", which settles the mode first; " + TheFix())};
  const int mode = ModeOf(meta->Content);
  if (mode >= 11) return {};
  const std::string asked = "content " + InQuotes(meta->Content);
  if (mode == 0)
    return {Problem(
        TSeverity::Error, meta->Line,
        Shows(7) + ": the meta's " + asked + " names no IE mode; write " + std::string(kDocumentModeMeta))};
  return {Problem(mode < 8 ? TSeverity::Error : TSeverity::Warning, meta->Line,
                  Shows(mode) + " (" + asked + "), not with the whole IE11 engine; write " +
                      std::string(kDocumentModeMeta))};
}

}  // namespace

std::vector<TFinding> CheckDocumentMode(const THtmlPage& page) {
  std::vector<TFinding> findings = CheckDoctype(page.Doctype);
  for (auto& finding : CheckModeMeta(page)) findings.push_back(std::move(finding));
  return findings;
}

}  // namespace welcome::check
