#include "platform/gtk/EngineViewSetup.h"

#include <cstring>
#include <memory>

#include "platform/gtk/WebPolicies.h"
#include "platform/webkit/PageCommandBridge.h"

namespace welcome {
namespace {

// The engine frees its caches as the process nears the bound and ends it at the bound, and the launcher
// then says that its page ran out of memory instead of leaving the choice to the system's OOM killer.
// The engine measures only between the page's tasks; TWebProcessMemoryWatch holds the bound within one.
constexpr gdouble kWebProcessKillThreshold = 1.0;
// How often the engine measures the process: a page that allocates fast outgrows the bound by little
// before the next measurement.
constexpr gdouble kWebProcessMemoryPollSeconds = 1.0;

using TMemoryPressureSettingsPtr =
    std::unique_ptr<WebKitMemoryPressureSettings, decltype(&webkit_memory_pressure_settings_free)>;

}  // namespace

// Nothing the pages do is kept: no cache, cookie or storage file is written anywhere.
TGObjectPtr<WebKitWebContext> MakeEphemeralContext(const TWebKitLibrary& webKit) {
  const TMemoryPressureSettingsPtr memory(webKit.webkit_memory_pressure_settings_new(),
                                          webKit.webkit_memory_pressure_settings_free);
  webKit.webkit_memory_pressure_settings_set_memory_limit(memory.get(), kWebProcessMemoryBoundMegabytes);
  webKit.webkit_memory_pressure_settings_set_kill_threshold(memory.get(), kWebProcessKillThreshold);
  webKit.webkit_memory_pressure_settings_set_poll_interval(memory.get(), kWebProcessMemoryPollSeconds);
  const TGObjectPtr<WebKitWebsiteDataManager> data(webKit.webkit_website_data_manager_new_ephemeral());
  TGObjectPtr<WebKitWebContext> context(static_cast<WebKitWebContext*>(
      g_object_new(webKit.webkit_web_context_get_type(), "website-data-manager", data.Get(),
                   "memory-pressure-settings", memory.get(), nullptr)));
  // One local page at a time: the smallest memory cache is enough.
  webKit.webkit_web_context_set_cache_model(context.Get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  RefuseDownloads(webKit, context.Get());
  return context;
}

namespace {

// The document's own scroll bars are never shown; frames and scrolling elements inside it keep theirs.
constexpr const char* kNoScrollBarsStyle = "html { overflow: hidden !important; }";

// The engine's own free functions come from its library at run time.
using TUserScriptPtr = std::unique_ptr<WebKitUserScript, decltype(&webkit_user_script_unref)>;
using TUserStyleSheetPtr = std::unique_ptr<WebKitUserStyleSheet, decltype(&webkit_user_style_sheet_unref)>;

}  // namespace

namespace {

// A regular expression, in JSON, that matches `text` as it is written: every character that means more
// than itself is escaped, and the backslash once more for JSON.
std::string Literally(const std::string& text) {
  std::string pattern;
  for (const char c : text) {
    if (std::strchr(".*+?^$()[]{}|\\", c) != nullptr) pattern += "\\\\";
    if (c == '"') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// A regular expression, in JSON, for every address that names `relative` below the folder. Letters,
// digits and "-._~" are always written as themselves (their escapes are refused, see
// kNoNeedlessEscapes); a byte that an address never holds raw is always written escaped, which the
// rules match in either case; any other character may be written either way, and stands for whatever
// lies between two slashes.
std::string AnyAddressOf(const std::string& relative) {
  std::string pattern;
  for (const char c : relative) {
    const auto byte = static_cast<unsigned char>(c);
    if (g_ascii_isalnum(c) || c == '-' || c == '_' || c == '~' || c == '/') {
      pattern += c;
    } else if (c == '.') {
      pattern += "\\\\.";
    } else if (byte < 0x21 || byte >= 0x7F || std::strchr("\"#<>?`{}", c) != nullptr) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      pattern += '%';
      pattern += kHex[byte >> 4U];
      pattern += kHex[byte & 0xFU];
    } else if (!pattern.ends_with("[^/]*")) {
      pattern += "[^/]*";
    }
  }
  return pattern;
}

// The engine's file loader decodes every escape of a file: address, so that "%6B" reads the file that
// "k" names and slips past a rule written for "k". Nothing writes a letter, a digit or one of "-._~"
// escaped, and no address of the disc that has one is served; the rules match without regard to case.
constexpr const char* kNoNeedlessEscapes[] = {"%2[de]",    "%3[0-9]",    "%4[1-9a-f]",
                                              "%5[0-9af]", "%6[1-9a-f]", "%7[0-9ae]"};

}  // namespace

std::string LocalFileRules(const std::string& discUri, const std::vector<std::string>& leadingOut) {
  const std::string disc = Literally(discUri);
  const std::string discRule =
      discUri.empty()
          ? std::string()
          : R"(, {"trigger": {"url-filter": "^)" + disc +
                R"(", "url-filter-is-case-sensitive": true}, "action": {"type": "ignore-previous-rules"}})";
  // The engine's file loader reads an escaped slash as a folder separator, so that "..%2f" climbs out
  // of the folder that the address names; an escaped NUL names no file; a doubled slash reads the file
  // that a single one names.
  std::string rules = R"({"trigger": {"url-filter": "^file:"}, "action": {"type": "block"}})" + discRule +
                      R"(, {"trigger": {"url-filter": "^file:.*%2[fF]"}, "action": {"type": "block"}})"
                      R"(, {"trigger": {"url-filter": "^file:.*%00"}, "action": {"type": "block"}})"
                      R"(, {"trigger": {"url-filter": "^file:///[^?#]*//"}, "action": {"type": "block"}})";
  for (const char* escape : kNoNeedlessEscapes)
    rules += R"(, {"trigger": {"url-filter": "^file:///[^?#]*)" + std::string(escape) +
             R"("}, "action": {"type": "block"}})";
  // The disc's own links out of it and files that are no regular file: the entry itself, and all
  // below it.
  if (!discUri.empty()) {
    for (const std::string& entry : leadingOut) {
      const std::string at = "^" + disc + AnyAddressOf(entry);
      rules += R"(, {"trigger": {"url-filter": ")" + at + R"($"}, "action": {"type": "block"}})";
      rules += R"(, {"trigger": {"url-filter": ")" + at + R"([/?#]"}, "action": {"type": "block"}})";
    }
  }
  return rules;
}

namespace {

// The engine's media player fetches a sound or video of the web ahead of playing it into a file of
// /var/tmp (a fixed folder, which it deletes at once and keeps open), as far as the whole file, and
// nothing the launcher can set moves or bounds that file. So no page plays a sound or video from the
// web: the disc's own media, read from the disc, and a player that feeds its media in from memory
// (blob: addresses) play on.
constexpr const char* kNoWebMedia =
    R"({"trigger": {"url-filter": "^https?:", "resource-type": ["media"]}, "action": {"type": "block"}})";

}  // namespace

std::string ViewContentRules(const std::string& discUri, const std::vector<std::string>& leadingOut) {
  std::string rules(1, '[');
  rules += kNoWebMedia;
  rules += ", ";
  rules += LocalFileRules(discUri, leadingOut);
  rules += ']';
  return rules;
}

std::string FileUri(const std::string& path) {
  const TGCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  std::string text;
  for (const char* c = uri ? uri.Get() : ""; *c != '\0'; ++c)
    text += *c == '*' ? std::string("%2A") : std::string(1, *c);
  return text;
}

std::string FolderUri(const std::string& folder) {
  std::string text = FileUri(folder);
  if (!text.empty() && !text.ends_with('/')) text += '/';
  return text;
}

TGObjectPtr<WebKitUserContentManager> MakeUserContent(const TWebKitLibrary& webKit, const std::string& marker,
                                                      const TBrowserViewDescription& description) {
  TGObjectPtr<WebKitUserContentManager> content(webKit.webkit_user_content_manager_new());
  // The bridge goes only into the disc's own documents: a page from anywhere else has no way to ask
  // the launcher.
  const std::string bridge = PageCommandBridgeScript(marker);
  // Without a disc folder to name there is no disc document, and no bridge.
  if (const std::string discFolder = FolderUri(std::string(description.DiscFolder)); !discFolder.empty()) {
    // Every `*` of the folder's own address is escaped: the one at its end is the only pattern.
    const std::string discDocuments = discFolder + "*";
    const char* allowList[] = {discDocuments.c_str(), nullptr};
    const TUserScriptPtr script(
        webKit.webkit_user_script_new(bridge.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr),
        webKit.webkit_user_script_unref);
    webKit.webkit_user_content_manager_add_script(content.Get(), script.get());
  }
  if (!description.ScrollBars) {
    const TUserStyleSheetPtr style(
        webKit.webkit_user_style_sheet_new(kNoScrollBarsStyle, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                           WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr),
        webKit.webkit_user_style_sheet_unref);
    webKit.webkit_user_content_manager_add_style_sheet(content.Get(), style.get());
  }
  return content;
}

TGObjectPtr<WebKitSettings> MakeSettings(const TWebKitLibrary& webKit,
                                         const TBrowserViewDescription& description) {
  TGObjectPtr<WebKitSettings> settings(webKit.webkit_settings_new());
  // What a page fetches beside itself: the engine's media stand for both videos and background sounds.
  webKit.webkit_settings_set_auto_load_images(settings.Get(), description.Loads.Images ? TRUE : FALSE);
  webKit.webkit_settings_set_enable_media(
      settings.Get(), description.Loads.Videos || description.Loads.BackgroundSounds ? TRUE : FALSE);
  // Welcome pages start their background sound and videos by themselves.
  webKit.webkit_settings_set_media_playback_requires_user_gesture(settings.Get(), FALSE);
  webKit.webkit_settings_set_enable_developer_extras(settings.Get(), FALSE);
  // One still page needs no graphics card: drawn on the processor it shows three to four times
  // sooner on a machine without 3D drivers (blurred shadows are costly in GL emulation), takes about
  // a fifth less memory, and no driver is loaded that could keep a shader cache.
  webKit.webkit_settings_set_hardware_acceleration_policy(settings.Get(),
                                                          WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The view shows the disc's own files: pages load their pictures, sounds and frames from beside them.
  webKit.webkit_settings_set_allow_file_access_from_file_urls(settings.Get(), TRUE);
  // A welcome page needs no camera, microphone or peer connection, and no page may ask for them.
  webKit.webkit_settings_set_enable_media_stream(settings.Get(), FALSE);
  webKit.webkit_settings_set_enable_webrtc(settings.Get(), FALSE);
  return settings;
}

}  // namespace welcome
