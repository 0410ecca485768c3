#include "platform/gtk/GtkToolkit.h"

#include <gtk/gtk.h>

#include <string>

#include "platform/gtk/EmbeddedFiles.h"
#include "platform/gtk/GtkBrowserView.h"
#include "platform/gtk/GtkForm.h"
#include "platform/gtk/GtkPanel.h"
#include "platform/gtk/WebPolicies.h"

namespace welcome {

namespace {

// Nothing the pages do is kept: no cache, cookie or storage file is written anywhere.
TGObjectPtr<WebKitWebContext> MakeEphemeralContext() {
  TGObjectPtr<WebKitWebContext> context(webkit_web_context_new_ephemeral());
  // One local page at a time: the smallest memory cache is enough.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  RefuseDownloads(context.get());
  return context;
}

// The task bar and the window show the application's icon; the icon file's largest picture is used.
void SetApplicationIcon() {
  const TGObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("ico", nullptr));
  if (!loader) return;
  const std::string file = EmbeddedFile("Welcome.ico");
  const bool read = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(file.data()),
                                            file.size(), nullptr);
  if (!gdk_pixbuf_loader_close(loader.get(), nullptr) || !read) return;
  GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get());  // owned by the loader
  if (icon != nullptr) gtk_window_set_default_icon(icon);
}

}  // namespace

TGtkToolkit::TGtkToolkit() : FWebContext(MakeEphemeralContext()) { SetApplicationIcon(); }

TGtkToolkit::~TGtkToolkit() = default;

// The title names the application to the desktop (task bar, window class), whatever the caption.
void TGtkToolkit::SetTitle(const std::string& title) {
  if (FTitle.empty()) g_set_application_name(title.c_str());
  FTitle = title;
  g_set_prgname(title.c_str());
  gdk_set_program_class(title.c_str());
}

void TGtkToolkit::Run() {
  if (FMainForm == nullptr) return;
  FMainForm->Show();
  gtk_main();
}

std::unique_ptr<TForm> TGtkToolkit::CreateForm(const TFormDescription& description, TFormEvents& events) {
  auto form = std::make_unique<TGtkForm>(description, events, FDesktop, FTitle);
  if (FMainForm == nullptr) FMainForm = form.get();
  return form;
}

std::unique_ptr<TPanel> TGtkToolkit::CreatePanel(TForm& owner, const TPanelDescription& description) {
  return std::make_unique<TGtkPanel>(static_cast<TGtkForm&>(owner), description);
}

std::unique_ptr<TBrowserView> TGtkToolkit::CreateBrowserView(TPanel& parent,
                                                             const TBrowserViewDescription& description,
                                                             TBrowserEvents& events) {
  return std::make_unique<TGtkBrowserView>(static_cast<TGtkPanel&>(parent), description, events, FDesktop,
                                           FTitle, FWebContext.get());
}

std::unique_ptr<TToolkit> CreateGtkToolkit() {
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  return std::make_unique<TGtkToolkit>();
}

}  // namespace welcome
