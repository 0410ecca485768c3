#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "CheckReport.h"

namespace welcome::check::testing {

// One expected finding: its severity, its line (0: any) and a piece of its message.
struct TExpectedFinding {
  TSeverity Severity;
  int Line;
  std::string Fragment;
};

inline std::string Describe(const std::vector<TFinding>& findings) {
  std::string text;
  for (const auto& f : findings)
    text += "  [" + std::to_string(static_cast<int>(f.Severity)) + "] " + f.File + ":" +
            std::to_string(f.Line) + " " + f.Message + "\n";
  return text;
}

inline bool Has(const std::vector<TFinding>& findings, const TExpectedFinding& expected) {
  for (const auto& f : findings)
    if (f.Severity == expected.Severity && (expected.Line == 0 || f.Line == expected.Line) &&
        f.Message.find(expected.Fragment) != std::string::npos)
      return true;
  return false;
}

// Every expected finding is there, and there are no other warnings or errors.
inline void ExpectFindings(const std::vector<TFinding>& findings,
                           const std::vector<TExpectedFinding>& expected) {
  for (const auto& e : expected)
    EXPECT_TRUE(Has(findings, e)) << "missing [" << static_cast<int>(e.Severity) << "] line " << e.Line
                                  << " \"" << e.Fragment << "\" in\n"
                                  << Describe(findings);
  size_t serious = 0;
  for (const auto& f : findings) serious += f.Severity != TSeverity::Info ? 1 : 0;
  size_t expectedSerious = 0;
  for (const auto& e : expected) expectedSerious += e.Severity != TSeverity::Info ? 1 : 0;
  EXPECT_EQ(serious, expectedSerious) << Describe(findings);
}

inline bool HasFileWithRole(const TCheckReport& report, std::string_view role) {
  for (const auto& file : report.Files)
    if (file.Role == role) return true;
  return false;
}

// The Files row of a role, found by its role so that a new row elsewhere in the table moves nothing.
inline const TDiscFile& FileWithRole(const TCheckReport& report, std::string_view role) {
  for (const auto& file : report.Files)
    if (file.Role == role) return file;
  ADD_FAILURE() << "no file with the role " << role;
  static const TDiscFile kNone{};
  return kNone;
}

}  // namespace welcome::check::testing
