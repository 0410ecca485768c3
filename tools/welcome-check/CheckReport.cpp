#include "CheckReport.h"

#include <algorithm>

namespace welcome::check {

int TCheckReport::Count(TSeverity severity) const {
  return static_cast<int>(std::count_if(Findings.begin(), Findings.end(),
                                        [severity](const TFinding& f) { return f.Severity == severity; }));
}

int TCheckReport::ExitCode() const {
  if (Count(TSeverity::Error) > 0) return 2;
  return Count(TSeverity::Warning) > 0 ? 1 : 0;
}

}  // namespace welcome::check
