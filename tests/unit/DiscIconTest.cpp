/*
 * Builds small icon files byte by byte and checks the path from an autorun.inf text to the icon a
 * window shows. Put writes the numbers from which BitmapPicture and IconFile are made; IconFile
 * joins ready pictures behind a directory. The tests follow the same order as the data: find the
 * icon line, turn its name into a path below the disc folder, read the icon file, then do all of
 * it on a temporary disc and through the dialog.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialog/DiscIcon.h"
#include "util/IconFile.h"

namespace welcome::testing {
namespace {

// Appends the low width bytes of value, lowest byte first, as icon and bitmap headers need:
// Put(out, 0x0102, 2) adds 02 01. A width above 4 would shift a 32-bit value by 32 or more, which
// C++ leaves undefined.
void Put(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A bitmap picture of 32 bits a pixel, its mask and its header, as icon files hold them.
std::string BitmapPicture(int side) {
  std::string picture;
  Put(picture, 40, 4);
  Put(picture, static_cast<std::uint32_t>(side), 4);
  // The header gives twice the real height, because in an icon the colour rows and the mask rows
  // count together.
  Put(picture, static_cast<std::uint32_t>(2 * side), 4);
  Put(picture, 1, 2);
  Put(picture, 32, 2);
  // The fields above take 16 bytes; these 24 fill the header up to the 40 it declares.
  picture.append(24, '\0');
  const auto pixels = static_cast<size_t>(side);
  picture.append(pixels * pixels * 4, '\x7f');
  // The mask has one bit a pixel, and its rows are padded to 4 bytes: side 16 gives 4 bytes a row,
  // side 48 gives 8. A picture of side 16 is thus 40 + 1024 + 64 = 1128 bytes long.
  picture.append((pixels + 31) / 32 * 4 * pixels, '\0');
  return picture;
}

// The start of a PNG picture: enough for the headers that the icon's directory is checked by.
std::string PngPicture(int side) {
  std::string picture = "\x89PNG\r\n\x1a\n";
  // The length has to be passed, since the text starts with zero bytes and would otherwise end at
  // once.
  picture += std::string("\0\0\0\x0dIHDR", 8);
  // Width, then height, highest byte first, unlike Put: 256 becomes 00 00 01 00.
  for (int i = 0; i < 2; ++i) {
    picture.push_back('\0');
    picture.push_back('\0');
    picture.push_back(static_cast<char>(side >> 8));
    picture.push_back(static_cast<char>(side & 0xFF));
  }
  // Five bytes complete the 13 of the header chunk and four stand for its checksum. They stay
  // zero, so a reader that verified the checksum would reject this picture.
  picture.append(9, '\0');
  return picture;
}

std::string IconFile(const std::vector<std::string>& pictures) {
  std::string file;
  Put(file, 0, 2);
  Put(file, 1, 2);
  Put(file, static_cast<std::uint32_t>(pictures.size()), 2);
  // Pictures start behind the 6-byte header and the 16-byte entries: with three pictures the first
  // lies at 54, and if it is 1128 bytes long the second lies at 1182.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
  for (const auto& picture : pictures) {
    // Width, height and colour depth stay zero in the entry, so the sizes the tests expect can
    // only come from the pictures' own headers.
    file.append(8, '\0');
    Put(file, static_cast<std::uint32_t>(picture.size()), 4);
    Put(file, offset, 4);
    offset += static_cast<std::uint32_t>(picture.size());
  }
  for (const auto& picture : pictures) file += picture;
  return file;
}

TEST(AutorunIconLine, IsReadAsWindowsReadsIt) {
  // Line counts from 1, and 0 means that no icon line was found. Index is 0 when the line gives no
  // number.
  const struct {
    const char* Text;
    int Line;
    const char* File;
    int Index;
  } cases[] = {
      {"[autorun]\r\nopen=Welcome.exe\r\nicon=acme.ico\r\n", 3, "acme.ico", 0},
      {"[AutoRun]\r\n  ICON = acme.ico,0  \r\n", 2, "acme.ico", 0},
      {"[autorun]\nicon=Icons\\acme.ico, 2\n", 2, "Icons\\acme.ico", 2},
      {"[autorun]\r\nicon=\"My Product.ico\"\r\n", 2, "My Product.ico", 0},
      {"[autorun]\r\nicon=\"My Product.ico\",0\r\n", 2, "My Product.ico", 0},
      {"[autorun]\r\nicon=setup.exe,-101\r\n", 2, "setup.exe", -101},
      // A comma not followed by a number belongs to the name.
      {"[autorun]\r\nicon=a,b.ico\r\n", 2, "a,b.ico", 0},
      // The first line wins; a commented line or another section does not count.
      {"[autorun]\r\n;icon=old.ico\r\nicon=first.ico\r\nicon=second.ico\r\n", 3, "first.ico", 0},
      {"[autorun.amd64]\r\nicon=wide.ico\r\n[autorun]\r\nicon=acme.ico\r\n", 4, "acme.ico", 0},
      {"[Content]\r\nicon=acme.ico\r\n", 0, "", 0},
      {"icon=acme.ico\r\n[autorun]\r\nopen=Welcome.exe\r\n", 0, "", 0},
      {"", 0, "", 0},
  };
  for (const auto& c : cases) {
    const TAutorunIconLine line = FindAutorunIconLine(c.Text);
    EXPECT_EQ(line.Line, c.Line) << c.Text;
    EXPECT_EQ(line.File, c.File) << c.Text;
    EXPECT_EQ(line.Index, c.Index) << c.Text;
  }
}

TEST(AutorunIconLine, StaysBelowTheDiscFolder) {
  // An empty Relative means the name is refused. Any ".." is enough for that, even in
  // Icons\..\acme.ico, which would end inside the folder; a "." or a doubled separator is merely
  // dropped.
  const struct {
    const char* File;
    const char* Relative;
  } cases[] = {
      {"acme.ico", "acme.ico"},
      {"Icons\\acme.ico", "Icons\\acme.ico"},
      {"Icons/acme.ico", "Icons\\acme.ico"},
      {".\\Icons\\\\acme.ico", "Icons\\acme.ico"},
      {"..\\acme.ico", ""},
      {"Icons\\..\\..\\acme.ico", ""},
      {"Icons\\..\\acme.ico", ""},
      {"\\acme.ico", ""},
      {"/etc/acme.ico", ""},
      {"C:\\acme.ico", ""},
      {"D:acme.ico", ""},
      {"\\\\server\\share\\acme.ico", ""},
      {"acme.ico:stream", ""},
      {"Icons\\", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(IconPathBelowDisc(c.File), c.Relative) << c.File;
}

TEST(IconFileReading, ListsEveryPictureOrSaysWhatIsWrong) {
  const std::string good = IconFile({BitmapPicture(16), BitmapPicture(32), PngPicture(256)});
  const TIconFileReading reading = ReadIconFile(good);
  EXPECT_EQ(reading.Fault, "");
  ASSERT_EQ(reading.Pictures.size(), 3U);
  EXPECT_EQ(reading.Pictures[0].Width, 16);
  EXPECT_EQ(reading.Pictures[1].BitCount, 32);
  EXPECT_TRUE(reading.Pictures[2].Png);
  EXPECT_EQ(reading.Pictures[2].Height, 256);
  // One picture taken out and wrapped as an icon file of its own must read back as exactly one.
  EXPECT_EQ(ReadIconFile(SinglePictureIconFile(good, reading.Pictures[1])).Pictures.size(), 1U);

  std::string outside = good;
  // Byte 15 of an entry is the highest of its offset, so 54 turns into 0x7f000036.
  outside[6 + 15] = '\x7f';  // the first picture's offset, far beyond the end
  // The cut pictures fail at different checks. Dropping the last byte of the good file leaves an
  // entry reaching past the end, while the bitmap cut to 200 bytes has an entry that matches its
  // length and fails only when its pixels are counted.
  const struct {
    std::string Bytes;
    const char* Fault;
  } broken[] = {
      {"", "it does not begin as an icon file does"},
      {"\x89PNG\r\n\x1a\n", "it does not begin as an icon file does"},
      {std::string("\0\0\2\0\1\0", 6), "it does not begin as an icon file does"},  // a cursor
      {std::string("\0\0\1\0\0\0", 6), "it holds no pictures"},
      {std::string("\0\0\1\0\3\0", 6) + std::string(20, '\0'), "it ends inside its list of pictures"},
      {outside, "picture 1 lies outside the file"},
      {good.substr(0, good.size() - 1), "picture 3 lies outside the file"},
      {IconFile({BitmapPicture(16).substr(0, 200)}), "picture 1 ends before its pixels do"},
      {IconFile({std::string(64, 'x')}), "picture 1 has neither a PNG nor a bitmap header"},
      {IconFile({PngPicture(512)}), "picture 1 is a PNG picture of 512 x 512 pixels"},
      {IconFile({PngPicture(16).substr(0, 20)}), "picture 1 is a PNG picture without its header"},
  };
  for (const auto& c : broken) {
    const TIconFileReading bad = ReadIconFile(c.Bytes);
    EXPECT_EQ(bad.Fault, c.Fault);
    // A fault discards the pictures before it too: when picture 3 lies outside, the two sound ones
    // are not returned.
    EXPECT_TRUE(bad.Pictures.empty()) << c.Fault;
  }
}

class DiscIconTest : public TDialogTest {};

// The window takes the file autorun.inf names, found in any letter case, and only when it can be shown.
TEST_F(DiscIconTest, TheWindowShowsTheNamedIconOrItsOwn) {
  const std::string icon = IconFile({BitmapPicture(16), BitmapPicture(48), PngPicture(256)});
  // A bare name is looked for only in the disc folder itself, so the copy under Icons is not
  // found. Cut to 100 bytes, the file keeps its whole directory of 54 bytes but not the first
  // picture, which runs to 1182. Having no icon line is no fault: both results stay empty.
  const struct {
    const char* AutorunName;
    const char* Autorun;
    const char* IconName;
    std::string Icon;
    const char* Shown;  // disc-relative, empty for the launcher's own
    const char* Fault;
  } cases[] = {
      {"autorun.inf", "[autorun]\r\nicon=acme.ico\r\n", "acme.ico", icon, "acme.ico", ""},
      {"AUTORUN.INF", "[autorun]\r\nicon=ACME.ICO,0\r\n", "Icons\\acme.ico", icon, "",
       "the file is not on the disc"},
      {"AUTORUN.INF", "[autorun]\r\nicon=Icons\\ACME.ICO,0\r\n", "Icons\\acme.ico", icon, "Icons\\acme.ico",
       ""},
      {"autorun.inf", "[autorun]\r\nicon=acme.ico,1\r\n", "acme.ico", icon, "",
       "it picks icon number 1 of the file, and an icon file holds only number 0"},
      {"autorun.inf", "[autorun]\r\nicon=..\\acme.ico\r\n", "acme.ico", icon, "",
       "it names no file inside the disc's folder"},
      {"autorun.inf", "[autorun]\r\nicon=acme.ico\r\n", "acme.ico", "not an icon", "",
       "it does not begin as an icon file does"},
      {"autorun.inf", "[autorun]\r\nicon=acme.ico\r\n", "acme.ico", icon.substr(0, 100), "",
       "picture 1 lies outside the file"},
      {"autorun.inf", "[autorun]\r\nopen=Welcome.exe\r\n", "acme.ico", icon, "", ""},
  };
  for (const auto& c : cases) {
    // A new disc for each case keeps an autorun.inf of one case from lying beside the AUTORUN.INF
    // of the next.
    TTempDisc disc;
    disc.Write(c.AutorunName, c.Autorun);
    disc.Write(c.IconName, c.Icon);
    const TDiscIcon found = FindDiscIcon(disc.Folder());
    // The expected path has the spelling of the file on the disc, not that of the icon line: ICONS
    // named as ACME.ICO must come back as acme.ico.
    const std::string shown = *c.Shown == '\0' ? "" : disc.PathOf(c.Shown);
    EXPECT_EQ(found.Path, shown) << c.Autorun;
    EXPECT_EQ(found.Fault, c.Fault) << c.Autorun;
    if (!shown.empty()) {
      EXPECT_EQ(found.Picture, "16, 48 and 256 pixels");
    }
  }
}

TEST_F(DiscIconTest, TheDialogGivesTheIconToItsForm) {
  Disc.Write("autorun.inf", "[autorun]\r\nopen=Welcome.exe\r\nicon=acme.ico,0\r\n");
  Disc.Write("acme.ico", IconFile({BitmapPicture(32)}));
  EXPECT_EQ(Form().IconFile, Disc.PathOf("acme.ico"));
}

TEST_F(DiscIconTest, ABrokenIconLeavesTheLaunchersOwn) {
  Disc.Write("autorun.inf", "[autorun]\r\nicon=acme.ico\r\n");
  // The content decides, not the extension: a GIF signature under an .ico name leaves the form's
  // IconFile empty.
  Disc.Write("acme.ico", "GIF89a");
  EXPECT_EQ(Form().IconFile, "");
}

}  // namespace
}  // namespace welcome::testing
