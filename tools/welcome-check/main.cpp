// welcome-check: tells a disc author what the launcher will do with their disc.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "DiscCheck.h"
#include "JsonReport.h"
#include "TextReport.h"
#include "util/FileUtils.h"

namespace {

constexpr int kUsageError = 64;

void PrintUsage(std::ostream& out) {
  out << "usage: welcome-check [--json] [--color|--no-color] DISC_FOLDER\n"
         "       welcome-check --version\n"
         "Reads the disc as the launcher would and reports the settings it will apply, its files and every\n"
         "page command on the pages reachable from the start page.\n"
         "Exit code: 0 clean, 1 warnings, 2 errors.\n";
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  int colour = -1;  // -1: only when standard output is a terminal
  std::string disc;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--color" || arg == "--colour") {
      colour = 1;
    } else if (arg == "--no-color" || arg == "--no-colour") {
      colour = 0;
    } else if (arg == "-h" || arg == "--help") {
      PrintUsage(std::cout);
      return 0;
    } else if (arg == "--version") {
      std::cout << "welcome-check " WELCOME_VERSION "\n";
      return 0;
    } else if (arg.starts_with("-") || !disc.empty()) {
      PrintUsage(std::cerr);
      return kUsageError;
    } else {
      disc = std::string(arg);
    }
  }
  if (disc.empty()) {
    PrintUsage(std::cerr);
    return kUsageError;
  }
  if (!std::filesystem::is_directory(disc)) {
    std::cerr << "welcome-check: " << disc << " is not a folder\n";
    return kUsageError;
  }

  const auto report = welcome::check::CheckDisc(disc);
  if (json) {
    std::cout << welcome::check::FormatJsonReport(report);
  } else {
    if (colour < 0) colour = (isatty(STDOUT_FILENO) != 0 && std::getenv("NO_COLOR") == nullptr) ? 1 : 0;
    std::cout << welcome::check::FormatTextReport(report, colour == 1);
  }
  std::cout.flush();
  return report.ExitCode();
}
