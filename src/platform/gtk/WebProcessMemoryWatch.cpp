#include "platform/gtk/WebProcessMemoryWatch.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/glib/GObjectPtr.h"

namespace welcome {
namespace {

// Often enough that a page filling memory as fast as it can (about 3 GB a second) passes the bound by
// a fraction of it; reading a few small files of /proc ten times a second costs nothing to see.
constexpr guint kMeasureMilliseconds = 100;

// The files of /proc have no size until read: GLib reads them to their end.
std::string ReadSmallFile(const std::string& path) {
  gchar* raw = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &raw, &length, nullptr)) return {};
  const TGCharPtr text(raw);
  return {text.Get(), length};
}

}  // namespace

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

bool IsWebProcessName(std::string_view comm) {
  while (!comm.empty() && comm.back() == '\n') comm.remove_suffix(1);
  return comm == std::string_view("WebKitWebProcess").substr(0, 15);
}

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
