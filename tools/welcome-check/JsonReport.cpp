#include "JsonReport.h"

#include <nlohmann/json.hpp>

#include "CheckOptions.h"
#include "util/Windows1252.h"

namespace welcome::check {
namespace {

using TJson = nlohmann::ordered_json;

// Raised whenever a field is added, renamed or changes meaning.
constexpr int kSchemaVersion = 3;

const char* SeverityName(TSeverity severity) {
  switch (severity) {
    case TSeverity::Error:
      return "error";
    case TSeverity::Warning:
      return "warning";
    case TSeverity::Info:
      break;
  }
  return "note";
}

const char* AreaName(TArea area) {
  switch (area) {
    case TArea::Settings:
      return "settings";
    case TArea::Files:
      return "files";
    case TArea::Pages:
      break;
  }
  return "pages";
}

TJson Settings(const TCheckReport& report) {
  TJson settings = TJson::array();
  for (const auto& fact : report.Settings)
    settings.push_back({{"key", DiscTextToUtf8(fact.Key)},
                        {"role", fact.Role},
                        {"value", DiscTextToUtf8(fact.Value)},
                        {"line", fact.Line},
                        {"from_file", fact.Line > 0 && fact.Why.empty()},
                        {"line_text", DiscTextToUtf8(fact.LineText)},
                        {"why_default", DiscTextToUtf8(fact.Why)}});
  return settings;
}

TJson Languages(const TCheckReport& report) {
  TJson languages = TJson::array();
  for (const auto& language : report.Languages)
    languages.push_back({{"tag", DiscTextToUtf8(language.Tag)},
                         {"start_page", DiscTextToUtf8(language.StartPage)},
                         {"caption", DiscTextToUtf8(language.Caption)}});
  return languages;
}

TJson Files(const TCheckReport& report) {
  TJson files = TJson::array();
  for (const auto& file : report.Files)
    files.push_back({{"role", file.Role},
                     {"path", DiscTextToUtf8(file.Path)},
                     {"present", file.Present},
                     {"found_as", DiscTextToUtf8(file.FoundAs)},
                     {"readable", !file.Unreadable},
                     {"kind", file.Kind},
                     {"state", file.State},
                     {"used_by", file.UsedBy},
                     {"note", DiscTextToUtf8(file.Note)}});
  return files;
}

TJson Commands(const TCheckReport& report) {
  TJson commands = TJson::array();
  for (const auto& command : report.Commands)
    commands.push_back({{"page", DiscTextToUtf8(command.Page)},
                        {"line", command.Line},
                        {"source", DiscTextToUtf8(command.Source)},
                        {"url", DiscTextToUtf8(command.Url)},
                        {"command", command.Command},
                        {"argument", DiscTextToUtf8(command.Argument)},
                        {"cancelled", command.Cancelled},
                        {"outcome", DiscTextToUtf8(command.Outcome)}});
  return commands;
}

TJson Findings(const TCheckReport& report) {
  TJson findings = TJson::array();
  for (const auto& finding : report.Findings)
    findings.push_back({{"severity", SeverityName(finding.Severity)},
                        {"area", AreaName(finding.Area)},
                        {"file", DiscTextToUtf8(finding.File)},
                        {"line", finding.Line},
                        {"command", finding.Command},
                        {"could_not_check", finding.Unchecked},
                        {"message", DiscTextToUtf8(finding.Message)}});
  return findings;
}

TJson Pictures(const TCheckReport& report) {
  TJson pictures = TJson::array();
  for (const auto& picture : report.Pictures)
    pictures.push_back({{"page", DiscTextToUtf8(picture.Page)},
                        {"picture", DiscTextToUtf8(picture.Picture)},
                        {"width", picture.Width},
                        {"height", picture.Height},
                        {"first_paint_ms", picture.FirstPaintMilliseconds},
                        {"windows_picture", DiscTextToUtf8(picture.WindowsPicture)}});
  return pictures;
}

}  // namespace

std::string FormatJsonReport(const TCheckReport& report) {
  TJson pages = TJson::array();
  for (const auto& page : report.Pages) pages.push_back(DiscTextToUtf8(page));
  TJson json = {
      {"schema_version", kSchemaVersion},
      {"disc", DiscTextToUtf8(report.Disc)},
      {"target", TargetName(report.Target)},
      {"settings_file", {{"path", report.SettingsFile}, {"present", report.SettingsPresent}}},
      {"settings", Settings(report)},
      {"languages", Languages(report)},
      {"files", Files(report)},
      {"pages", std::move(pages)},
      {"commands", Commands(report)},
      {"findings", Findings(report)},
      {"previews", Pictures(report)},
      {"errors", report.Count(TSeverity::Error)},
      {"warnings", report.Count(TSeverity::Warning)},
      {"notes", report.Count(TSeverity::Info)},
      {"could_not_check", report.CountUnchecked()},
      {"exit_code", report.ExitCode()},
  };
  // One line for each disc, so that a run over several discs is a stream of JSON objects.
  if (!report.ImageView.empty()) json["image_view"] = report.ImageView;
  return json.dump() + "\n";
}

}  // namespace welcome::check
