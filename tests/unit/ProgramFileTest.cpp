#include "platform/linux/ProgramFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDisc.h"

namespace welcome {
namespace {

namespace fs = std::filesystem;
using testing::TTempDisc;

constexpr std::string_view kElf =
    "\x7f"
    "ELF\x02\x01\x01";
constexpr fs::perms kRunnable = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_write;

struct TProgramCase {
  std::string Name;
  std::string Bytes;
  fs::perms Permissions;
  bool Program;
  friend void PrintTo(const TProgramCase& c, std::ostream* os) { *os << c.Name; }
};

class ProgramFile : public ::testing::WithParamInterface<TProgramCase>, public ::testing::Test {
 protected:
  TTempDisc Disc;
};

TEST_P(ProgramFile, IsANativeProgramThisUserMayRun) {
  const auto& c = GetParam();
  Disc.Write("Install\\Setup", c.Bytes);
  fs::permissions(Disc.PathOf("Install\\Setup"), c.Permissions);
  EXPECT_EQ(IsProgramFile(Disc.PathOf("Install\\Setup")), c.Program);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFile,
    ::testing::Values(TProgramCase{"Binary", std::string(kElf), kRunnable, true},
                      TProgramCase{"Script", "#!/bin/sh\nexit 0\n", kRunnable, true},
                      // Discs mark every file executable: a document so marked is still no program.
                      TProgramCase{"DocumentMarkedExecutable", "{\\rtf1 licence}", kRunnable, false},
                      TProgramCase{"WindowsProgram", "MZ\x90", kRunnable, false},
                      TProgramCase{"Empty", "", kRunnable, false},
                      TProgramCase{"BinaryWithoutPermission", std::string(kElf), kReadOnly, false},
                      TProgramCase{"ScriptWithoutPermission", "#!/bin/sh\n", kReadOnly, false}));

TEST(ProgramFileKinds, AFolderOrNothingIsNoProgram) {
  const TTempDisc disc;
  disc.MakeFolder("Install");
  fs::permissions(disc.PathOf("Install"), kRunnable);
  EXPECT_FALSE(IsProgramFile(disc.PathOf("Install")));
  EXPECT_FALSE(IsProgramFile(disc.PathOf("Install\\Missing")));
}

TEST(ProgramFileKinds, FormatIsToldByTheFirstBytes) {
  EXPECT_EQ(NativeFormatOf(kElf), TNativeFormat::Binary);
  EXPECT_EQ(NativeFormatOf("#!"), TNativeFormat::Script);
  EXPECT_EQ(NativeFormatOf("\x7f"
                           "EL"),
            TNativeFormat::None);
  EXPECT_EQ(NativeFormatOf(" #!/bin/sh"), TNativeFormat::None);
  EXPECT_EQ(NativeFormatOf(""), TNativeFormat::None);
}

}  // namespace
}  // namespace welcome
