#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace welcome {

// One header field of a mail link, its name and value with their escapes decoded.
struct TMailField {
  std::string Name;
  std::string Value;
  bool operator==(const TMailField&) const = default;
};

// A mailto: URI as RFC 3986 and RFC 6068 lay it out: the addresses in its path, then a query of
// name=value fields that "&" separates; a fragment means nothing to it.
struct TMailLink {
  std::string To;
  std::vector<TMailField> Fields;
};

// Nothing when the text is no mailto: URI, names an authority ("mailto://"), holds an escape that is not
// two hex digits or that gives a NUL, or a field without "=": such a link is read differently by each
// mail program. An empty field ("?&subject=x&") carries nothing and is passed over.
std::optional<TMailLink> ParseMailLink(std::string_view uri);

// The link rebuilt with the fields that a message needs (to, cc, bcc, subject, body) and no other, so
// that no field a mail program may act on (attach, attachment, in any spelling) reaches it; every value is
// escaped again, so that no ";", "&" or "?" inside one can start a field of its own. Empty when the link
// cannot be read.
std::string MailLinkToOpen(std::string_view uri);

}  // namespace welcome
