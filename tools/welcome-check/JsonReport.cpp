#include "JsonReport.h"

#include <nlohmann/json.hpp>

namespace welcome::check {
namespace {

using TJson = nlohmann::ordered_json;

// Raised whenever a field is added, renamed or changes meaning.
constexpr int kSchemaVersion = 2;

// Length of the valid UTF-8 sequence starting at the byte, or 0 when none starts there.
size_t Utf8SequenceAt(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not valid UTF-8.
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
    return 0;
  return length;
}

// JSON text is Unicode; settings files and pages written on Windows are often in its 8-bit code page.
// A byte that starts no valid UTF-8 sequence is read as the Latin-1 character of that number.
std::string AsUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else if (const size_t length = Utf8SequenceAt(text, i); length > 0) {
      out.append(text.substr(i, length));
      i += length - 1;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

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

const char* TargetName(TCheckTarget target) {
  switch (target) {
    case TCheckTarget::Windows:
      return "windows";
    case TCheckTarget::Linux:
      return "linux";
    case TCheckTarget::Both:
      break;
  }
  return "both";
}

TJson Settings(const TCheckReport& report) {
  TJson settings = TJson::array();
  for (const auto& fact : report.Settings)
    settings.push_back({{"key", AsUtf8(fact.Key)},
                        {"role", fact.Role},
                        {"value", AsUtf8(fact.Value)},
                        {"line", fact.Line},
                        {"from_file", fact.Line > 0 && fact.Why.empty()},
                        {"line_text", AsUtf8(fact.LineText)},
                        {"why_default", AsUtf8(fact.Why)}});
  return settings;
}

TJson Files(const TCheckReport& report) {
  TJson files = TJson::array();
  for (const auto& file : report.Files)
    files.push_back({{"role", file.Role},
                     {"path", AsUtf8(file.Path)},
                     {"present", file.Present},
                     {"found_as", AsUtf8(file.FoundAs)},
                     {"readable", !file.Unreadable},
                     {"kind", file.Kind},
                     {"used_by", file.UsedBy},
                     {"note", AsUtf8(file.Note)}});
  return files;
}

TJson Commands(const TCheckReport& report) {
  TJson commands = TJson::array();
  for (const auto& command : report.Commands)
    commands.push_back({{"page", AsUtf8(command.Page)},
                        {"line", command.Line},
                        {"source", AsUtf8(command.Source)},
                        {"url", AsUtf8(command.Url)},
                        {"command", command.Command},
                        {"argument", AsUtf8(command.Argument)},
                        {"cancelled", command.Cancelled},
                        {"outcome", AsUtf8(command.Outcome)}});
  return commands;
}

TJson Findings(const TCheckReport& report) {
  TJson findings = TJson::array();
  for (const auto& finding : report.Findings)
    findings.push_back({{"severity", SeverityName(finding.Severity)},
                        {"area", AreaName(finding.Area)},
                        {"file", AsUtf8(finding.File)},
                        {"line", finding.Line},
                        {"command", finding.Command},
                        {"could_not_check", finding.Unchecked},
                        {"message", AsUtf8(finding.Message)}});
  return findings;
}

}  // namespace

std::string FormatJsonReport(const TCheckReport& report) {
  TJson pages = TJson::array();
  for (const auto& page : report.Pages) pages.push_back(AsUtf8(page));
  const TJson json = {
      {"schema_version", kSchemaVersion},
      {"disc", AsUtf8(report.Disc)},
      {"target", TargetName(report.Target)},
      {"settings_file", {{"path", report.SettingsFile}, {"present", report.SettingsPresent}}},
      {"settings", Settings(report)},
      {"files", Files(report)},
      {"pages", std::move(pages)},
      {"commands", Commands(report)},
      {"findings", Findings(report)},
      {"errors", report.Count(TSeverity::Error)},
      {"warnings", report.Count(TSeverity::Warning)},
      {"notes", report.Count(TSeverity::Info)},
      {"could_not_check", report.CountUnchecked()},
      {"exit_code", report.ExitCode()},
  };
  // One line for each disc, so that a run over several discs is a stream of JSON objects.
  return json.dump() + "\n";
}

}  // namespace welcome::check
