#include "platform/headless/HeadlessToolkit.h"

#include "platform/BackEndCast.h"
#include "platform/FileSystem.h"
#include "util/Windows1252.h"

namespace welcome {

void TRecordingDesktop::ShellOpen(TWindowHandle owner, const std::string& verb, const std::string& file,
                                  TShowMode show, TShellItem item) {
  Calls.push_back({.Kind = TDesktopCall::TKind::ShellOpen,
                   .Owner = owner,
                   .Verb = verb,
                   .Target = file,
                   .Show = show,
                   .Item = item});
}

void TRecordingDesktop::RunProgram(const std::string& program, const std::string& arguments, TShowMode show) {
  Calls.push_back(
      {.Kind = TDesktopCall::TKind::RunProgram, .Target = program, .Arguments = arguments, .Show = show});
}

bool TRecordingDesktop::IsConnected() {
  Calls.push_back({.Kind = TDesktopCall::TKind::IsConnected});
  return Connected;
}

void TRecordingDesktop::MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                                   TMessageIcon icon) {
  Calls.push_back({.Kind = TDesktopCall::TKind::MessageBox,
                   .Owner = owner,
                   .Target = text,
                   .Caption = caption,
                   .Icon = icon});
  if (DuringMessageBox) DuringMessageBox();
}

bool TRecordingDesktop::ReadDiscText(const std::string& path, size_t most, std::string& text) {
  return TextReader ? TextReader(path, most, text) : TDesktopServices::ReadDiscText(path, most, text);
}

bool TRecordingDesktop::QuietFileExists(const std::string& path) {
  if (FailQuietFileExists) throw TToolkitFailure("error mode unavailable");
  QuietFileTests.push_back(path);
  return FileExists(path);
}

std::string THeadlessCodePages::LegacyToUtf8(std::string_view text) const { return Windows1252ToUtf8(text); }

THeadlessForm::THeadlessForm(const TFormDescription& description, TFormEvents& events,
                             TDesktopServices& desktop, const std::string& applicationTitle)
    : FCaption(description.Caption), FEventRaiser(*this, description, events, desktop, applicationTitle) {}

THeadlessPanel::THeadlessPanel(THeadlessForm& form, const TPanelDescription& description) : FForm(form) {
  form.ChildExtent = {.Width = description.Bounds.Left + description.Bounds.Width,
                      .Height = description.Bounds.Top + description.Bounds.Height};
}

void THeadlessBrowserView::Navigate2(const std::string& location) {
  if (RefuseNavigate) throw TToolkitFailure("The browser refused to open " + location);
  Navigations.push_back(location);
  Document = location.starts_with('/') ? "file://" + location : location;
}

bool THeadlessBrowserView::BeforeNavigate(const std::string& url) {
  return BeforeNavigate(url, {.FrameDocument = Document, .TopDocument = Document, .TopFrame = true});
}

bool THeadlessBrowserView::BeforeNavigate(const std::string& url, const TNavigationSource& source) {
  return FEventRaiser.BeforeNavigate([&] { return TNavigation{url, source}; });
}

void THeadlessBrowserView::RequestNewWindow(const std::string& url, std::uint64_t userGesture) {
  FEventRaiser.NewWindow([&] { return TNewWindowRequest{.Url = url, .UserGesture = userGesture}; });
}

bool THeadlessBrowserView::RequestEngineWindow(TEngineWindow window, const TNavigationSource& source) {
  return FEventRaiser.EngineWindowRequested(window, [&] { return source; });
}

bool THeadlessBrowserView::RequestPermission(const std::string& permission) {
  return FEventRaiser.PermissionRequested(permission);
}

bool THeadlessBrowserView::RequestFullscreen() { return FEventRaiser.FullscreenRequested(); }

void THeadlessToolkit::Run() {
  if (MainForm != nullptr) MainForm->Show();
}

std::unique_ptr<TForm> THeadlessToolkit::CreateForm(const TFormDescription& description,
                                                    TFormEvents& events) {
  auto form = std::make_unique<THeadlessForm>(description, events, RecordingDesktop, FTitle);
  if (MainForm == nullptr) MainForm = form.get();
  return form;
}

std::unique_ptr<TPanel> THeadlessToolkit::CreatePanel(TForm& owner, const TPanelDescription& description) {
  return std::make_unique<THeadlessPanel>(BackEndCast<THeadlessForm>(owner), description);
}

std::unique_ptr<TBrowserView> THeadlessToolkit::CreateBrowserView(TPanel& parent,
                                                                  const TBrowserViewDescription& description,
                                                                  TBrowserEvents& events) {
  auto view =
      std::make_unique<THeadlessBrowserView>(BackEndCast<THeadlessPanel>(parent), description, events);
  view->RefuseNavigate = RefuseNavigate;
  View = view.get();
  return view;
}

}  // namespace welcome
