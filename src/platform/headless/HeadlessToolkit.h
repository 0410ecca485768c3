#pragma once

// An in-memory toolkit for tests: forms, panels and browser views that record what the dialog asks
// of them and let a test raise their events, and a desktop that records every request.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventRaisers.h"
#include "platform/Toolkit.h"

namespace welcome {

struct TDesktopCall {
  enum class TKind { ShellOpen, RunProgram, IsConnected, MessageBox };
  TKind Kind{};
  TWindowHandle Owner = nullptr;
  std::string Verb{};       // ShellOpen
  std::string Target{};     // ShellOpen: file; RunProgram: program; MessageBox: text
  std::string Arguments{};  // RunProgram
  std::string Caption{};    // MessageBox
  TMessageIcon Icon{};      // MessageBox
  TShowMode Show{};         // ShellOpen, RunProgram
  TShellItem Item{};        // ShellOpen
};

class TRecordingDesktop final : public TDesktopServices {
 public:
  void ShellOpen(TWindowHandle owner, const std::string& verb, const std::string& file, TShowMode show,
                 TShellItem item) override;
  void RunProgram(const std::string& program, const std::string& arguments, TShowMode show) override;
  bool IsConnected() override;
  void MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                  TMessageIcon icon) override;
  bool QuietFileExists(const std::string& path) override;
  bool ReadDiscText(const std::string& path, size_t most, std::string& text) override;

  bool Connected = true;
  // Serves the disc's text files in place of the file system when given.
  std::function<bool(const std::string& path, size_t most, std::string& text)> TextReader{};
  std::function<void()> DuringMessageBox;   // runs while a box is open, as the message loop runs on
  bool FailQuietFileExists = false;         // QuietFileExists throws, as a failing system call would surface
  std::vector<std::string> QuietFileTests;  // every path tested quietly, in order
  std::vector<TDesktopCall> Calls;
};

// Stands in for the system's code pages: a test says which kind of process it plays, and legacy text
// is read as Windows-1252, as the Linux launcher reads it (so the disc checker reads it so too).
class THeadlessCodePages final : public TCodePages {
 public:
  bool ProcessTextIsUtf8() const override { return ProcessUtf8; }
  std::string LegacyToUtf8(std::string_view text) const override;

  bool ProcessUtf8 = true;
};

class THeadlessForm final : public TForm {
 public:
  THeadlessForm(const TFormDescription& description, TFormEvents& events, TDesktopServices& desktop,
                const std::string& applicationTitle);

  void SetCaption(const std::string& caption) override { FCaption = caption; }
  std::string Caption() const override { return FCaption; }
  void TurnAutoSizeOn() override { AutoSize = true; }
  void SetIconFile(const std::string& path) override { IconFile = path; }
  void Close() override { Closed = true; }
  TWindowHandle Handle() const override { return const_cast<THeadlessForm*>(this); }

  const THandlerGuard& Guard() const { return FEventRaiser.Guard(); }
  // Shows the form as the message loop does: once, running FormShow.
  void Show() { FEventRaiser.FirstShow(); }
  bool Shown() const { return FEventRaiser.Shown(); }
  // A key press while the focus is on the form; answers the key code as the handler left it.
  std::uint16_t PressKey(std::uint16_t key) { return FEventRaiser.KeyDown(key); }

  // With auto-size on the client area is the extent of the child panel; before, it is empty.
  int ClientWidth() const { return AutoSize ? ChildExtent.Width : 0; }
  int ClientHeight() const { return AutoSize ? ChildExtent.Height : 0; }

  bool AutoSize = false;
  std::string IconFile;  // empty: the application's own icon
  bool Closed = false;
  TBounds ChildExtent;

 private:
  std::string FCaption;
  TFormEventRaiser FEventRaiser;
};

class THeadlessPanel final : public TPanel {
 public:
  THeadlessPanel(THeadlessForm& form, const TPanelDescription& description);

  THeadlessForm& Form() const { return FForm; }

 private:
  THeadlessForm& FForm;
};

class THeadlessBrowserView final : public TBrowserView {
 public:
  THeadlessBrowserView(const THeadlessPanel& panel, const TBrowserViewDescription& description,
                       TBrowserEvents& events)
      : DiscFolder(description.DiscFolder),
        AcceptsDrops(description.AcceptsDrops),
        FEventRaiser(panel.Form().Guard(), events) {}

  void Navigate2(const std::string& location) override;
  // A navigation about to happen: raises the before-navigate event, through the handler guard as the
  // real views do, and answers whether it was cancelled. Without a source it comes from the document
  // the view shows, in its top frame.
  bool BeforeNavigate(const std::string& url);
  bool BeforeNavigate(const std::string& url, const TNavigationSource& source);
  // The other requests of a page, raised as the real views raise them; each answers the handler's
  // answer (refused when the handler failed).
  void RequestNewWindow(const std::string& url, std::uint64_t userGesture);
  bool RequestEngineWindow(TEngineWindow window, const TNavigationSource& source);
  bool RequestPermission(const std::string& permission);
  bool RequestFullscreen();

  std::string DiscFolder;  // as the view's description named it
  bool AcceptsDrops;       // likewise
  std::string Document;    // the URL of the document the view shows
  bool RefuseNavigate = false;
  std::vector<std::string> Navigations;  // locations asked for through Navigate2

 private:
  TBrowserEventRaiser FEventRaiser;
};

class THeadlessToolkit final : public TToolkit {
 public:
  void SetTitle(const std::string& title) override { FTitle = title; }
  void Run() override;

  std::unique_ptr<TForm> CreateForm(const TFormDescription& description, TFormEvents& events) override;
  std::unique_ptr<TPanel> CreatePanel(TForm& owner, const TPanelDescription& description) override;
  std::unique_ptr<TBrowserView> CreateBrowserView(TPanel& parent, const TBrowserViewDescription& description,
                                                  TBrowserEvents& events) override;
  TDesktopServices& Desktop() override { return RecordingDesktop; }
  const TCodePages& CodePages() const override { return FakeCodePages; }
  std::vector<std::string> UserLanguages() const override { return Languages; }
  TDiscSystem DiscSystem() const override { return PlaysSystem; }

  TRecordingDesktop RecordingDesktop;
  THeadlessCodePages FakeCodePages;
  THeadlessForm* MainForm = nullptr;
  THeadlessBrowserView* View = nullptr;
  bool RefuseNavigate = false;                     // the next views created refuse every Navigate2
  std::vector<std::string> Languages;              // the user's languages, as the system names them
  TDiscSystem PlaysSystem = TDiscSystem::Windows;  // whose disc names the dialogs made next follow

 private:
  std::string FTitle;
};

}  // namespace welcome
