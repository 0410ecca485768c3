#include "VersionInfo.h"

namespace brand {
namespace {

constexpr std::uint32_t kFixedSignature = 0xFEEF04BDU;
constexpr std::size_t kFixedSize = 52;
constexpr int kMaxDepth = 8;  // root, StringFileInfo, table, string: deeper is not a version resource

std::size_t Align4(std::size_t value) { return (value + 3) & ~std::size_t{3}; }

bool ReadBlock(TByteSpan data, std::size_t at, int depth, TVersionBlock& block, std::size_t& end,
               std::string& why) {
  const auto length = Read16(data, at);
  const auto valueLength = Read16(data, at + 2);
  const auto type = Read16(data, at + 4);
  if (!length || !valueLength || !type || *length < 6 || !Fits(data, at, *length) || depth > kMaxDepth) {
    why = "has a version resource that does not parse";
    return false;
  }
  end = at + *length;
  std::size_t key = at + 6;
  while (true) {
    const auto c = key + 2 <= end ? Read16(data, key) : std::nullopt;
    if (!c) {
      why = "has a version resource with a name that does not end";
      return false;
    }
    key += 2;
    if (*c == 0) break;
    block.Key.push_back(static_cast<char16_t>(*c));
  }
  block.Text = *type == 1;
  const std::size_t valueAt = Align4(key);
  const std::size_t valueSize = block.Text ? std::size_t{*valueLength} * 2 : *valueLength;
  if (valueSize != 0) {
    if (valueAt > end || valueSize > end - valueAt) {
      why = "has a version resource whose value runs past its block";
      return false;
    }
    const TByteSpan value = data.subspan(valueAt, valueSize);
    block.Value.assign(value.begin(), value.end());
  }
  for (std::size_t child = Align4(valueAt + valueSize); child + 6 <= end;) {
    TVersionBlock next;
    std::size_t childEnd = 0;
    if (!ReadBlock(data.first(end), child, depth + 1, next, childEnd, why)) return false;
    block.Children.push_back(std::move(next));
    child = Align4(childEnd);
  }
  return true;
}

bool WriteBlock(const TVersionBlock& block, TBytes& out) {
  PadTo(out, 4);
  const std::size_t start = out.size();
  Put16(out, 0);
  const std::size_t valueLength = block.Text ? block.Value.size() / 2 : block.Value.size();
  if (valueLength > 0xFFFF) return false;
  Put16(out, static_cast<std::uint16_t>(valueLength));
  Put16(out, block.Text ? 1 : 0);
  for (const char16_t c : block.Key) Put16(out, c);
  Put16(out, 0);
  PadTo(out, 4);
  out.insert(out.end(), block.Value.begin(), block.Value.end());
  for (const TVersionBlock& child : block.Children) {
    if (!WriteBlock(child, out)) return false;
  }
  // The length leaves out the padding after the block.
  const std::size_t length = out.size() - start;
  if (length > 0xFFFF) return false;
  Set16(out, start, static_cast<std::uint16_t>(length));
  return true;
}

TBytes Utf16Value(const std::u16string& text) {
  TBytes value;
  for (const char16_t c : text) Put16(value, c);
  Put16(value, 0);
  return value;
}

}  // namespace

std::optional<TVersionBlock> ReadVersionInfo(TByteSpan data, std::string& why) {
  TVersionBlock root;
  std::size_t end = 0;
  if (!ReadBlock(data, 0, 0, root, end, why)) return std::nullopt;
  return root;
}

std::optional<TBytes> WriteVersionInfo(const TVersionBlock& root) {
  TBytes out;
  if (!WriteBlock(root, out)) return std::nullopt;
  return out;
}

bool SetFixedVersion(TVersionBlock& root, const std::optional<TVersionNumbers>& file,
                     const std::optional<TVersionNumbers>& product) {
  if (root.Value.size() < kFixedSize || Read32(root.Value, 0) != kFixedSignature) return false;
  const auto put = [&](std::size_t at, const TVersionNumbers& numbers) {
    Set32(root.Value, at, (std::uint32_t{numbers[0]} << 16) | numbers[1]);
    Set32(root.Value, at + 4, (std::uint32_t{numbers[2]} << 16) | numbers[3]);
  };
  if (file) put(8, *file);
  if (product) put(16, *product);
  return true;
}

bool SetVersionString(TVersionBlock& root, const std::u16string& name, const std::u16string& value) {
  bool found = false;
  for (TVersionBlock& info : root.Children) {
    if (info.Key != u"StringFileInfo") continue;
    for (TVersionBlock& table : info.Children) {
      found = true;
      TVersionBlock* string = nullptr;
      for (TVersionBlock& entry : table.Children) {
        if (entry.Key == name) string = &entry;
      }
      if (string == nullptr) string = &table.Children.emplace_back(TVersionBlock{name, true, {}, {}});
      string->Text = true;
      string->Value = Utf16Value(value);
    }
  }
  return found;
}

}  // namespace brand
