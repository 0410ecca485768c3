#include "CheckReport.h"

#include <algorithm>

namespace welcome::check {

int TCheckReport::Count(TSeverity severity) const {
  return static_cast<int>(std::count_if(Findings.begin(), Findings.end(),
                                        [severity](const TFinding& f) { return f.Severity == severity; }));
}

int TCheckReport::CountUnchecked() const {
  return static_cast<int>(
      std::count_if(Findings.begin(), Findings.end(), [](const TFinding& f) { return f.Unchecked; }));
}

int TCheckReport::ExitCode() const {
  // A verdict on part of a disc is no verdict on the disc.
  if (CountUnchecked() > 0) return kExitCouldNotCheck;
  if (Count(TSeverity::Error) > 0) return kExitErrors;
  return Count(TSeverity::Warning) > 0 ? kExitWarnings : kExitClean;
}

}  // namespace welcome::check
