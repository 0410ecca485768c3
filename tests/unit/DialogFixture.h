#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDisc.h"
#include "dialog/dvdunit1.h"
#include "platform/headless/HeadlessToolkit.h"

namespace welcome::testing {

// A welcome dialog on the headless toolkit over a real temporary disc folder. The dialog is created on
// first use, so a test can lay out the disc first.
class TDialogTest : public ::testing::Test {
 protected:
  TDialogTest() {
    InstallAppName = kDefaultInstallAppName;
    InstallExtraName = kDefaultInstallExtraName;
    Toolkit.SetTitle("Welcome");
  }

  TDvdWelcomeDlg& Dialog() {
    if (!FDialog) {
      FDialog = std::make_unique<TDvdWelcomeDlg>(Toolkit, Disc.Folder());
      // Navigations come from the disc's start page unless a test says otherwise.
      Toolkit.View->Document = DiscDocument("Help\\Welcome\\index.html");
    }
    return *FDialog;
  }
  THeadlessForm& Form() {
    Dialog();
    return *Toolkit.MainForm;
  }
  // A navigation of the view; answers whether the dialog cancelled it.
  bool Navigate(const std::string& url) {
    Dialog();
    return Toolkit.View->BeforeNavigate(url);
  }
  bool NavigateFrom(const std::string& url, const TNavigationSource& source) {
    Dialog();
    return Toolkit.View->BeforeNavigate(url, source);
  }
  // The file URL of a disc file, as the browser engine reports a document's address.
  std::string DiscDocument(std::string_view relative) const { return "file://" + Disc.PathOf(relative); }
  TRecordingDesktop& Desktop() { return Toolkit.RecordingDesktop; }

  // The desktop requests made so far, one line each, with the disc folder written as "{disc}/" and
  // a closed dialog as a last line "close".
  std::string Requests() {
    std::string out;
    const auto disc = [this](std::string text) {
      const std::string folder = Disc.Folder();
      for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder))
        text.replace(at, folder.size(), "{disc}/");
      return text;
    };
    for (const auto& call : Desktop().Calls) {
      const std::string owner = call.Owner == nullptr ? "" : "owned ";
      switch (call.Kind) {
        case TDesktopCall::TKind::ShellOpen:
          out += owner + "shell " + call.Verb + " " + disc(call.Target) +
                 " show=" + std::to_string(static_cast<int>(call.Show)) + "\n";
          break;
        case TDesktopCall::TKind::RunProgram:
          out += "run \"" + disc(call.Target) + "\" " + disc(call.Arguments) +
                 " show=" + std::to_string(static_cast<int>(call.Show)) + "\n";
          break;
        case TDesktopCall::TKind::IsConnected:
          out += "online?\n";
          break;
        case TDesktopCall::TKind::MessageBox:
          out += owner + "box " + call.Caption +
                 (call.Icon == TMessageIcon::Error ? " (error): " : " (exclamation): ") + call.Target + "\n";
          break;
      }
    }
    if (Toolkit.MainForm != nullptr && Toolkit.MainForm->Closed) out += "close\n";
    return out;
  }

  TTempDisc Disc;
  THeadlessToolkit Toolkit;

 private:
  std::unique_ptr<TDvdWelcomeDlg> FDialog;
};

}  // namespace welcome::testing
