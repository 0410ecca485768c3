/*
 * Works out which icon a disc names in autorun.inf and whether it can be shown. FindDiscIcon goes
 * step by step: it finds the icon line, turns the file name into a path below the disc's folder,
 * looks that file up, reads it and lists its picture sizes. Once a line is found, a step that
 * fails returns what is filled in so far plus a Fault, so Path is set only when every step has
 * passed. With no icon line, both stay empty.
 */
#include "dialog/DiscIcon.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/FileSystem.h"
#include "util/AsciiText.h"
#include "util/FileUtils.h"
#include "util/IconFile.h"

namespace welcome {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  // Blank text has to leave here, because substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return Trimmed(text.substr(1, text.size() - 2));
  return text;
}

// "16, 32 and 256 pixels"; a picture that is not square says both sides.
std::string SizesOf(const TIconFileReading& reading) {
  // The set sorts by width, then height, and drops repeats, so two pictures of the same size are
  // listed once.
  std::set<std::pair<int, int>> sizes;
  for (const auto& picture : reading.Pictures) sizes.insert({picture.Width, picture.Height});
  std::string text;
  size_t done = 0;
  for (const auto& [width, height] : sizes) {
    // Counts the sizes as they are written: of three, the second follows ", " (2 of 3) and the
    // third follows " and " (3 of 3).
    if (done > 0)
      text += ++done == sizes.size() ? " and " : ", ";
    else
      ++done;
    text += std::to_string(width);
    if (height != width) text += " x " + std::to_string(height);
  }
  return text + " pixels";
}

}  // namespace

TAutorunIconLine FindAutorunIconLine(std::string_view autorunText) {
  TAutorunIconLine found;
  bool inAutorun = false;
  int number = 0;
  while (!autorunText.empty()) {
    const auto end = autorunText.find('\n');
    const std::string_view line = Trimmed(autorunText.substr(0, end));
    autorunText.remove_prefix(end == std::string_view::npos ? autorunText.size() : end + 1);
    ++number;
    if (line.starts_with('[')) {
      inAutorun = EqualIgnoringCase(line, "[autorun]");
      continue;
    }
    const auto equals = line.find('=');
    if (!inAutorun || line.starts_with(';') || equals == std::string_view::npos ||
        !EqualIgnoringCase(Trimmed(line.substr(0, equals)), "icon"))
      continue;
    // An "icon=" line with nothing after it still ends the search: Line is set and File stays
    // empty, which FindDiscIcon turns into a fault.
    found.Line = number;
    found.Value = std::string(Trimmed(line.substr(equals + 1)));
    std::string_view file = found.Value;
    // The number after the last comma picks an icon of a program file; a comma in a file name stays.
    if (const auto comma = file.rfind(','); comma != std::string_view::npos) {
      const std::string_view digits = Trimmed(file.substr(comma + 1));
      int index = 0;
      const auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // Everything after the comma must be one number that fits an int. "app.exe, 3" gives the
      // file "app.exe" and index 3, while "a,b.ico" stays whole with index 0.
      if (!digits.empty() && error == std::errc() && at == digits.data() + digits.size()) {
        found.Index = index;
        file = Trimmed(file.substr(0, comma));
      }
    }
    found.File = std::string(Unquoted(file));
    return found;
  }
  return found;
}

std::string IconPathBelowDisc(std::string_view file) {
  // Windows takes either separator. A rooted name would leave a copy of the disc in a folder.
  if (file.empty() || file.starts_with('\\') || file.starts_with('/') || file.ends_with('\\') ||
      file.ends_with('/'))
    return {};
  std::string relative;
  for (size_t start = 0; start < file.size();) {
    const auto end = std::min(file.find_first_of("\\/", start), file.size());
    const std::string_view part = file.substr(start, end - start);
    start = end + 1;
    // Skipping these parts tidies the path: ".\art//disc.ico" becomes "art\disc.ico", and "."
    // alone leaves it empty.
    if (part.empty() || part == ".") continue;
    // A drive, a stream or a step up all lead out of the disc's folder.
    if (part == ".." || part.find(':') != std::string_view::npos) return {};
    if (!relative.empty()) relative += '\\';
    relative += part;
  }
  return relative;
}

TDiscIcon FindDiscIcon(const std::string& programFolder) {
  TDiscIcon icon;
  const std::string autorun = FindFileIgnoringCase(programFolder, std::string(kAutorunPath));
  if (autorun.empty()) return icon;
  const auto text = ReadWholeFile(autorun, kMaxIconFileBytes);
  if (!text) return icon;
  icon.Named = FindAutorunIconLine(*text);
  if (icon.Named.Line == 0) return icon;
  const std::string relative = IconPathBelowDisc(icon.Named.File);
  if (relative.empty()) {
    icon.Fault = "it names no file inside the disc's folder";
    return icon;
  }
  const auto slash = relative.rfind('\\');
  const std::string folder =
      DiscPath(programFolder, slash == std::string::npos ? "" : relative.substr(0, slash + 1));
  // Without a folder part, slash is npos and slash + 1 wraps to 0, so the whole of relative is the
  // file name.
  const std::string path = FindFileIgnoringCase(folder, relative.substr(slash + 1));
  if (path.empty()) {
    icon.Fault = "the file is not on the disc";
    return icon;
  }
  // The file name comes from the path found, not from autorun.inf, which relies on path beginning
  // with folder. It is set before the remaining checks, so a result with a later Fault still says
  // which file was found.
  icon.Relative =
      (slash == std::string::npos ? "" : relative.substr(0, slash + 1)) + path.substr(folder.size());
  if (icon.Named.Index != 0) {
    icon.Fault = "it picks icon number " + std::to_string(icon.Named.Index) +
                 " of the file, and an icon file holds only number 0";
    return icon;
  }
  const auto bytes = ReadWholeFile(path, kMaxIconFileBytes);
  if (!bytes) {
    icon.Fault = "the file cannot be read, or is larger than an icon file can be";
    return icon;
  }
  const TIconFileReading reading = ReadIconFile(*bytes);
  if (!reading.Fault.empty()) {
    icon.Fault = reading.Fault;
    return icon;
  }
  icon.Path = path;
  icon.Picture = SizesOf(reading);
  return icon;
}

}  // namespace welcome
