#pragma once

// A program the checker starts for the preview (the page renderer, a virtual display), started
// directly, never through a shell, and ended with its owner if it is still running then.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace welcome::check {

using TDeadline = std::chrono::steady_clock::time_point;

class TChildProcess {
 public:
  // arguments[0] is the program's path. environment: "NAME=value" entries, the whole environment.
  // passedDescriptor: one descriptor the program keeps open under its own number (-1: none). Standard
  // output comes to ReadLine; standard error goes to errorFile (empty: the checker's own); standard
  // input comes from inputFile (empty: nothing).
  TChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                int passedDescriptor = -1, const std::string& errorFile = {},
                const std::string& inputFile = {});
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  bool Started() const { return FRun != nullptr; }
  const std::string& Failure() const { return FFailure; }

  // The next line of its standard output; nothing at its end or when the deadline has passed.
  std::optional<std::string> ReadLine(TDeadline deadline);
  // Waits for it to end by the deadline, and ends it otherwise; answers its exit code (-1 when ended).
  int Finish(TDeadline deadline);

 private:
  struct TRun;  // the running program, and the GLib context its waits run on
  std::unique_ptr<TRun> FRun;
  std::string FBuffer;
  bool FAtEnd = false;
  std::string FFailure;
};

// The checker's environment with each of the "NAME=value" settings replacing its name, and each of
// the names in removed left out.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings,
                                         const std::vector<std::string>& removed = {});

// Where a program of that name lies on the PATH; empty when it does not.
std::string FindOnPath(const std::string& program);

}  // namespace welcome::check
