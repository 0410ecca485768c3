#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/EventRaisers.h"
#include "platform/Toolkit.h"
#include "platform/UniqueResource.h"

namespace welcome {

using TGtkWindowPtr = TUniqueResource<GtkWidget*, &gtk_widget_destroy>;

// A fixed dialog window: not resizable, a close button only, centred once when first shown.
class TGtkForm final : public TForm {
 public:
  TGtkForm(const TFormDescription& description, TFormEvents& events, TDesktopServices& desktop,
           const std::string& applicationTitle);
  ~TGtkForm() override;
  TGtkForm(const TGtkForm&) = delete;
  TGtkForm& operator=(const TGtkForm&) = delete;

  void SetCaption(const std::string& caption) override;
  std::string Caption() const override { return FCaption; }
  void TurnAutoSizeOn() override;
  void SetIconFile(const std::string& path) override;
  void Close() override;
  TWindowHandle Handle() const override { return FWindow.Get(); }

  GtkWidget* Window() const { return FWindow.Get(); }
  const THandlerGuard& Guard() const { return FEventRaiser.Guard(); }
  // The message loop's first show: runs FormShow, centres the window, then maps it.
  void Show();
  bool Closing() const { return FClosing; }
  // Where the form's children go; with auto-size on, the window takes the extent of what is placed.
  GtkFixed* ClientArea() const { return GTK_FIXED(FClientArea); }

 private:
  static gboolean OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer self);
  static gboolean OnDelete(GtkWidget* window, GdkEvent* event, gpointer self);
  static void OnRealize(GtkWidget* window, gpointer self);
  static gboolean OnMoveFocus(GtkWidget* window, GtkDirectionType direction, gpointer unused);
  void CentreOnPrimaryMonitor();

  TFormEventRaiser FEventRaiser;
  std::string FCaption;
  bool FClosing = false;
  TGtkWindowPtr FWindow;
  GtkWidget* FClientArea;  // owned by FWindow
};

}  // namespace welcome
