#include "ChildProcess.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/glib/GObjectPtr.h"
#include "platform/posix/FileDescriptor.h"

extern char** environ;

namespace welcome::check {
namespace {

using TMainContextPtr = TUniqueResource<GMainContext*, &g_main_context_unref>;
using TSourcePtr = TUniqueResource<GSource*, &g_source_unref>;

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const auto& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

guint MillisecondsUntil(TDeadline deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() < 0 ? 0 : static_cast<guint>(left.count());
}

// The context is the calling thread's default while it is held, so that the asynchronous calls made
// meanwhile report to it.
class TThreadDefault {
 public:
  explicit TThreadDefault(GMainContext* context) : FContext(context) {
    g_main_context_push_thread_default(context);
  }
  ~TThreadDefault() { g_main_context_pop_thread_default(FContext); }
  TThreadDefault(const TThreadDefault&) = delete;
  TThreadDefault& operator=(const TThreadDefault&) = delete;

 private:
  GMainContext* FContext;
};

// Runs the context until the call has answered or the deadline has passed; answers whether it answered.
bool RunUntil(GMainContext* context, TDeadline deadline, const bool& answered) {
  bool late = false;
  const TSourcePtr timer(g_timeout_source_new(MillisecondsUntil(deadline)));
  g_source_set_callback(
      timer.Get(),
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &late, nullptr);
  g_source_attach(timer.Get(), context);
  while (!answered && !late) g_main_context_iteration(context, TRUE);
  g_source_destroy(timer.Get());
  return answered;
}

// A call given up on still answers once it is cancelled; until then it owns the buffers it was given.
void RunUntilAnswered(GMainContext* context, const bool& answered) {
  while (!answered) g_main_context_iteration(context, TRUE);
}

struct TReadAnswer {
  bool Answered = false;
  gssize Count = -1;  // -1: failed or cancelled
};

void OnRead(GObject* stream, GAsyncResult* result, gpointer answer) {
  auto& read = *static_cast<TReadAnswer*>(answer);
  read.Count = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, nullptr);
  read.Answered = true;
}

void OnEnded(GObject* process, GAsyncResult* result, gpointer answered) {
  g_subprocess_wait_finish(G_SUBPROCESS(process), result, nullptr);
  *static_cast<bool*>(answered) = true;
}

// The launcher with the program's standard streams and its one passed descriptor; empty when a file
// cannot be opened, with the reason in failure.
TGObjectPtr<GSubprocessLauncher> LauncherFor(const std::vector<std::string>& environment,
                                             int passedDescriptor, const std::string& errorFile,
                                             const std::string& inputFile, std::string& failure) {
  TGObjectPtr<GSubprocessLauncher> launcher(g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE));
  auto envp = Pointers(environment);
  g_subprocess_launcher_set_environ(launcher.Get(), envp.data());
  // Standard input is /dev/null unless a file is given.
  if (!inputFile.empty()) g_subprocess_launcher_set_stdin_file_path(launcher.Get(), inputFile.c_str());
  if (!errorFile.empty()) {
    // Opened here: the launcher would write over a file it opens without emptying it first, and each
    // run's complaints must be its own.
    TFileDescriptor errors(
        open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!errors) {
      failure = std::strerror(errno);
      return {};
    }
    g_subprocess_launcher_take_stderr_fd(launcher.Get(), errors.Release());
  }
  // The launcher closes what it is given, and the caller keeps its own: it gets a copy of the descriptor,
  // which the program finds under the caller's number.
  if (passedDescriptor >= 0) {
    TFileDescriptor copy(fcntl(passedDescriptor, F_DUPFD_CLOEXEC, 0));
    if (!copy) {
      failure = std::strerror(errno);
      return {};
    }
    g_subprocess_launcher_take_fd(launcher.Get(), copy.Release(), passedDescriptor);
  }
  return launcher;
}

}  // namespace

struct TChildProcess::TRun {
  TMainContextPtr Context{g_main_context_new()};
  TGObjectPtr<GSubprocess> Process;
};

TChildProcess::TChildProcess(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment, int passedDescriptor,
                             const std::string& errorFile, const std::string& inputFile) {
  const auto launcher = LauncherFor(environment, passedDescriptor, errorFile, inputFile, FFailure);
  if (!launcher) return;
  const auto argv = Pointers(arguments);
  GError* error = nullptr;
  auto run = std::make_unique<TRun>();
  run->Process.Reset(g_subprocess_launcher_spawnv(launcher.Get(), argv.data(), &error));
  const TGErrorPtr failed(error);
  if (!run->Process) {
    FFailure = failed ? failed->message : "no program to start";
    return;
  }
  FRun = std::move(run);
}

// Asked to end first, so that a display server takes its socket with it.
TChildProcess::~TChildProcess() {
  if (!FRun) return;
  g_subprocess_send_signal(FRun->Process.Get(), SIGTERM);
  Finish(std::chrono::steady_clock::now() + std::chrono::seconds(2));
}

std::optional<std::string> TChildProcess::ReadLine(TDeadline deadline) {
  while (true) {
    if (const size_t end = FBuffer.find('\n'); end != std::string::npos) {
      std::string line = FBuffer.substr(0, end);
      FBuffer.erase(0, end + 1);
      return line;
    }
    if (FAtEnd || !FRun) return std::nullopt;
    GInputStream* output = g_subprocess_get_stdout_pipe(FRun->Process.Get());
    char chunk[4096];
    TReadAnswer read;
    const TGObjectPtr<GCancellable> cancel(g_cancellable_new());
    {
      const TThreadDefault current(FRun->Context.Get());
      g_input_stream_read_async(output, chunk, sizeof chunk, G_PRIORITY_DEFAULT, cancel.Get(), OnRead, &read);
      if (!RunUntil(FRun->Context.Get(), deadline, read.Answered)) {
        g_cancellable_cancel(cancel.Get());
        RunUntilAnswered(FRun->Context.Get(), read.Answered);
        // What came just as the wait ended is kept for the next call.
        if (read.Count > 0) FBuffer.append(chunk, static_cast<size_t>(read.Count));
        return std::nullopt;
      }
    }
    if (read.Count <= 0) {
      FAtEnd = true;
      if (FBuffer.empty()) return std::nullopt;
      FBuffer += '\n';
      continue;
    }
    FBuffer.append(chunk, static_cast<size_t>(read.Count));
  }
}

int TChildProcess::Finish(TDeadline deadline) {
  if (!FRun) return -1;
  const auto run = std::move(FRun);
  GSubprocess* process = run->Process.Get();
  bool ended = false;
  const TThreadDefault current(run->Context.Get());
  g_subprocess_wait_async(process, nullptr, OnEnded, &ended);
  if (!RunUntil(run->Context.Get(), deadline, ended)) {
    g_subprocess_force_exit(process);
    RunUntilAnswered(run->Context.Get(), ended);
    return -1;
  }
  return g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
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
  const TGCharPtr found(g_find_program_in_path(program.c_str()));
  return found ? found.Get() : std::string();
}

}  // namespace welcome::check
