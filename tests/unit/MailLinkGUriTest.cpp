// The launcher's own reading of mail links, held against GLib's URI parser: the two must split every
// link the same way (addresses, field names and values), and refuse the same links. Windows has no GLib,
// so both launchers use the launcher's reading, and this is where it is proven.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dialog/MailLink.h"

namespace welcome::testing {
namespace {

struct TGUriReading {
  bool Parsed = false;
  std::string To;
  std::vector<TMailField> Fields;  // one per name, the last value given, as GLib keeps them
};

TGUriReading ReadWithGUri(const std::string& uri) {
  TGUriReading reading;
  gchar* scheme = nullptr;
  gchar* host = nullptr;
  gchar* path = nullptr;
  gchar* query = nullptr;
  const bool split = g_uri_split(uri.c_str(), G_URI_FLAGS_ENCODED, &scheme, nullptr, &host, nullptr, &path,
                                 &query, nullptr, nullptr) != FALSE;
  const bool mailto =
      split && scheme != nullptr && g_ascii_strcasecmp(scheme, "mailto") == 0 && host == nullptr;
  gchar* to = mailto ? g_uri_unescape_string(path, nullptr) : nullptr;
  GHashTable* fields = nullptr;
  if (to != nullptr && query != nullptr)
    fields = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr);
  if (to != nullptr && (query == nullptr || fields != nullptr)) {
    reading.Parsed = true;
    reading.To = to;
    if (fields != nullptr) {
      GHashTableIter iter;
      gpointer name = nullptr;
      gpointer value = nullptr;
      g_hash_table_iter_init(&iter, fields);
      while (g_hash_table_iter_next(&iter, &name, &value))
        reading.Fields.push_back({static_cast<const char*>(name), static_cast<const char*>(value)});
    }
  }
  if (fields != nullptr) g_hash_table_unref(fields);
  g_free(to);
  g_free(scheme);
  g_free(host);
  g_free(path);
  g_free(query);
  return reading;
}

// The launcher's fields as GLib keeps them: one per name, the last one given.
std::vector<TMailField> LastOfEachName(const std::vector<TMailField>& fields) {
  std::vector<TMailField> last;
  for (const auto& field : fields) {
    const auto known =
        std::find_if(last.begin(), last.end(), [&](const auto& f) { return f.Name == field.Name; });
    if (known != last.end())
      known->Value = field.Value;
    else
      last.push_back(field);
  }
  return last;
}

// GLib refuses a query with an empty field, which the launcher passes over: GLib is asked without them.
std::string WithoutEmptyFields(const std::string& uri) {
  const size_t query = uri.find('?');
  if (query == std::string::npos || uri.find('#') < query) return uri;
  const size_t end = std::min(uri.find('#'), uri.size());
  std::string kept;
  for (size_t at = query + 1; at <= end;) {
    const size_t next = std::min(uri.find('&', at), end);
    if (next > at) {
      if (!kept.empty()) kept += '&';
      kept.append(uri, at, next - at);
    }
    at = next + 1;
  }
  return uri.substr(0, query + 1) + kept + uri.substr(end);
}

void ExpectSameReading(const std::string& uri) {
  const auto ours = ParseMailLink(uri);
  const TGUriReading theirs = ReadWithGUri(WithoutEmptyFields(uri));
  ASSERT_EQ(ours.has_value(), theirs.Parsed) << uri;
  if (!ours) return;
  EXPECT_EQ(ours->To, theirs.To) << uri;
  auto mine = LastOfEachName(ours->Fields);
  auto glib = theirs.Fields;
  const auto byName = [](const TMailField& a, const TMailField& b) { return a.Name < b.Name; };
  std::sort(mine.begin(), mine.end(), byName);
  std::sort(glib.begin(), glib.end(), byName);
  EXPECT_EQ(mine, glib) << uri;
}

TEST(MailLink, ReadsAsGLibReadsTheLinksOfHostilePages) {
  const char* links[] = {
      "mailto:a@example.com",
      "mailto:a@example.com?subject=Hi&attach=/etc/passwd&body=x",
      "mailto:a@example.com?subject=Hi&attach%00=/etc/passwd",
      "mailto:a@example.com?subject=Hi&attach%20=/etc/passwd",
      "mailto:a@example.com?subject=Hi&%20attach=/etc/passwd",
      "mailto:a@example.com?subject=Hi&attach.=/etc/passwd",
      "mailto:a@example.com?subject=Hi;attach=/etc/passwd",
      "mailto:a@example.com;attach=/etc/passwd",
      "mailto:a@example.com?subject=Hi&amp;attach=/etc/passwd",
      "mailto:a@example.com?subject=Hi&#38;attach=/etc/passwd",
      "mailto:a@example.com?subject=Hi#attach=/etc/passwd",
      "mailto:a@example.com?subject=a+b&body=1%2B1%3D2%26more",
      "mailto:a@example.com?subject=100%",
      "mailto:a@example.com?subject=%zz",
      "mailto:a@example.com?subject",
      "mailto:a@example.com?&&subject=x&&",
      "mailto:a@example.com?subject=x=y",
      "mailto:a@example.com?=x",
      "mailto:a@example.com??subject=x",
      "mailto:?to=a@example.com",
      "mailto:",
      "MAILTO:a%40example.com",
      "mailto://a@example.com",
      "mailto:a@example.com?SUBJECT=Hi%20there&Body=Line%0D%0Atwo&CC=b@example.com",
  };
  for (const char* link : links) ExpectSameReading(link);
}

// Random links made of the characters that matter to the reading, against GLib's.
TEST(MailLink, ReadsAsGLibReadsRandomLinks) {
  const std::string pieces[] = {"a",  "@",      "?",       "&",   "=",   "#",   ";",   "%",
                                "%2", "%20",    "%00",     "%3D", "%26", "%3F", "%zz", "+",
                                " ",  "attach", "subject", "to",  ".",   "/",   ":",   "\xC3\xA9"};
  std::mt19937 random(20270102);
  for (int round = 0; round < 20000; ++round) {
    std::string link = "mailto:";
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) link += pieces[random() % std::size(pieces)];
    ExpectSameReading(link);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace welcome::testing
