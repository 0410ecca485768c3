#include "dialog/DiscDocuments.h"

#include <algorithm>
#include <array>

#include "dialog/DiscProfiles.h"
#include "dialog/NavigationSource.h"
#include "platform/FileSystem.h"
#include "util/AsciiText.h"

namespace welcome {
namespace {

constexpr std::array<std::string_view, 6> kWebPageExtensions = {"htm",   "html", "shtm",
                                                                "shtml", "xht",  "xhtml"};

// Types the desktop shows in a viewer. A picture that may hold script (SVG) is left out: its default
// handler is often a web browser.
constexpr std::array<std::string_view, 46> kDocumentExtensions = {
    // documents and texts
    "pdf", "xps", "oxps", "txt", "text", "csv", "rtf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "pps",
    "ppsx", "odt", "ods", "odp", "odg", "epub",
    // pictures
    "png", "jpg", "jpeg", "jpe", "gif", "bmp", "tif", "tiff", "webp",
    // sounds and videos
    "mp3", "wav", "wma", "ogg", "oga", "m4a", "aac", "flac", "mp4", "m4v", "mov", "avi", "wmv", "mpg", "mpeg",
    "mkv", "webm"};

// The last segment of a name, as a system that strips trailing dots and blanks (or not) reads it.
std::string_view FileNameOf(std::string_view name, bool stripsTrailingDotsAndBlanks) {
  name = name.substr(name.find_last_of("/\\") + 1);
  if (stripsTrailingDotsAndBlanks) name = name.substr(0, name.find_last_not_of(". ") + 1);
  return name;
}

// The text after the last dot; empty when there is none.
std::string_view ExtensionOf(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : fileName.substr(dot + 1);
}

template <size_t N>
bool HasExtensionOf(std::string_view fileName, const std::array<std::string_view, N>& extensions) {
  const std::string_view extension = ExtensionOf(fileName);
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](std::string_view known) { return EqualIgnoringCase(extension, known); });
}

// A desktop entry starts its first group with this line, after blank lines and comments at most.
bool IsDesktopEntry(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  while (!head.empty()) {
    const size_t end = head.find('\n');
    std::string_view line = head.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!line.empty() && !line.starts_with('#'))
      return line.starts_with("[Desktop Entry]") || line.starts_with("[KDE Desktop Entry]");
    if (end == std::string_view::npos) break;
    head.remove_prefix(end + 1);
  }
  return false;
}

// "D:\..." or "\\server\share\...": a path as Windows writes it.
bool IsWindowsPath(std::string_view path) {
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool share =
      path.size() >= 3 && path.starts_with("\\\\") && path[2] != '\\' && path[2] != '/' && path[2] != '?';
  return drive || share;
}

// The control may report a navigation to a local file by its Windows path rather than its file: URL
// (Wine's does), with the page's "#" or "?" part still on it: such a path is read as the URL that
// names it, its "%" signs as themselves. Anything else is left as it came.
std::string AsFileUrl(std::string_view url) {
  if (!IsWindowsPath(url)) return std::string(url);
  std::string fileUrl = url.starts_with("\\\\") ? "file:" : "file:///";
  for (const char c : url) {
    if (c == '%') {
      fileUrl += "%25";
    } else {
      fileUrl += c == '\\' ? '/' : c;
    }
  }
  return fileUrl;
}

}  // namespace

bool IsWebPageName(std::string_view name) {
  // The name as it is written: the view loads it so.
  return HasExtensionOf(FileNameOf(name, false), kWebPageExtensions);
}

bool IsDocumentName(std::string_view name, TDiscSystem system) {
  const std::string_view fileName = FileNameOf(name, ProfileOf(system).StripsTrailingDotsAndBlanks);
  // "setup.exe:notes.pdf" names a stream of the program file on Windows; no document's name holds ":".
  return fileName.find(':') == std::string_view::npos && HasExtensionOf(fileName, kDocumentExtensions);
}

bool IsDocumentContent(std::string_view head) {
  return !head.starts_with(
             "\x7f"
             "ELF") &&
         !head.starts_with("#!") && !IsDesktopEntry(head);
}

TDiscFileRoute DiscFileRoute(std::string_view url, const TNavigationSource& source,
                             std::string_view programFolder, TDiscSystem system) {
  if (!source.TopFrame || !IsDiscSource(source, programFolder)) return {};
  // Only a disc in a Windows folder is named by Windows paths.
  auto relative =
      DiscRelativePath(IsWindowsPath(programFolder) ? AsFileUrl(url) : std::string(url), programFolder);
  if (!relative) return {};
  std::string path(programFolder);
  for (const char c : *relative) path += c == '/' ? kPathSeparator : c;
  if (relative->empty() || relative->ends_with('/') || FolderExists(path))
    return {.Kind = TDiscFileRoute::TKind::View, .Path = std::move(*relative)};
  if (IsWebPageName(*relative)) return {};
  if (!IsDocumentName(*relative, system)) return {.Kind = TDiscFileRoute::TKind::Refuse};
  if (ProfileOf(system).LooksAtContent) {
    // A file that is not there goes on to the desktop, which says so; one that cannot be read as a plain
    // file (a device, a pipe) is opened by nothing.
    if (FileExists(path))
      if (const auto head = ReadFileStart(path, kDocumentHeadBytes); !head || !IsDocumentContent(*head))
        return {.Kind = TDiscFileRoute::TKind::Refuse};
  }
  return {.Kind = TDiscFileRoute::TKind::View, .Path = std::move(*relative)};
}

}  // namespace welcome
