#include "platform/gtk/DiscEntriesLeadingOut.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDisc.h"

namespace welcome {
namespace {

namespace fs = std::filesystem;

// A disc image as a hostile author would make it, beside the links and folders an honest one has.
class DiscEntriesLeadingOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Disc.Write("Help/Welcome/index.html", "page");
    Disc.Write("Help/Welcome/pics/a.png", "picture");
    Disc.Write("outside/id_rsa", "key");
  }

  fs::path At(const std::string& relative) const { return fs::path(Disc.Folder()) / relative; }
  void Link(const std::string& relative, const fs::path& target) const {
    fs::create_symlink(target, At(relative));
  }

  std::vector<std::string> Found() const {
    // The disc folder is the one below the test's temporary folder; "outside" lies beside it.
    std::vector<std::string> found = DiscEntriesLeadingOut(At("Help").string());
    std::ranges::sort(found);
    return found;
  }

  testing::TTempDisc Disc;
};

TEST_F(DiscEntriesLeadingOutTest, AnHonestDiscHasNone) {
  Link("Help/Welcome/same.png", "pics/a.png");
  Link("Help/Welcome/images", "pics");
  EXPECT_EQ(Found(), std::vector<std::string>{});
}

TEST_F(DiscEntriesLeadingOutTest, NamesLinksOutNonRegularFilesAndLoops) {
  Link("Help/Welcome/k", At("outside/id_rsa"));
  Link("Help/Welcome/h", At("outside"));
  Link("Help/Welcome/up", "../../outside/id_rsa");
  Link("Help/Welcome/zero.css", "/dev/zero");
  Link("Help/Welcome/gone", "nothing-here");
  Link("Help/Welcome/loop", ".");
  Link("Help/Welcome/pics/back", "..");
  ASSERT_EQ(mkfifo(At("Help/Welcome/pipe.css").c_str(), 0600), 0);
  Link("Help/Welcome/to-pipe", "pipe.css");
  // A folder link inside the disc is walked: a link out below it is named under the link's name too.
  Link("Help/Welcome/images", "pics");
  Link("Help/Welcome/pics/k", At("outside/id_rsa"));
  EXPECT_EQ(Found(), (std::vector<std::string>{"Welcome/gone", "Welcome/h", "Welcome/images/back",
                                               "Welcome/images/k", "Welcome/k", "Welcome/loop",
                                               "Welcome/pics/back", "Welcome/pics/k", "Welcome/pipe.css",
                                               "Welcome/to-pipe", "Welcome/up", "Welcome/zero.css"}));
}

TEST_F(DiscEntriesLeadingOutTest, AFolderThatIsNoneHasNone) {
  EXPECT_EQ(DiscEntriesLeadingOut(At("missing").string()), std::vector<std::string>{});
}

}  // namespace
}  // namespace welcome
