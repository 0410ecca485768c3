#include "Brand.h"

#include <algorithm>
#include <charconv>

#include "IconFile.h"
#include "PeImage.h"
#include "ResourceTree.h"
#include "util/Utf8.h"

namespace brand {
namespace {

std::optional<std::u16string> ToUtf16(const std::string& text) {
  if (!welcome::IsValidUtf8(text)) return std::nullopt;
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

struct NamedString {
  const char16_t* name;
  const std::optional<std::string>* value;
};

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
bool ReplaceIcon(std::vector<Resource>& resources, ByteSpan iconFile, std::string& why) {
  std::string fault;
  const auto pictures = ReadIconFile(iconFile, fault);
  if (!pictures) {
    why = "the icon " + fault;
    return false;
  }
  // The first group is the program's icon, the one the shell shows.
  SortResources(resources);
  const auto group = std::ranges::find(resources, ResourceId::Number(kGroupIconResource), &Resource::type);
  if (group == resources.end()) {
    why = "has no icon to replace";
    return false;
  }
  const auto members = IconGroupMembers(group->data);
  if (!members) {
    why = "has an icon group that does not parse";
    return false;
  }
  // Its pictures go, unless another group shows them too.
  std::vector<std::uint16_t> shared;
  for (const Resource& other : resources) {
    if (&other == &*group || other.type != ResourceId::Number(kGroupIconResource)) continue;
    if (const auto otherMembers = IconGroupMembers(other.data))
      shared.insert(shared.end(), otherMembers->begin(), otherMembers->end());
  }
  const auto replaced = [&](const Resource& r) {
    return r.type == ResourceId::Number(kIconResource) && !r.name.IsName() &&
           std::ranges::find(*members, r.name.number) != members->end() &&
           std::ranges::find(shared, r.name.number) == shared.end();
  };
  Resource newGroup = *group;
  std::erase_if(resources, replaced);
  std::uint32_t firstId = 1;
  for (const Resource& r : resources) {
    if (r.type == ResourceId::Number(kIconResource) && !r.name.IsName())
      firstId = std::max<std::uint32_t>(firstId, r.name.number + 1U);
  }
  if (firstId + pictures->size() - 1 > 0xFFFF) {
    why = "has no room for more icon pictures";
    return false;
  }
  newGroup.data = IconGroup(*pictures, static_cast<std::uint16_t>(firstId));
  for (std::size_t i = 0; i < pictures->size(); ++i) {
    resources.push_back({ResourceId::Number(kIconResource),
                         ResourceId::Number(static_cast<std::uint16_t>(firstId + i)), newGroup.language,
                         newGroup.codePage, (*pictures)[i].data});
  }
  std::ranges::replace_if(
      resources,
      [&](const Resource& r) {
        return r.type == newGroup.type && r.name == newGroup.name && r.language == newGroup.language;
      },
      newGroup);
  return true;
}

// NOLINTNEXTLINE(readability-function-size): longer than a screen, still to be split
bool ReplaceVersion(std::vector<Resource>& resources, const BrandRequest& request, std::string& why) {
  std::optional<VersionNumbers> fileNumbers;
  std::optional<VersionNumbers> productNumbers;
  if (request.fileVersion && !(fileNumbers = ParseVersionNumbers(*request.fileVersion, why))) {
    why = "the file version " + why;
    return false;
  }
  if (request.productVersion && !(productNumbers = ParseVersionNumbers(*request.productVersion, why))) {
    why = "the product version " + why;
    return false;
  }
  const NamedString strings[] = {
      {u"ProductName", &request.productName},       {u"FileDescription", &request.description},
      {u"CompanyName", &request.company},           {u"LegalCopyright", &request.copyright},
      {u"ProductVersion", &request.productVersion}, {u"FileVersion", &request.fileVersion}};
  std::vector<std::pair<std::u16string, std::u16string>> values;
  for (const NamedString& string : strings) {
    if (!*string.value) continue;
    const std::string name(string.name, string.name + std::char_traits<char16_t>::length(string.name));
    const auto text = ToUtf16(**string.value);
    if (!text) {
      why = "the " + name + " is not UTF-8 text";
      return false;
    }
    if (text->size() > kMaxStringLength) {
      why = "the " + name + " is too long: " + std::to_string(text->size()) + " characters, at most " +
            std::to_string(kMaxStringLength);
      return false;
    }
    values.emplace_back(string.name, *text);
  }
  // A version resource is rewritten only when something in it changes.
  if (values.empty() && !fileNumbers && !productNumbers) return true;
  bool any = false;
  for (Resource& resource : resources) {
    if (resource.type != ResourceId::Number(kVersionResource)) continue;
    any = true;
    std::string fault;
    auto root = ReadVersionInfo(resource.data, fault);
    if (!root) {
      why = fault;
      return false;
    }
    if (!SetFixedVersion(*root, fileNumbers, productNumbers)) {
      why = "has a version resource without its fixed numbers";
      return false;
    }
    for (const auto& [name, value] : values) {
      if (!SetVersionString(*root, name, value)) {
        why = "has a version resource without strings";
        return false;
      }
    }
    auto written = WriteVersionInfo(*root);
    if (!written) {
      why = "would get a version resource over its limit of 65535 bytes: shorten the strings";
      return false;
    }
    resource.data = std::move(*written);
  }
  if (!any) {
    why = "has no version resource";
    return false;
  }
  return true;
}

}  // namespace

std::optional<VersionNumbers> ParseVersionNumbers(std::string_view text, std::string& why) {
  VersionNumbers numbers{};
  std::size_t count = 0;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (true) {
    unsigned value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || next == at || value > 0xFFFF || count == numbers.size()) break;
    numbers[count++] = static_cast<std::uint16_t>(value);
    at = next;
    if (at == end) return numbers;
    if (*at != '.') break;
    ++at;
  }
  std::string message(1, '"');
  message.append(text);
  message.append("\" is not one to four numbers from 0 to 65535 with dots between (1.2.3.4)");
  why = std::move(message);
  return std::nullopt;
}

std::optional<Bytes> BrandProgram(Bytes program, const BrandRequest& request, std::string& why) {
  auto image = ReadPeImage(std::move(program), why);
  if (!image) return std::nullopt;
  if (image->Directory(kCertificateTable).size != 0) {
    why =
        "is signed: a signature covers the file's bytes and would not survive the brand; brand the unsigned "
        "Welcome.exe, then sign the branded copy";
    return std::nullopt;
  }
  const PeSection* section = image->ResourceSection();
  if (section == nullptr) {
    why = "has no resource section";
    return std::nullopt;
  }
  auto resources = ReadResources(image->SectionData(*section), section->virtualAddress, why);
  if (!resources) return std::nullopt;
  if (request.icon && !ReplaceIcon(*resources, *request.icon, why)) return std::nullopt;
  if (!ReplaceVersion(*resources, request, why)) return std::nullopt;
  return ReplaceResourceSection(*image, WriteResources(std::move(*resources), section->virtualAddress), why);
}

}  // namespace brand
