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

// The first group is the program's icon, the one the shell shows.
std::vector<TResource>::iterator ProgramIcon(std::vector<TResource>& resources) {
  SortResources(resources);
  return std::ranges::find(resources, TResourceId::Numbered(kGroupIconResource), &TResource::Type);
}

bool IsNumberedPicture(const TResource& resource) {
  return resource.Type == TResourceId::Numbered(kIconResource) && !resource.Name.IsName();
}

// The pictures that the groups other than the given one show.
std::vector<std::uint16_t> PicturesOfOtherGroups(const std::vector<TResource>& resources,
                                                 const TResource& group) {
  std::vector<std::uint16_t> shown;
  for (const TResource& other : resources) {
    if (&other == &group || other.Type != TResourceId::Numbered(kGroupIconResource)) continue;
    if (const auto otherMembers = IconGroupMembers(other.Data))
      shown.insert(shown.end(), otherMembers->begin(), otherMembers->end());
  }
  return shown;
}

// The icon's pictures go, unless another group shows them too.
void RemovePictures(std::vector<TResource>& resources, const std::vector<std::uint16_t>& members,
                    const std::vector<std::uint16_t>& shared) {
  std::erase_if(resources, [&](const TResource& r) {
    return IsNumberedPicture(r) && std::ranges::find(members, r.Name.Number) != members.end() &&
           std::ranges::find(shared, r.Name.Number) == shared.end();
  });
}

// The number after the highest of the pictures that stay.
std::uint32_t NextPictureNumber(const std::vector<TResource>& resources) {
  std::uint32_t next = 1;
  for (const TResource& r : resources) {
    if (IsNumberedPicture(r)) next = std::max<std::uint32_t>(next, r.Name.Number + 1U);
  }
  return next;
}

// The new pictures, numbered from firstId on, in the group's language, and the group listing them in
// its own place.
void AddPictures(std::vector<TResource>& resources, const std::vector<TIconPicture>& pictures,
                 std::uint32_t firstId, TResource group) {
  group.Data = IconGroup(pictures, static_cast<std::uint16_t>(firstId));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    resources.push_back({TResourceId::Numbered(kIconResource),
                         TResourceId::Numbered(static_cast<std::uint16_t>(firstId + i)), group.Language,
                         group.CodePage, pictures[i].Data});
  }
  std::ranges::replace_if(
      resources,
      [&](const TResource& r) {
        return r.Type == group.Type && r.Name == group.Name && r.Language == group.Language;
      },
      group);
}

bool ReplaceIcon(std::vector<TResource>& resources, TByteSpan iconFile, std::string& why) {
  std::string fault;
  const auto pictures = ReadIconFile(iconFile, fault);
  if (!pictures) {
    why = "the icon " + fault;
    return false;
  }
  const auto group = ProgramIcon(resources);
  if (group == resources.end()) {
    why = "has no icon to replace";
    return false;
  }
  const auto members = IconGroupMembers(group->Data);
  if (!members) {
    why = "has an icon group that does not parse";
    return false;
  }
  const TResource oldGroup = *group;
  RemovePictures(resources, *members, PicturesOfOtherGroups(resources, *group));
  const std::uint32_t firstId = NextPictureNumber(resources);
  if (firstId + pictures->size() - 1 > 0xFFFF) {
    why = "has no room for more icon pictures";
    return false;
  }
  AddPictures(resources, *pictures, firstId, oldGroup);
  return true;
}

// What the request changes in a version resource.
struct TVersionChange {
  std::optional<TVersionNumbers> FileNumbers;
  std::optional<TVersionNumbers> ProductNumbers;
  std::vector<std::pair<std::u16string, std::u16string>> Strings;  // name and value
};

struct TNamedString {
  const char16_t* Name;
  const std::optional<std::string>* Value;
};

// Adds the string when the request sets it; false when its value is no UTF-8 text or too long.
bool AddString(const TNamedString& string, TVersionChange& change, std::string& why) {
  if (!*string.Value) return true;
  const std::string name(string.Name, string.Name + std::char_traits<char16_t>::length(string.Name));
  const auto text = ToUtf16(**string.Value);
  if (!text) {
    why = "the " + name + " is not UTF-8 text";
    return false;
  }
  if (text->size() > kMaxStringLength) {
    why = "the " + name + " is too long: " + std::to_string(text->size()) + " characters, at most " +
          std::to_string(kMaxStringLength);
    return false;
  }
  change.Strings.emplace_back(string.Name, *text);
  return true;
}

std::optional<TVersionChange> VersionChangeOf(const TBrandRequest& request, std::string& why) {
  TVersionChange change;
  if (request.FileVersion && !(change.FileNumbers = ParseVersionNumbers(*request.FileVersion, why))) {
    why = "the file version " + why;
    return std::nullopt;
  }
  if (request.ProductVersion &&
      !(change.ProductNumbers = ParseVersionNumbers(*request.ProductVersion, why))) {
    why = "the product version " + why;
    return std::nullopt;
  }
  const TNamedString strings[] = {
      {u"ProductName", &request.ProductName},       {u"FileDescription", &request.Description},
      {u"CompanyName", &request.Company},           {u"LegalCopyright", &request.Copyright},
      {u"ProductVersion", &request.ProductVersion}, {u"FileVersion", &request.FileVersion}};
  for (const TNamedString& string : strings) {
    if (!AddString(string, change, why)) return std::nullopt;
  }
  return change;
}

bool ChangeVersionResource(TResource& resource, const TVersionChange& change, std::string& why) {
  auto root = ReadVersionInfo(resource.Data, why);
  if (!root) return false;
  if (!SetFixedVersion(*root, change.FileNumbers, change.ProductNumbers)) {
    why = "has a version resource without its fixed numbers";
    return false;
  }
  for (const auto& [name, value] : change.Strings) {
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
  resource.Data = std::move(*written);
  return true;
}

bool ReplaceVersion(std::vector<TResource>& resources, const TBrandRequest& request, std::string& why) {
  const auto change = VersionChangeOf(request, why);
  if (!change) return false;
  // A version resource is rewritten only when something in it changes.
  if (change->Strings.empty() && !change->FileNumbers && !change->ProductNumbers) return true;
  bool any = false;
  for (TResource& resource : resources) {
    if (resource.Type != TResourceId::Numbered(kVersionResource)) continue;
    any = true;
    if (!ChangeVersionResource(resource, *change, why)) return false;
  }
  if (!any) {
    why = "has no version resource";
    return false;
  }
  return true;
}

}  // namespace

std::optional<TVersionNumbers> ParseVersionNumbers(std::string_view text, std::string& why) {
  TVersionNumbers numbers{};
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

std::optional<TBytes> BrandProgram(TBytes program, const TBrandRequest& request, std::string& why) {
  auto image = ReadPeImage(std::move(program), why);
  if (!image) return std::nullopt;
  if (image->Directory(kCertificateTable).Size != 0) {
    why =
        "is signed: a signature covers the file's bytes and would not survive the brand; brand the unsigned "
        "Welcome.exe, then sign the branded copy";
    return std::nullopt;
  }
  const TPeSection* section = image->ResourceSection();
  if (section == nullptr) {
    why = "has no resource section";
    return std::nullopt;
  }
  auto resources = ReadResources(image->SectionData(*section), section->VirtualAddress, why);
  if (!resources) return std::nullopt;
  if (request.Icon && !ReplaceIcon(*resources, *request.Icon, why)) return std::nullopt;
  if (!ReplaceVersion(*resources, request, why)) return std::nullopt;
  return ReplaceResourceSection(*image, WriteResources(std::move(*resources), section->VirtualAddress), why);
}

}  // namespace brand
