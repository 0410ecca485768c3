// welcome-brand: writes a copy of the launcher's Welcome.exe with the author's icon and version strings.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "Brand.h"

namespace {

constexpr int kUsage = 64;
constexpr const char* kUsageText =
    "usage: welcome-brand [OPTION]... INPUT.exe OUTPUT.exe\n"
    "Writes a copy of the launcher's INPUT.exe with the author's icon and version strings.\n"
    "  --icon FILE.ico            the program's icon (pictures up to 256 pixels, PNG ones too)\n"
    "  --product-name TEXT        ProductName\n"
    "  --description TEXT         FileDescription\n"
    "  --company TEXT             CompanyName\n"
    "  --copyright TEXT           LegalCopyright\n"
    "  --product-version 1.2.3.4  ProductVersion, as text and numbers\n"
    "  --file-version 1.2.3.4     FileVersion, as text and numbers\n"
    "  --version                  prints the tool's version\n";

bool ReadFile(const std::string& path, brand::TBytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes beside the output and renames, so that a failure leaves no output file, nor half of one.
bool WriteFile(const std::string& path, const brand::TBytes& data) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  bool good = fchmod(fd, 0755) == 0;
  for (std::size_t written = 0; good && written < data.size();) {
    const ssize_t n = write(fd, data.data() + written, data.size() - written);
    good = n > 0;
    if (good) written += static_cast<std::size_t>(n);
  }
  good = close(fd) == 0 && good;
  good = good && rename(temporary.c_str(), path.c_str()) == 0;
  if (!good) unlink(temporary.c_str());
  return good;
}

int Fail(const std::string& what, const std::string& why) {
  std::cerr << "welcome-brand: " << what << " " << why << "\n";
  return 1;
}

struct TArguments {
  brand::TBrandRequest Request;
  std::string IconPath;
  std::vector<std::string> Files;  // the input and the output
};

// Where an option that takes text puts it; null for any other option.
std::optional<std::string>* TextOption(brand::TBrandRequest& request, const std::string& option) {
  return option == "--product-name"      ? &request.ProductName
         : option == "--description"     ? &request.Description
         : option == "--company"         ? &request.Company
         : option == "--copyright"       ? &request.Copyright
         : option == "--product-version" ? &request.ProductVersion
         : option == "--file-version"    ? &request.FileVersion
                                         : nullptr;
}

// Reads the command line in order; the exit code once there is nothing more to do (--version, --help,
// a wrong command line).
std::optional<int> ParseArguments(int argc, char** argv, TArguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--version") {
      std::cout << "welcome-brand " << WELCOME_VERSION << "\n";
      return 0;
    }
    if (option == "--help") {
      std::cout << kUsageText;
      return 0;
    }
    std::optional<std::string>* text = TextOption(arguments.Request, option);
    if (text != nullptr || option == "--icon") {
      if (i + 1 == argc) {
        std::cerr << "welcome-brand: " << option << " needs a value\n" << kUsageText;
        return kUsage;
      }
      if (text != nullptr)
        *text = argv[++i];
      else
        arguments.IconPath = argv[++i];
    } else if (option.starts_with("--")) {
      std::cerr << "welcome-brand: unknown option " << option << "\n" << kUsageText;
      return kUsage;
    } else {
      arguments.Files.push_back(option);
    }
  }
  if (arguments.Files.size() != 2) {
    std::cerr << kUsageText;
    return kUsage;
  }
  return std::nullopt;
}

// Reasons about the icon name the icon file, reasons about an option stand alone ("the CompanyName is
// too long"); the others are the program's.
int Refused(const TArguments& arguments, const std::string& why) {
  if (why.starts_with("the icon ")) return Fail(arguments.IconPath, why.substr(9));
  if (why.starts_with("the ")) {
    std::cerr << "welcome-brand: " << why << "\n";
    return 1;
  }
  return Fail(arguments.Files[0], why);
}

int BrandFiles(TArguments& arguments) {
  if (!arguments.IconPath.empty()) {
    arguments.Request.Icon.emplace();
    if (!ReadFile(arguments.IconPath, *arguments.Request.Icon))
      return Fail(arguments.IconPath, std::string("cannot be read: ") + std::strerror(errno));
  }
  brand::TBytes program;
  if (!ReadFile(arguments.Files[0], program))
    return Fail(arguments.Files[0], std::string("cannot be read: ") + std::strerror(errno));
  std::string why;
  const auto branded = brand::BrandProgram(std::move(program), arguments.Request, why);
  if (!branded) return Refused(arguments, why);
  if (!WriteFile(arguments.Files[1], *branded))
    return Fail(arguments.Files[1], std::string("cannot be written: ") + std::strerror(errno));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TArguments arguments;
  if (const auto done = ParseArguments(argc, argv, arguments)) return *done;
  return BrandFiles(arguments);
}
