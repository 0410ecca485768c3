#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Toolkit.h"
#include "platform/glib/GObjectPtr.h"
#include "platform/gtk/GioDesktop.h"
#include "platform/gtk/GtkText.h"
#include "platform/gtk/WebKitLibrary.h"

namespace welcome {

class TGtkForm;

// The application object on GTK: the message loop, the application's title and class, the browser
// engine and the one web context that all of its views share.
class TGtkToolkit final : public TToolkit {
 public:
  // Whatever the launcher starts gets `userEnvironment`.
  explicit TGtkToolkit(TGStrvPtr userEnvironment);
  ~TGtkToolkit() override;
  TGtkToolkit(const TGtkToolkit&) = delete;
  TGtkToolkit& operator=(const TGtkToolkit&) = delete;

  void SetTitle(const std::string& title) override;
  void Run() override;
  std::unique_ptr<TForm> CreateForm(const TFormDescription& description, TFormEvents& events) override;
  std::unique_ptr<TPanel> CreatePanel(TForm& owner, const TPanelDescription& description) override;
  std::unique_ptr<TBrowserView> CreateBrowserView(TPanel& parent, const TBrowserViewDescription& description,
                                                  TBrowserEvents& events) override;
  TDesktopServices& Desktop() override { return FDesktop; }
  const TCodePages& CodePages() const override { return FCodePages; }
  std::vector<std::string> UserLanguages() const override;
  TDiscSystem DiscSystem() const override { return TDiscSystem::Linux; }

 private:
  // The engine, loaded with the first view. Throws TToolkitFailure when it cannot be loaded.
  const TWebKitLibrary& WebKit();
  WebKitWebContext* WebContext();
  // Ends the message loop; Run then reports why the launcher cannot go on.
  void EngineFailed(const std::string& why);

  TGioDesktop FDesktop;
  TGtkCodePages FCodePages;
  std::string FTitle;
  TGtkForm* FMainForm = nullptr;
  std::unique_ptr<TWebKitLibrary> FWebKit;
  TGObjectPtr<WebKitWebContext> FWebContext;
  std::string FEngineFailure;
};

// Starts GTK; throws TToolkitFailure naming the display when it cannot open one.
std::unique_ptr<TToolkit> CreateGtkToolkit(TGStrvPtr userEnvironment);

}  // namespace welcome
