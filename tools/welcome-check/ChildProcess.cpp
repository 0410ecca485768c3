#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace welcome::check {
namespace {

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const auto& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

int MillisecondsUntil(TDeadline deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// posix_spawn's own file actions, freed however the start goes.
class TSpawnActions {
 public:
  TSpawnActions() { posix_spawn_file_actions_init(&FActions); }
  ~TSpawnActions() { posix_spawn_file_actions_destroy(&FActions); }
  TSpawnActions(const TSpawnActions&) = delete;
  TSpawnActions& operator=(const TSpawnActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &FActions; }

 private:
  posix_spawn_file_actions_t FActions{};
};

}  // namespace

TChildProcess::TChildProcess(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment, int passedDescriptor,
                             const std::string& errorFile, const std::string& inputFile) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    FFailure = std::strerror(errno);
    return;
  }
  FOutput = TFileDescriptor(pipeEnds[0]);
  const TFileDescriptor writeEnd(pipeEnds[1]);
  TSpawnActions actions;
  posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO,
                                   inputFile.empty() ? "/dev/null" : inputFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDOUT_FILENO);
  if (!errorFile.empty())
    posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR);
  // A descriptor dup2'ed onto itself loses its close-on-exec flag.
  if (passedDescriptor >= 0)
    posix_spawn_file_actions_adddup2(actions.Get(), passedDescriptor, passedDescriptor);
  const auto argv = Pointers(arguments);
  const auto envp = Pointers(environment);
  const int failed =
      posix_spawn(&FPid, arguments.front().c_str(), actions.Get(), nullptr, argv.data(), envp.data());
  if (failed != 0) {
    FPid = -1;
    FFailure = std::strerror(failed);
  }
}

// Asked to end first, so that a display server takes its socket with it.
TChildProcess::~TChildProcess() {
  if (FPid <= 0) return;
  kill(FPid, SIGTERM);
  Finish(std::chrono::steady_clock::now() + std::chrono::seconds(2));
}

std::optional<std::string> TChildProcess::ReadLine(TDeadline deadline) {
  while (true) {
    if (const size_t end = FBuffer.find('\n'); end != std::string::npos) {
      std::string line = FBuffer.substr(0, end);
      FBuffer.erase(0, end + 1);
      return line;
    }
    if (FAtEnd || !FOutput) return std::nullopt;
    pollfd ready{.fd = FOutput.Get(), .events = POLLIN, .revents = 0};
    const int waited = poll(&ready, 1, MillisecondsUntil(deadline));
    if (waited < 0 && errno == EINTR) continue;
    if (waited <= 0) return std::nullopt;
    char chunk[4096];
    const ssize_t read = ::read(FOutput.Get(), chunk, sizeof chunk);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) {
      FAtEnd = true;
      if (FBuffer.empty()) return std::nullopt;
      FBuffer += '\n';
      continue;
    }
    FBuffer.append(chunk, static_cast<size_t>(read));
  }
}

int TChildProcess::Finish(TDeadline deadline) {
  if (FPid <= 0) return -1;
  int status = 0;
  // Polled, not waited for with a signal: the checker keeps no signal handlers.
  while (waitpid(FPid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(FPid, SIGKILL);
      waitpid(FPid, &status, 0);
      FPid = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  FPid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings,
                                         const std::vector<std::string>& removed) {
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const auto& setting : settings) replaced = replaced || nameOf(setting) == nameOf(text);
    for (const auto& name : removed) replaced = replaced || name == nameOf(text);
    if (!replaced) environment.push_back(text);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace welcome::check
