/*
 * Starts an Xvfb server of its own and gives clients the two environment settings they need to
 * reach it. The constructor makes a temporary folder, writes the authority file there, starts the
 * server with a pipe and waits for the display number to come back through it. A step that fails
 * leaves its reason in FFailure and FDisplay empty. The server's log lies in the same folder,
 * which the destructor removes.
 */
#include "PrivateDisplay.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/glib/GObjectPtr.h"
#include "platform/posix/FileDescriptor.h"
#include "util/FileUtils.h"

namespace welcome::check {
namespace {

constexpr auto kServerStart = std::chrono::seconds(20);

// Puts the length before the data as two bytes, high byte first: the 18 characters of
// "MIT-MAGIC-COOKIE-1" get 0x00 0x12. Lengths above 65535 would not fit.
std::string Counted(const std::string& data) {
  return std::string{static_cast<char>(data.size() >> 8), static_cast<char>(data.size() & 0xFF)} + data;
}

// One entry that fits any display of any host (family "wild"), so that it can be written before the
// server has picked its number.
std::string AuthorityEntry() {
  std::random_device random;
  std::string cookie;
  for (int i = 0; i < 16; ++i) cookie += static_cast<char>(random() & 0xFF);
  return std::string("\xFF\xFF", 2) + Counted("") + Counted("") + Counted("MIT-MAGIC-COOKIE-1") +
         Counted(cookie);
}

bool WriteAuthority(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << AuthorityEntry();
  return static_cast<bool>(out);
}

// The server writes its number once it takes clients; the pipe ends empty if it fails.
std::string ReadDisplayNumber(int numberOut) {
  std::string number;
  const TDeadline deadline = std::chrono::steady_clock::now() + kServerStart;
  while (true) {
    // Worked out anew for each byte, so that the limit holds for the whole number and not for each
    // wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{.fd = numberOut, .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char c = 0;
    const ssize_t got = read(numberOut, &c, 1);
    if (got <= 0 || c == '\n') break;
    number += c;
  }
  return number;
}

}  // namespace

TPrivateDisplay::TPrivateDisplay(const std::string& xvfb) {
  const TGCharPtr folder(g_dir_make_tmp("welcome-check-display-XXXXXX", nullptr));
  if (!folder) {
    FFailure = "no temporary folder can be made for the display";
    return;
  }
  FFolder = folder.Get();
  FAuthority = FFolder + "/Xauthority";
  if (!WriteAuthority(FAuthority)) {
    FFailure = "the display's authority file cannot be written";
    return;
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    FFailure = ErrnoFailure("pipe2").Reason();
    return;
  }
  TFileDescriptor numberOut(ends[0]);
  TFileDescriptor numberIn(ends[1]);
  FServer = std::make_unique<TChildProcess>(
      std::vector<std::string>{xvfb, "-displayfd", std::to_string(numberIn.Get()), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp", "-noreset", "-auth", FAuthority},
      EnvironmentWith({}), numberIn.Get(), FFolder + "/Xvfb.log");
  // Our copy of the write end must be closed before reading: while it is open, a server that exits
  // early brings no end of file, and the read would wait out the full 20 seconds.
  numberIn.Reset();
  if (!FServer->Started()) {
    FFailure = "Xvfb cannot be started: " + FServer->Failure();
    return;
  }
  const std::string number = ReadDisplayNumber(numberOut.Get());
  if (number.empty()) {
    const auto log = ReadWholeFile(FFolder + "/Xvfb.log");
    FFailure = "Xvfb did not start" + (!log || log->empty() ? std::string() : ": " + *log);
    return;
  }
  FDisplay = ":" + number;
}

// Also runs after a failed start, since the constructor returns instead of throwing. The process
// object goes before the folder that holds its files.
TPrivateDisplay::~TPrivateDisplay() {
  FServer.reset();
  std::error_code ignored;
  if (!FFolder.empty()) std::filesystem::remove_all(FFolder, ignored);
}

std::vector<std::string> TPrivateDisplay::Environment() const {
  return {"DISPLAY=" + FDisplay, "XAUTHORITY=" + FAuthority};
}

}  // namespace welcome::check
