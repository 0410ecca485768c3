#include "dialog/NavigationSource.h"

#include <optional>
#include <vector>

#include "dialog/DiscLayout.h"
#include "util/AsciiText.h"
#include "util/TextEscapes.h"

namespace welcome {
namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:" or, in old file URLs, "C|".
bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && IsDriveLetter(path[0]) && (path[1] == ':' || path[1] == '|');
}

bool IsWindowsFolder(std::string_view folder) {
  return StartsWithDrive(folder) || folder.starts_with("\\\\") || folder.starts_with("//");
}

// A path with "/" separators and its "." and ".." segments resolved; repeated separators count as one,
// except the two that begin a UNC path. Nothing when ".." would climb above the path's root: such a
// path names nothing on the disc.
std::optional<std::string> Resolved(std::string_view path) {
  const bool unc = path.starts_with("//");
  const bool absolute = path.starts_with('/');
  std::vector<std::string_view> segments;
  size_t rootSegments = unc ? 2 : (StartsWithDrive(path) ? 1 : 0);  // server and share, or the drive
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (segments.size() <= rootSegments) return std::nullopt;
      segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  std::string resolved = unc ? "//" : (absolute ? "/" : "");
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) resolved += '/';
    resolved += segments[i];
  }
  if (path.ends_with('/') && !segments.empty()) resolved += '/';
  return resolved;
}

std::string WithForwardSlashes(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

// The program folder in the form that document paths are compared with: forward slashes, resolved,
// ending with a separator, in lower case where file names ignore case.
std::optional<std::string> FolderKey(std::string_view folder, bool windows) {
  std::string path = WithForwardSlashes(folder);
  // Windows' long-path forms name the same places.
  if (path.starts_with("//?/UNC/"))
    path = "//" + path.substr(8);
  else if (path.starts_with("//?/"))
    path = path.substr(4);
  auto resolved = Resolved(path);
  if (!resolved || resolved->empty()) return std::nullopt;
  if (!resolved->ends_with('/')) *resolved += '/';
  if (windows) *resolved = LowerAscii(*resolved);
  return resolved;
}

// The local path that a `file:` URL names, or nothing when it is no file URL.
std::optional<std::string> FileUrlPath(std::string_view url) {
  if (!StartsWithIgnoringCase(url, "file:")) return std::nullopt;
  std::string_view rest = url.substr(5);
  rest = rest.substr(0, rest.find_first_of("?#"));
  // A NUL, which no file name holds, names nothing.
  const std::string decoded = PercentDecoded(rest);
  if (decoded.find('\0') != std::string::npos) return std::nullopt;
  std::string path = WithForwardSlashes(decoded);
  if (path.starts_with("//")) {
    const size_t hostEnd = path.find('/', 2);
    const std::string host = path.substr(2, hostEnd == std::string::npos ? std::string::npos : hostEnd - 2);
    const std::string afterHost = hostEnd == std::string::npos ? std::string() : path.substr(hostEnd);
    if (host.empty() || EqualIgnoringCase(host, "localhost"))
      path = afterHost;
    else if (StartsWithDrive(host) && host.size() == 2)
      path = host + afterHost;
    else
      path = "//" + host + afterHost;  // a UNC share
  }
  if (path.size() >= 3 && path[0] == '/' && StartsWithDrive(path.substr(1))) path = path.substr(1);
  if (StartsWithDrive(path)) path[1] = ':';
  return Resolved(path);
}

// The folder, ending with "/", that holds the start page's own folders ("Help/Welcome/") in the start
// page's address; empty when the address is no `file:` URL that ends so.
std::string_view DiscFolderUrlOf(std::string_view startDocument) {
  if (!StartsWithIgnoringCase(startDocument, "file:")) return {};
  std::string_view folders = kStartPagePath.substr(0, kStartPagePath.find_last_of('\\') + 1);
  std::string_view rest = startDocument;
  // The page's file name (any language's page), then each of its folders from the last.
  const size_t name = rest.find_last_of("/\\");
  if (name == std::string_view::npos) return {};
  rest = rest.substr(0, name + 1);
  while (!folders.empty()) {
    folders.remove_suffix(1);
    const size_t folderStart = folders.find_last_of('\\') + 1;  // npos + 1 is 0
    const std::string_view folder = folders.substr(folderStart);
    folders = folders.substr(0, folderStart);
    rest.remove_suffix(1);
    const size_t at = rest.find_last_of("/\\");
    if (at == std::string_view::npos || !EqualIgnoringCase(rest.substr(at + 1), folder)) return {};
    rest = rest.substr(0, at + 1);
  }
  return rest;
}

// Whether a path below a folder stays inside it once its escapes are decoded and its "." and ".."
// segments resolved, read with and without what a `?` or `#` would cut off: where a name may hold
// those characters, either reading must stay inside.
bool StaysInside(std::string_view below) {
  for (const std::string_view reading : {below, below.substr(0, below.find_first_of("?#"))}) {
    const std::string decoded = PercentDecoded(reading);
    if (decoded.find('\0') != std::string::npos) return false;
    std::string rooted(1, '/');
    rooted += WithForwardSlashes(decoded);
    if (!Resolved(rooted)) return false;
  }
  return true;
}

// Whether a document's address lies below the disc folder as the engine wrote that folder in the start
// page's address: the same text, then a path that stays inside. The engine names every document of the
// folder in the same words, so the folder's own spelling (short names, escapes, `#`, letters in any case
// or script) needs no reading of ours.
bool IsBelowFolderUrl(std::string_view documentUrl, std::string_view folderUrl, bool windows) {
  if (folderUrl.empty() || documentUrl.size() < folderUrl.size()) return false;
  const std::string_view start = documentUrl.substr(0, folderUrl.size());
  if (windows ? !EqualIgnoringCase(start, folderUrl) : start != folderUrl) return false;
  return StaysInside(documentUrl.substr(folderUrl.size()));
}

bool IsDiscDocument(std::string_view documentUrl, std::string_view programFolder,
                    std::string_view folderUrl) {
  const bool windows = IsWindowsFolder(programFolder);
  if (IsBelowFolderUrl(documentUrl, folderUrl, windows)) return true;
  return DiscRelativePath(documentUrl, programFolder).has_value();
}

// Every document that may have asked is one of the disc's; a frame without a document of its own
// belongs to its holder, which is listed too.
bool EveryAskerIsTheDiscs(const std::vector<std::string>& askers, std::string_view programFolder,
                          std::string_view folderUrl) {
  if (askers.empty()) return false;
  for (const std::string& asker : askers)
    if (!HasNoDocumentOfItsOwn(asker) && !IsDiscDocument(asker, programFolder, folderUrl)) return false;
  return true;
}

}  // namespace

std::optional<std::string> DiscRelativePath(std::string_view url, std::string_view programFolder) {
  const bool windows = IsWindowsFolder(programFolder);
  const auto folder = FolderKey(programFolder, windows);
  const auto document = FileUrlPath(url);
  if (!folder || !document) return std::nullopt;
  std::string key = *document;
  if (windows) key = LowerAscii(key);
  if (!key.starts_with(*folder)) return std::nullopt;
  return document->substr(folder->size());
}

bool HasNoDocumentOfItsOwn(std::string_view documentUrl) {
  if (documentUrl.empty()) return true;
  for (const std::string_view blank : {std::string_view("about:blank"), std::string_view("about:srcdoc")}) {
    if (!StartsWithIgnoringCase(documentUrl, blank)) continue;
    const std::string_view rest = documentUrl.substr(blank.size());
    if (rest.empty() || rest.front() == '?' || rest.front() == '#') return true;
  }
  return false;
}

bool IsDiscSource(const TNavigationSource& source, std::string_view programFolder) {
  const std::string_view folderUrl = DiscFolderUrlOf(source.StartDocument);
  if (!IsDiscDocument(source.TopDocument, programFolder, folderUrl)) return false;
  if (source.PossibleAskers && !EveryAskerIsTheDiscs(*source.PossibleAskers, programFolder, folderUrl))
    return false;
  if (HasNoDocumentOfItsOwn(source.FrameDocument))
    return IsDiscDocument(source.ContainerDocument, programFolder, folderUrl);
  return IsDiscDocument(source.FrameDocument, programFolder, folderUrl);
}

}  // namespace welcome
