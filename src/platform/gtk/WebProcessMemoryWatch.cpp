#include "platform/gtk/WebProcessMemoryWatch.h"

#include <signal.h>
#include <unistd.h>

#include <sys/types.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"

namespace welcome {
namespace {

// Often enough that a page filling memory as fast as it can (about 3 GB a second) passes the bound by
// a fraction of it; reading a few small files of /proc ten times a second costs nothing to see.
constexpr guint kMeasureMilliseconds = 100;

// The files of /proc say they are empty until read; the reader reads to the end all the same.
std::string ReadSmallFile(const std::string& path) {
  auto text = ReadWholeFile(path);
  return text ? std::move(*text) : std::string();
}

// The processes this process started (every thread's children).
std::vector<pid_t> ChildProcesses() {
  std::vector<pid_t> children;
  GDir* tasks = g_dir_open("/proc/self/task", 0, nullptr);
  if (tasks == nullptr) return children;
  while (const char* task = g_dir_read_name(tasks)) {
    const std::string text = ReadSmallFile(std::string("/proc/self/task/") + task + "/children");
    const char* at = text.c_str();
    for (char* end = nullptr;; at = end) {
      const long pid = std::strtol(at, &end, 10);
      if (end == at) break;
      if (pid > 0) children.push_back(static_cast<pid_t>(pid));
    }
  }
  g_dir_close(tasks);
  return children;
}

// Whether `comm` (a process's name as the system keeps it, cut to 15 bytes) is an engine web process.
bool IsWebProcessName(std::string_view comm) {
  while (!comm.empty() && comm.back() == '\n') comm.remove_suffix(1);
  return comm == std::string_view("WebKitWebProcess").substr(0, 15);
}

// A process's resident memory in bytes; 0 when it cannot be read (the process has ended).
std::uint64_t ResidentBytes(pid_t pid) {
  // statm gives the sizes in pages: the whole, then the resident part.
  const std::string text = ReadSmallFile("/proc/" + std::to_string(pid) + "/statm");
  const char* at = text.c_str();
  char* end = nullptr;
  std::strtoull(at, &end, 10);
  if (end == at) return 0;
  at = end;
  const unsigned long long pages = std::strtoull(at, &end, 10);
  if (end == at) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

TWebProcessMemoryWatch::TWebProcessMemoryWatch(std::uint64_t boundBytes) : FBoundBytes(boundBytes) {
  FTimer = g_timeout_add(kMeasureMilliseconds, &OnTick, this);
}

TWebProcessMemoryWatch::~TWebProcessMemoryWatch() {
  if (FTimer != 0) g_source_remove(FTimer);
}

gboolean TWebProcessMemoryWatch::OnTick(gpointer self) {
  static_cast<TWebProcessMemoryWatch*>(self)->Measure();
  return G_SOURCE_CONTINUE;
}

void TWebProcessMemoryWatch::Measure() {
  for (const pid_t pid : ChildProcesses()) {
    if (!IsWebProcessName(ReadSmallFile("/proc/" + std::to_string(pid) + "/comm"))) continue;
    if (ResidentBytes(pid) <= FBoundBytes) continue;
    // Our own child, not yet waited for: the number cannot have passed to another process.
    kill(pid, SIGKILL);
    FExceeded = true;
  }
}

}  // namespace welcome
