#include "WindowsScheme.h"

#include <gio/gio.h>

#include <filesystem>
#include <string_view>
#include <utility>

#include "WindowsPageRewrite.h"
#include "platform/FileSystem.h"
#include "platform/glib/GObjectPtr.h"
#include "util/AsciiText.h"

namespace welcome::preview {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFilePrefix = "file:///";

// The type the file is served as, and its text as the Windows engine receives it.
std::pair<std::string, std::string> AsWindowsReceivesIt(const fs::path& path, std::string body) {
  const std::string extension = LowerAscii(path.extension().string());
  if (extension == ".html" || extension == ".htm" || extension == ".xhtml")
    return {"text/html", check::PageForWindows(body)};
  if (extension == ".css") return {"text/css", check::StyleForWindows(body, check::TCssText::Sheet)};
  if (extension == ".js") return {"text/javascript", check::ScriptForWindows(body)};
  const TGCharPtr guessed(
      g_content_type_guess(path.c_str(), reinterpret_cast<const guchar*>(body.data()), body.size(), nullptr));
  const TGCharPtr type(guessed ? g_content_type_get_mime_type(guessed.Get()) : nullptr);
  return {type ? type.Get() : "application/octet-stream", std::move(body)};
}

void Refuse(const TPreviewFunctions& functions, WebKitURISchemeRequest* request, const std::string& why) {
  const TGErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, why.c_str()));
  functions.webkit_uri_scheme_request_finish_error(request, error.Get());
}

}  // namespace

std::string WindowsSchemeUri(const std::string& fileUri) {
  if (!fileUri.starts_with(kFilePrefix)) return fileUri;
  return kWindowsSchemePrefix + fileUri.substr(kFilePrefix.size());
}

std::string FileUriOf(const std::string& schemeUri) {
  if (!schemeUri.starts_with(kWindowsSchemePrefix)) return schemeUri;
  return std::string(kFilePrefix) + schemeUri.substr(std::string_view(kWindowsSchemePrefix).size());
}

std::string WithFileUris(std::string text) {
  const std::string_view prefix = kWindowsSchemePrefix;
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
    text.replace(at, prefix.size(), kFilePrefix);
  return text;
}

TWindowsScheme::TWindowsScheme(const TPreviewFunctions& functions, std::string discFolder)
    : FFunctions(functions) {
  std::error_code fault;
  const fs::path canonical = fs::canonical(discFolder, fault);
  FDiscFolder = fault ? std::move(discFolder) : canonical.string();
}

void TWindowsScheme::Register(WebKitWebContext* context) {
  FFunctions.webkit_web_context_register_uri_scheme(context, kWindowsScheme, &OnRequest, this, nullptr);
}

void TWindowsScheme::OnRequest(WebKitURISchemeRequest* request, gpointer self) {
  static_cast<TWindowsScheme*>(self)->Answer(request);
}

// Only a regular file below the disc folder, however the address is written (dot segments, links
// leading elsewhere), is served: a disc page reads only the disc.
void TWindowsScheme::Answer(WebKitURISchemeRequest* request) {
  const char* raw = FFunctions.webkit_uri_scheme_request_get_uri(request);
  const std::string fileUri = FileUriOf(raw != nullptr ? raw : "");
  // The query and fragment are no part of the file's name.
  const std::string withoutQuery = fileUri.substr(0, fileUri.find_first_of("?#"));
  const TGCharPtr path(g_filename_from_uri(withoutQuery.c_str(), nullptr, nullptr));
  if (!path) return Refuse(FFunctions, request, "not a disc file");
  std::error_code fault;
  const fs::path file = fs::canonical(path.Get(), fault);
  const std::string relative = fault ? std::string() : file.lexically_relative(FDiscFolder).string();
  if (fault || relative.empty() || relative.starts_with("..") || !fs::is_regular_file(file, fault))
    return Refuse(FFunctions, request, "not a file on the disc");
  auto found = FServed.find(file.string());
  if (found == FServed.end()) {
    auto body = ReadWholeFile(file.string());
    if (!body) return Refuse(FFunctions, request, "the file cannot be read");
    auto [type, served] = AsWindowsReceivesIt(file, std::move(*body));
    found = FServed.emplace(file.string(), TServed{std::move(type), std::move(served)}).first;
  }
  const TServed& served = found->second;
  auto* kept = new std::string(served.Body);
  GBytes* bytes = g_bytes_new_with_free_func(
      kept->data(), kept->size(), +[](gpointer text) { delete static_cast<std::string*>(text); }, kept);
  const TUniqueResource<GBytes*, &g_bytes_unref> owned(bytes);
  const TGObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
  FFunctions.webkit_uri_scheme_request_finish(request, stream.Get(), length, served.Type.c_str());
}

}  // namespace welcome::preview
