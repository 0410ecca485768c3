#include "WebLinkRules.h"

#include <algorithm>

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

// The mail address without the parameters that would attach a file of the user's to the message.
std::string WithoutAttachments(std::string_view address) {
  const auto query = address.find('?');
  if (query == std::string_view::npos) return std::string(address);
  std::string kept(address.substr(0, query));
  char separator = '?';
  size_t at = query + 1;
  while (at <= address.size()) {
    const size_t end = std::min(address.find('&', at), address.size());
    const std::string_view parameter = address.substr(at, end - at);
    const std::string name = LowerAscii(parameter.substr(0, parameter.find('=')));
    if (!parameter.empty() && name != "attach" && name != "attachment") {
      kept.append(1, separator).append(parameter);
      separator = '&';
    }
    at = end + 1;
  }
  return kept;
}

}  // namespace

TWebLinkVerdict JudgeWebLinkTarget(std::string_view link) {
  const std::string target = WebLinkToOpen(std::string(link));
  if (target.empty()) return {.Why = "only web and mail addresses (http:, https:, mailto:, www.) are opened"};
  if (HasControlCharacter(link)) return {.Why = "it holds control characters, which no address may hold"};
  const std::string scheme = LowerAscii(target.substr(0, target.find(':')));
  if ((scheme == "http" || scheme == "https") && HostOf(target).empty())
    return {.Why = "an " + scheme + " address needs a host, as in " + scheme + "://example.com/"};
  if (scheme == "mailto") {
    std::string kept = WithoutAttachments(target);
    if (kept != target)
      return {.Target = std::move(kept), .Why = "the launcher drops the attach parameters of a mail address"};
  }
  return {.Target = target};
}

}  // namespace welcome::check
