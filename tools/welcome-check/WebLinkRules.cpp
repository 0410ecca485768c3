/*
 * Judges a web link by asking the launcher's own function for the address to open. An empty answer
 * means refusal, and only then is a reason worked out from the link's text.
 */
#include "WebLinkRules.h"

#include <string>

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

// Why the launcher refuses a link: the decision is the launcher's own, only the words are the checker's.
std::string WhyRefused(std::string_view link) {
  if (HasControlCharacter(link)) return "it holds control characters, which no address may hold";
  const std::string lower = LowerAscii(link);
  const std::string address = lower.starts_with("www.") ? "http://" + lower : lower;
  const std::string scheme = address.substr(0, address.find(':'));
  if (scheme == "mailto")
    return "mail programs would each read this mail address their own way (a broken %-escape, an escaped "
           "NUL, a field without \"=\", an address after \"//\")";
  // The colon is tested too because a bare "http" also yields the scheme "http"; it gets the
  // general reason instead.
  if ((scheme == "http" || scheme == "https") && address.find(':') != std::string::npos &&
      HostOf(address).empty())
    return "an " + scheme + " address needs a host, as in " + scheme + "://example.com/";
  return "only web and mail addresses (http:, https:, mailto:, www.) are opened";
}

}  // namespace

TWebLinkVerdict JudgeWebLinkTarget(std::string_view link) {
  std::string target = WebLinkToOpen(std::string(link));
  if (target.empty()) return {.Why = WhyRefused(link)};
  // Only a mail address that came back changed gets an explanation; a changed web address is
  // returned without one.
  if (LowerAscii(target).starts_with("mailto:") && target != link)
    return {.Target = std::move(target),
            .Why =
                "the launcher passes on only the to, cc, bcc, subject and body fields of a mail address, "
                "each escaped afresh"};
  return {.Target = std::move(target)};
}

}  // namespace welcome::check
