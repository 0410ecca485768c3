#pragma once

// The command line, read by GLib's option parser so that it follows the conventions every command-line
// tool follows: --help, --version, --option=value, "--" before folders that start with a dash.

#include <string>
#include <vector>

#include "CheckOptions.h"

namespace welcome::check {

enum class TOutputFormat { Text, Json, Gcc };

struct TCheckCommandLine {
  std::vector<std::string> Discs{};
  TCheckOptions Options{};
  TOutputFormat Format = TOutputFormat::Text;
  bool Quiet = false;
  int Colour = -1;  // 1 --color, 0 --no-color, -1 decided by the output and the environment
  bool Version = false;
  std::string PreviewFolder{};  // --preview: where the pictures of the pages go; empty for no preview
};

// Exit code for wrong usage (sysexits' EX_USAGE), apart from every verdict on a disc.
inline constexpr int kExitUsage = 64;

// Answers false with the reason in `error` when the command line is wrong. --help is answered by the
// parser itself, which prints the help and ends the program.
bool ParseCheckCommandLine(int argc, char** argv, TCheckCommandLine& commandLine, std::string& error);

// Colour only for people at a terminal: off when NO_COLOR is set and not empty or TERM is "dumb";
// --color and --no-color decide over all of that.
bool WantsColour(int colourOption, bool toTerminal);

}  // namespace welcome::check
