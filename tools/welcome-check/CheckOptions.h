#pragma once

#include <string>

#include "dialog/DiscProfiles.h"
#include "platform/Toolkit.h"

namespace welcome::check {

// The systems a disc is meant for, one bit for each TDiscSystem; a rule that only one launcher cares
// about applies only to it. The named sets are those a test or a file's own system names most.
enum class TCheckTarget : unsigned {
  Windows = 1U << static_cast<unsigned>(TDiscSystem::Windows),
  Linux = 1U << static_cast<unsigned>(TDiscSystem::Linux),
  Both = (1U << kDiscSystemCount) - 1,  // every system, as --target=both names them
};

// The target of one system alone.
constexpr TCheckTarget TargetOn(TDiscSystem system) {
  return static_cast<TCheckTarget>(1U << static_cast<unsigned>(system));
}

// Whether the sets share a system.
constexpr bool Overlaps(TCheckTarget one, TCheckTarget other) {
  return (static_cast<unsigned>(one) & static_cast<unsigned>(other)) != 0;
}

// The systems both sets hold.
constexpr TCheckTarget Common(TCheckTarget one, TCheckTarget other) {
  return static_cast<TCheckTarget>(static_cast<unsigned>(one) & static_cast<unsigned>(other));
}

// Whether the set holds the system.
constexpr bool Holds(TCheckTarget target, TDiscSystem system) { return Overlaps(target, TargetOn(system)); }

// The target's system with the lowest number (Windows where it is one of them), whose launcher's answer
// a judgement starts from.
constexpr TDiscSystem FirstSystemOf(TCheckTarget target) {
  for (const TDiscProfile& profile : kDiscProfiles)
    if (Holds(target, profile.System)) return profile.System;
  return TDiscSystem::Windows;
}

// The target as --target names it: one system's word, or "both" for every system.
inline std::string TargetName(TCheckTarget target) {
  for (const TDiscProfile& profile : kDiscProfiles)
    if (target == TargetOn(profile.System)) return std::string(profile.TargetWord);
  return "both";
}

// The set's systems as the report names them: "Windows", "Windows and Linux".
inline std::string SystemNames(TCheckTarget systems) {
  std::string names;
  for (const TDiscProfile& profile : kDiscProfiles)
    if (Holds(systems, profile.System)) names.append(names.empty() ? "" : " and ").append(profile.Name);
  return names;
}

struct TCheckOptions {
  TCheckTarget Target = TCheckTarget::Both;
};

constexpr bool Targets(const TCheckOptions& options, TDiscSystem system) {
  return Holds(options.Target, system);
}

}  // namespace welcome::check
