#include "WebLinkRules.h"

#include "TextMatch.h"
#include "dialog/dvdunit1.h"

namespace welcome::check {
namespace {

bool HasControlCharacter(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The host of "scheme://host/...", empty when there is none.
std::string_view HostOf(std::string_view address) {
  const auto colon = address.find(':');
  std::string_view rest = address.substr(colon + 1);
  if (!rest.starts_with("//")) return {};
  rest.remove_prefix(2);
  return rest.substr(0, rest.find_first_of("/?#"));
}

// The names of a mailto address's parameters that attach a file.
bool AttachesFiles(std::string_view address) {
  const std::string lower = LowerAscii(address);
  const auto query = lower.find('?');
  if (query == std::string::npos) return false;
  for (size_t at = query; at != std::string::npos; at = lower.find('&', at + 1)) {
    const std::string_view name = std::string_view(lower).substr(at + 1, lower.find('=', at + 1) - at - 1);
    if (name == "attach" || name == "attachment") return true;
  }
  return false;
}

}  // namespace

TWebLinkVerdict JudgeWebLinkTarget(std::string_view link) {
  const std::string target = WebLinkToOpen(std::string(link));
  if (target.empty())
    return {.Why = "only web and mail addresses (http:, https:, mailto:, www.) are opened"};
  if (HasControlCharacter(link)) return {.Why = "it holds control characters, which no address may hold"};
  const std::string scheme = LowerAscii(target.substr(0, target.find(':')));
  if ((scheme == "http" || scheme == "https") && HostOf(target).empty())
    return {.Why = "a " + scheme + " address needs a host, as in " + scheme + "://example.com/"};
  if (scheme == "mailto" && AttachesFiles(target))
    return {.Target = target, .Why = "the launcher drops the attach parameters of a mail address"};
  return {.Target = target};
}

}  // namespace welcome::check
