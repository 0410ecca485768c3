#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TempDisc.h"
#include "app/SingleInstanceGuard.h"
#include "platform/Toolkit.h"
#include "platform/posix/FileDescriptor.h"

namespace welcome::testing {
namespace {

namespace fs = std::filesystem;
constexpr const char* kName = "TessalineMutex_tsHelpViewer";

// Abstract socket names are shared by every process of the network namespace: a launcher or another
// test that runs beside these would hold the launcher's own names, so these tests use a stem of their own.
std::string OwnSocketStem() { return std::string(kName) + ".test" + std::to_string(getpid()); }

// Points the guard at a runtime folder of the test's own for as long as the test runs.
class RuntimeFolder : public ::testing::Test {
 protected:
  RuntimeFolder() : FFolder(fs::path(FDisc.Folder()) / "runtime") {
    fs::create_directory(FFolder);
    fs::permissions(FFolder, fs::perms::owner_all, fs::perm_options::replace);
    if (const char* previous = getenv("XDG_RUNTIME_DIR")) FPrevious = previous;
    setenv("XDG_RUNTIME_DIR", FFolder.c_str(), 1);
  }
  ~RuntimeFolder() override {
    if (FPrevious) {
      setenv("XDG_RUNTIME_DIR", FPrevious->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  fs::path LockFile() const { return FFolder / (std::string(kName) + ".lock"); }

  TTempDisc FDisc;
  fs::path FFolder;
  std::optional<std::string> FPrevious;
};

// An account without a runtime folder (no session named one, the system made none) still gets one copy
// at a time, through a name that needs no folder and is gone with the process.
TEST_F(RuntimeFolder, WithoutAnyRuntimeFolderTheNameNeedsNoFile) {
  unsetenv("XDG_RUNTIME_DIR");
  if (fs::exists("/run/user/" + std::to_string(geteuid())))
    GTEST_SKIP() << "this account has a runtime folder";
  const std::string stem = OwnSocketStem();
  {
    const auto first = AcquireSingleInstance(stem.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireSingleInstance(stem.c_str()), nullptr);
    EXPECT_EQ(AcquireSingleInstance(stem.c_str()), nullptr);
  }
  EXPECT_NE(AcquireSingleInstance(stem.c_str()), nullptr);
}

// The abstract name a copy of this user takes first, as the guard spells it.
sockaddr_un FirstName(const std::string& stem, socklen_t& length) {
  const std::string name = stem + "." + std::to_string(geteuid());
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  name.copy(address.sun_path + 1, name.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

// Connects to the name until its listen queue takes no more, keeping every connection open in `held`;
// false when the queue never filled.
bool FillQueue(const sockaddr_un& address, socklen_t length, std::vector<TFileDescriptor>& held) {
  for (int connections = 0; connections < 70000; ++connections) {
    TFileDescriptor client(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!client) return false;
    if (connect(client.Get(), reinterpret_cast<const sockaddr*>(&address), length) != 0)
      return errno == EAGAIN;
    held.push_back(std::move(client));
  }
  return false;
}

// A process of another account that does something with the name and then waits to be killed.
class TOtherAccount {
 public:
  explicit TOtherAccount(const std::function<bool()>& act) {
    int ready[2];
    if (pipe(ready) != 0) return;
    FChild = fork();
    if (FChild == 0) {
      close(ready[0]);
      const bool done = setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && act();
      const char answer = done ? 'y' : 'n';
      (void)write(ready[1], &answer, 1);
      for (;;) pause();
    }
    close(ready[1]);
    char answer = 'n';
    FReady = FChild > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~TOtherAccount() {
    if (FChild <= 0) return;
    kill(FChild, SIGKILL);
    waitpid(FChild, nullptr, 0);
  }
  TOtherAccount(const TOtherAccount&) = delete;
  TOtherAccount& operator=(const TOtherAccount&) = delete;
  bool Ready() const { return FReady; }

 private:
  static constexpr uid_t kNobody = 65534;
  pid_t FChild = -1;
  bool FReady = false;
};

// Enough descriptors to fill a listen queue of the system's largest size.
bool RoomForAFullQueue() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  limit.rlim_cur = limit.rlim_max;
  std::ifstream largest("/proc/sys/net/core/somaxconn");
  rlim_t queue = 0;
  return largest >> queue && setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur > queue + 100;
}

// Another account can bind any abstract name, listen on it or not, and fill its queue: the launcher
// starts all the same, and still only once.
TEST_F(RuntimeFolder, WithoutAnyRuntimeFolderANameAnotherAccountHoldsStillAllowsOneCopyOnly) {
  unsetenv("XDG_RUNTIME_DIR");
  if (fs::exists("/run/user/" + std::to_string(geteuid())))
    GTEST_SKIP() << "this account has a runtime folder";
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another account";
  const std::string stem = OwnSocketStem();
  socklen_t length = 0;
  const sockaddr_un address = FirstName(stem, length);
  const auto* name = reinterpret_cast<const sockaddr*>(&address);
  const struct {
    const char* Name;
    std::function<bool()> Act;
  } squatters[] = {
      {"bound without listening", [&] { return bind(socket(AF_UNIX, SOCK_STREAM, 0), name, length) == 0; }},
      {"listening, its queue full of its own connections",
       [&] {
         const int own = socket(AF_UNIX, SOCK_STREAM, 0);
         static std::vector<TFileDescriptor> held;  // the child's until it is killed
         return bind(own, name, length) == 0 && listen(own, 1) == 0 && FillQueue(address, length, held);
       }},
  };
  for (const auto& squatter : squatters) {
    SCOPED_TRACE(squatter.Name);
    const TOtherAccount other(squatter.Act);
    ASSERT_TRUE(other.Ready());
    {
      const auto first = AcquireSingleInstance(stem.c_str());
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(AcquireSingleInstance(stem.c_str()), nullptr);
    }
    EXPECT_NE(AcquireSingleInstance(stem.c_str()), nullptr);
  }
}

// Any account may connect to the running copy's name until its queue takes no more connections: the
// next copy still sees the running one, where a probe by connecting would find nobody answering.
TEST_F(RuntimeFolder, WithoutAnyRuntimeFolderAFullQueueStillMarksTheRunningCopy) {
  unsetenv("XDG_RUNTIME_DIR");
  if (fs::exists("/run/user/" + std::to_string(geteuid())))
    GTEST_SKIP() << "this account has a runtime folder";
  if (!RoomForAFullQueue()) GTEST_SKIP() << "too few file descriptors to fill a listen queue";
  const std::string stem = OwnSocketStem();
  socklen_t length = 0;
  const sockaddr_un address = FirstName(stem, length);
  const auto first = AcquireSingleInstance(stem.c_str());
  ASSERT_NE(first, nullptr);
  if (geteuid() == 0) {
    const TOtherAccount filler([&] {
      static std::vector<TFileDescriptor> held;  // the child's until it is killed
      return FillQueue(address, length, held);
    });
    ASSERT_TRUE(filler.Ready());
    EXPECT_EQ(AcquireSingleInstance(stem.c_str()), nullptr);
  }
  std::vector<TFileDescriptor> held;
  ASSERT_TRUE(FillQueue(address, length, held));
  EXPECT_EQ(AcquireSingleInstance(stem.c_str()), nullptr);
}

TEST_F(RuntimeFolder, OneHolderAtATimeAndNothingLeftAfterIt) {
  {
    const auto first = AcquireSingleInstance(kName);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(fs::exists(LockFile()));
    EXPECT_EQ(AcquireSingleInstance(kName), nullptr);  // a second copy gives way
  }
  EXPECT_FALSE(fs::exists(LockFile()));
  EXPECT_NE(AcquireSingleInstance(kName), nullptr);
}

TEST_F(RuntimeFolder, AnyHolderOfTheLockKeepsTheLauncherFromStartingAndItsFileBlocksNothing) {
  const int holder = open(LockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(AcquireSingleInstance(kName), nullptr);
  // What a copy that was killed leaves: the file, unlocked.
  close(holder);
  EXPECT_NE(AcquireSingleInstance(kName), nullptr);
}

TEST_F(RuntimeFolder, AFolderTheGuardCannotTrustIsAStartFailureThatNamesIt) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* said;
  } cases[] = {
      {"missing", [](const fs::path& folder) { fs::remove(folder); }, "cannot open the runtime folder"},
      {"writable by others",
       [](const fs::path& folder) { fs::permissions(folder, fs::perms::all, fs::perm_options::replace); },
       "is not private to this user"},
      {"a file, not a folder",
       [](const fs::path& folder) {
         fs::remove(folder);
         FILE* file = fopen(folder.c_str(), "w");
         fclose(file);
       },
       "cannot open the runtime folder"},
      {"a link in place of the lock file",
       [this](const fs::path&) { fs::create_symlink(FFolder / "elsewhere", LockFile()); }, "cannot open"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    fs::remove_all(FFolder);
    fs::create_directory(FFolder);
    fs::permissions(FFolder, fs::perms::owner_all, fs::perm_options::replace);
    test.make(FFolder);
    try {
      AcquireSingleInstance(kName);
      ADD_FAILURE() << "no start failure";
    } catch (const TToolkitFailure& failure) {
      EXPECT_NE(std::string(failure.what()).find(test.said), std::string::npos) << failure.what();
      EXPECT_NE(std::string(failure.what()).find(FFolder.string()), std::string::npos) << failure.what();
    }
  }
}

}  // namespace
}  // namespace welcome::testing
