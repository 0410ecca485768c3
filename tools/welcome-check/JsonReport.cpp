#include "JsonReport.h"

#include <cstdio>
#include <sstream>

namespace welcome::check {
namespace {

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

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char escape[8];
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
    } else if (const size_t length = byte >= 0x80 ? Utf8SequenceAt(text, i) : 0; length > 0) {
      out.append(text.substr(i, length));
      i += length - 1;
    } else {
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    }
  }
  return out + "\"";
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

template <typename T, typename F>
void WriteArray(std::ostream& out, const std::vector<T>& items, F writeItem) {
  out << "[";
  for (size_t i = 0; i < items.size(); ++i) {
    out << (i == 0 ? "\n    " : ",\n    ");
    writeItem(items[i]);
  }
  out << (items.empty() ? "]" : "\n  ]");
}

}  // namespace

std::string FormatJsonReport(const TCheckReport& report) {
  std::ostringstream out;
  out << "{\n  \"disc\": " << Quote(report.Disc) << ",\n";
  out << "  \"settings_file\": {\"path\": " << Quote(report.SettingsFile)
      << ", \"present\": " << (report.SettingsPresent ? "true" : "false") << "},\n";
  out << "  \"settings\": ";
  WriteArray(out, report.Settings, [&](const TSettingFact& fact) {
    out << "{\"key\": " << Quote(fact.Key) << ", \"role\": " << Quote(fact.Role)
        << ", \"value\": " << Quote(fact.Value) << ", \"line\": " << fact.Line
        << ", \"from_file\": " << (fact.Line > 0 && fact.Why.empty() ? "true" : "false")
        << ", \"line_text\": " << Quote(fact.LineText) << ", \"why_default\": " << Quote(fact.Why) << "}";
  });
  out << ",\n  \"files\": ";
  WriteArray(out, report.Files, [&](const TDiscFile& file) {
    out << "{\"role\": " << Quote(file.Role) << ", \"path\": " << Quote(file.Path)
        << ", \"present\": " << (file.Present ? "true" : "false") << ", \"used_by\": " << file.UsedBy
        << ", \"note\": " << Quote(file.Note) << "}";
  });
  out << ",\n  \"pages\": ";
  WriteArray(out, report.Pages, [&](const std::string& page) { out << Quote(page); });
  out << ",\n  \"commands\": ";
  WriteArray(out, report.Commands, [&](const TCommandUse& command) {
    out << "{\"page\": " << Quote(command.Page) << ", \"line\": " << command.Line
        << ", \"source\": " << Quote(command.Source) << ", \"url\": " << Quote(command.Url)
        << ", \"command\": " << Quote(command.Command) << ", \"argument\": " << Quote(command.Argument)
        << ", \"cancelled\": " << (command.Cancelled ? "true" : "false")
        << ", \"outcome\": " << Quote(command.Outcome) << "}";
  });
  out << ",\n  \"findings\": ";
  WriteArray(out, report.Findings, [&](const TFinding& finding) {
    out << "{\"severity\": \"" << SeverityName(finding.Severity) << "\", \"area\": \""
        << AreaName(finding.Area) << "\", \"file\": " << Quote(finding.File) << ", \"line\": " << finding.Line
        << ", \"command\": " << finding.Command << ", \"message\": " << Quote(finding.Message) << "}";
  });
  out << ",\n  \"errors\": " << report.Count(TSeverity::Error)
      << ",\n  \"warnings\": " << report.Count(TSeverity::Warning)
      << ",\n  \"notes\": " << report.Count(TSeverity::Info) << ",\n  \"exit_code\": " << report.ExitCode()
      << "\n}\n";
  return out.str();
}

}  // namespace welcome::check
