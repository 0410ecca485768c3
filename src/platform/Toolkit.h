#pragma once

// The toolkit interface: forms, panels and browser views, the events they raise, and the application
// object that makes them and runs the message loop.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CodePages.h"
#include "platform/DesktopServices.h"
#include "platform/FormDescription.h"

namespace welcome {

inline constexpr std::uint16_t VK_ESCAPE_KEY = 27;

// The system a launcher runs on, which decides the names of the disc's programs that it starts: a disc
// may carry programs for each.
enum class TDiscSystem { Windows, Linux };
// How many systems there are: the disc profiles (dialog/DiscProfiles.h) hold a row for each.
inline constexpr std::size_t kDiscSystemCount = static_cast<std::size_t>(TDiscSystem::Linux) + 1;

// Handlers that a form's owner binds to the form's events. They run on the UI thread; the platform
// catches whatever escapes them and reports it in the application's error box, so no exception ever
// crosses a toolkit callback.
class TFormEvents {
 public:
  virtual ~TFormEvents() = default;
  virtual void FormShow() = 0;
  virtual void FormKeyDown(std::uint16_t& key) = 0;
};

// Where a navigation comes from, as far as the browser view can tell: the URL of the document shown in
// the frame that navigates (empty while that frame has no document of its own yet), the URL of the
// document that holds that frame (empty for the top frame) and the URL of the document in the view's
// top frame. Each is empty where the view cannot tell. TopFrame says that the navigation replaces the
// document of the top frame; false also where the view cannot tell.
struct TNavigationSource {
  std::string FrameDocument;
  std::string TopDocument;
  std::string ContainerDocument{};
  bool TopFrame = false;
  // Set by a view that cannot tell which document asked for the navigation: a script in any frame may
  // aim a navigation at any other frame, and such an engine names only the frame that navigates. Then
  // every document the view shows may have asked, and all of them are listed; one whose address could
  // not be read is listed as an address that names no document. Unset where the view knows the asker:
  // the frame's document.
  std::optional<std::vector<std::string>> PossibleAskers{};
  // The address of the view's start page as the engine itself wrote it once it had shown the page, or
  // empty. The disc's own documents are named the same way, in the engine's own words.
  std::string StartDocument{};
};

// A page's request for a window of its own (`window.open`, a link with a target of its own). The view
// shows no window but the dialog's: it reports the request and opens nothing itself.
struct TNewWindowRequest {
  std::string Url;
  // The user's click or key press that the request follows, as the view numbers them from 1; 0 when
  // the page asked by itself (from a timer, or as it loaded).
  std::uint64_t UserGesture = 0;
};

// The engine's own windows that a page may ask for. A script dialog is an `alert`, `confirm` or `prompt`
// box, or the engine's report of an error in a page's script; one that may not open is answered unseen.
enum class TEngineWindow { Print, FileChooser, ColourChooser, Login, ScriptDialog };

// The view reports what the engine and its pages ask for; the handlers decide. A view whose engine
// never asks for something never raises its event.
class TBrowserEvents {
 public:
  virtual ~TBrowserEvents() = default;
  // Raised before every navigation of the view, top level or frame, with the URL as 8-bit text and
  // the documents it comes from. Setting cancel keeps the view from performing the navigation.
  virtual void BeforeNavigate(const std::string& url, const TNavigationSource& source, bool& cancel) = 0;
  // A page asks for a window of its own; whatever the handler does, the view opens none.
  virtual void NewWindow(const TNewWindowRequest& request) = 0;
  // A document is about to ask for one of the engine's own windows. Answers whether it may open.
  virtual bool EngineWindowRequested(TEngineWindow window, const TNavigationSource& source) = 0;
  // A page asks for a permission (location, notifications, camera, the clipboard...), named as the
  // engine names its request. Answers whether it is granted.
  virtual bool PermissionRequested(const std::string& permission) = 0;
  // A page asks to take the whole screen. Answers whether it may.
  virtual bool FullscreenRequested() = 0;
};

class TForm {
 public:
  virtual ~TForm() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Caption() const = 0;
  // From then on the client area takes the extent of the form's children; until then the form sets no
  // size of its own. Nothing turns it off again.
  virtual void TurnAutoSizeOn() = 0;
  // Shows the pictures of an icon file on the window, its task-bar entry and the task switcher in place
  // of the application's own icon, each at the size the display needs. A file the platform cannot draw
  // leaves the application's icon, without a word.
  virtual void SetIconFile(const std::string& path) = 0;
  virtual void Close() = 0;
  virtual TWindowHandle Handle() const = 0;
};

// The panel owns its native window and is the browser view's parent; the dialog asks nothing else of it.
class TPanel {
 public:
  virtual ~TPanel() = default;
};

class TBrowserView {
 public:
  virtual ~TBrowserView() = default;
  // Starts a navigation and returns at once. Throws TToolkitFailure when the engine refuses it.
  virtual void Navigate2(const std::string& location) = 0;
};

// How the toolkit's interfaces report a failure, on every platform: a call that cannot do what it was
// asked throws this, with the cause in one line; a factory answers a working object or throws, never
// null. An answer that is no failure (no connection, no such file, a request refused) is a return
// value. What catches it decides what the user sees: the handler guard of a toolkit callback shows it
// in the application's error box, so that none crosses a C or COM frame; the launcher's start ends
// with it as its one-line reason.
class TToolkitFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The application object: builds the toolkit objects that a form description names and runs the
// message loop. The first form created is the main form; closing it ends the loop.
class TToolkit {
 public:
  virtual ~TToolkit() = default;
  // The application's own title, shown on its task-bar entry whatever the main form's caption.
  virtual void SetTitle(const std::string& title) = 0;
  // Runs the message loop until the main form has closed. Throws TToolkitFailure when the platform
  // cannot go on (the browser engine has failed).
  virtual void Run() = 0;
  virtual std::unique_ptr<TForm> CreateForm(const TFormDescription& description, TFormEvents& events) = 0;
  virtual std::unique_ptr<TPanel> CreatePanel(TForm& owner, const TPanelDescription& description) = 0;
  virtual std::unique_ptr<TBrowserView> CreateBrowserView(TPanel& parent,
                                                          const TBrowserViewDescription& description,
                                                          TBrowserEvents& events) = 0;
  virtual TDesktopServices& Desktop() = 0;
  virtual const TCodePages& CodePages() const = 0;
  // The languages the user wants the user interface in, most preferred first, as the system names them
  // (Windows: tags such as "de-AT"; Linux: locale names such as "de_AT.UTF-8", and "C"). Empty when
  // the system names none.
  virtual std::vector<std::string> UserLanguages() const = 0;
  // Whose names the disc's files are read by (the Linux launcher has installers and a player of its own).
  virtual TDiscSystem DiscSystem() const = 0;
};

}  // namespace welcome
