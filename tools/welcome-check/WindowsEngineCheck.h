#pragma once

// What the Windows launcher's view makes of a page: the document mode it gets, and the style and script
// it uses that the IE11 engine lacks. Style sheets and scripts that pages link are read once per disc
// and reported under their own names.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "CheckReport.h"
#include "HtmlPage.h"

namespace welcome::check {

class TWindowsEngineCheck {
 public:
  TWindowsEngineCheck(std::filesystem::path discRoot, TCheckReport& report)
      : FRoot(std::move(discRoot)), FReport(report) {}

  // base: the folder that the page's relative addresses start from.
  void CheckPage(const THtmlPage& page, const std::string& pageName, const std::filesystem::path& base);

 private:
  void CheckLinkedSheet(const std::string& address, const std::filesystem::path& base);
  void CheckLinkedScript(const std::string& address, const std::filesystem::path& base,
                         const std::set<std::string>& fallbacks);
  const std::set<std::string>& LinkedFallbacks(const std::string& address, const std::filesystem::path& base);
  std::filesystem::path FirstVisit(const std::string& address, const std::filesystem::path& base);

  std::filesystem::path FRoot;
  TCheckReport& FReport;
  std::set<std::string> FReadFiles;                               // linked sheets and scripts checked so far
  std::map<std::string, std::set<std::string>> FScriptFallbacks;  // of each linked script, by path
};

}  // namespace welcome::check
