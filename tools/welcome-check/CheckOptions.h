#pragma once

namespace welcome::check {

// The platforms a disc is meant for; a rule that only one launcher cares about applies only to it.
enum class TCheckTarget { Both, Windows, Linux };

struct TCheckOptions {
  TCheckTarget Target = TCheckTarget::Both;
};

inline bool TargetsWindows(const TCheckOptions& options) { return options.Target != TCheckTarget::Linux; }
inline bool TargetsLinux(const TCheckOptions& options) { return options.Target != TCheckTarget::Windows; }

}  // namespace welcome::check
