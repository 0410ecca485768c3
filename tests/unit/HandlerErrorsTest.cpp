#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "dialog/dvdunit1_form.h"
#include "platform/headless/HeadlessToolkit.h"

namespace welcome::testing {
namespace {

// Handlers that do what a case asks of them, and nothing else.
class TScriptedBrowserEvents final : public TBrowserEvents {
 public:
  void BeforeNavigate(const std::string& /*url*/, const TNavigationSource& /*source*/,
                      bool& cancel) override {
    Handler(cancel);
  }
  void NewWindow(const TNewWindowRequest& /*request*/) override { Answer(); }
  bool EngineWindowRequested(TEngineWindow /*window*/, const TNavigationSource& /*source*/) override {
    return Answer();
  }
  bool PermissionRequested(const std::string& /*permission*/) override { return Answer(); }
  bool FullscreenRequested() override { return Answer(); }
  std::function<void(bool& cancel)> Handler;
  std::function<bool()> Answer;
};

class TNoFormEvents final : public TFormEvents {
 public:
  void FormShow() override {}
  void FormKeyDown(std::uint16_t& /*key*/) override {}
};

// A form with a panel and a browser view on the headless toolkit, as the dialog builds them.
struct TViewOnForm {
  TViewOnForm() {
    Toolkit.SetTitle("Atlas Maps");
    Form = Toolkit.CreateForm(kDvdWelcomeDlgForm, FormEvents);
    Panel = Toolkit.CreatePanel(*Form, kPanel1);
    View = Toolkit.CreateBrowserView(*Panel, kWb1, BrowserEvents);
  }

  THeadlessToolkit Toolkit;
  TNoFormEvents FormEvents;
  TScriptedBrowserEvents BrowserEvents;
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TPanel> Panel;
  std::unique_ptr<TBrowserView> View;
};

struct THandlerCase {
  const char* Name;
  std::function<void(bool& cancel)> Handler;
  bool Cancelled;        // the navigation's outcome, as the handler left the flag
  std::string ErrorBox;  // the error box's text, empty for none
  friend void PrintTo(const THandlerCase& c, std::ostream* os) { *os << c.Name; }
};

class BeforeNavigateHandler : public ::testing::TestWithParam<THandlerCase> {};

// Whatever escapes the handler is reported in the application's error box over the form and goes no
// further, as the real views report it; the navigation goes on as far as the handler had decided it.
TEST_P(BeforeNavigateHandler, ErrorsGoToTheApplicationErrorBox) {
  const auto& c = GetParam();
  TViewOnForm on;
  on.BrowserEvents.Handler = c.Handler;
  EXPECT_EQ(on.Toolkit.View->BeforeNavigate("javascript:void(0)"), c.Cancelled);
  const auto& calls = on.Toolkit.RecordingDesktop.Calls;
  if (c.ErrorBox.empty()) {
    EXPECT_TRUE(calls.empty());
    return;
  }
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Kind, TDesktopCall::TKind::MessageBox);
  EXPECT_EQ(calls[0].Target, c.ErrorBox);
  EXPECT_EQ(calls[0].Caption, "Atlas Maps");
  EXPECT_EQ(calls[0].Icon, TMessageIcon::Error);
  EXPECT_EQ(calls[0].Owner, on.Form->Handle());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeforeNavigateHandler,
    ::testing::Values(
        THandlerCase{"Cancels", [](bool& cancel) { cancel = true; }, true, ""},
        THandlerCase{"Proceeds", [](bool&) {}, false, ""},
        THandlerCase{"ThrowsAfterCancelling",
                     [](bool& cancel) {
                       cancel = true;
                       throw std::runtime_error("The disc cannot be read");
                     },
                     true, "The disc cannot be read"},
        THandlerCase{"ThrowsBeforeCancelling", [](bool&) { throw std::runtime_error("Out of room"); }, false,
                     "Out of room"},
        THandlerCase{"ThrowsWhatIsNoStandardException", [](bool&) { throw 42; }, false, "Unexpected error"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TRequestCase {
  const char* Name;
  // Answers the view's outcome; nothing for a request that has none.
  std::function<std::optional<bool>(THeadlessBrowserView& view)> Request;
  // Printed by name: the function's bytes would change the test's name on every run.
  friend void PrintTo(const TRequestCase& c, std::ostream* os) { *os << c.Name; }
};

struct TAnswerCase {
  const char* Name;
  std::function<bool()> Answer;
  bool Allowed;
  std::string ErrorBox;
  friend void PrintTo(const TAnswerCase& c, std::ostream* os) { *os << c.Name; }
};

class RequestHandler : public ::testing::TestWithParam<std::tuple<TRequestCase, TAnswerCase>> {};

// The requests a handler answers get what it answers; one that fails is refused and reported in the
// application's error box, as a failing before-navigate handler is.
TEST_P(RequestHandler, FailuresAreRefusalsReportedInTheErrorBox) {
  const auto& [request, answer] = GetParam();
  TViewOnForm on;
  on.BrowserEvents.Answer = answer.Answer;
  const std::optional<bool> allowed = request.Request(*on.Toolkit.View);
  if (allowed) {
    EXPECT_EQ(*allowed, answer.Allowed);
  }
  const auto& calls = on.Toolkit.RecordingDesktop.Calls;
  ASSERT_EQ(calls.size(), answer.ErrorBox.empty() ? 0u : 1u);
  if (!calls.empty()) {
    EXPECT_EQ(calls[0].Target, answer.ErrorBox);
    EXPECT_EQ(calls[0].Owner, on.Form->Handle());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestHandler,
    ::testing::Combine(::testing::Values(TRequestCase{"NewWindow",
                                                      [](THeadlessBrowserView& view) -> std::optional<bool> {
                                                        view.RequestNewWindow("https://example.com/", 1);
                                                        return std::nullopt;
                                                      }},
                                         TRequestCase{"EngineWindow",
                                                      [](THeadlessBrowserView& view) -> std::optional<bool> {
                                                        return view.RequestEngineWindow(TEngineWindow::Print,
                                                                                        {});
                                                      }},
                                         TRequestCase{"Permission",
                                                      [](THeadlessBrowserView& view) -> std::optional<bool> {
                                                        return view.RequestPermission(
                                                            "WebKitGeolocationPermissionRequest");
                                                      }},
                                         TRequestCase{"Fullscreen",
                                                      [](THeadlessBrowserView& view) -> std::optional<bool> {
                                                        return view.RequestFullscreen();
                                                      }}),
                       ::testing::Values(TAnswerCase{"Allows", [] { return true; }, true, ""},
                                         TAnswerCase{"Refuses", [] { return false; }, false, ""},
                                         TAnswerCase{"Throws",
                                                     []() -> bool { throw std::runtime_error("No room"); },
                                                     false, "No room"},
                                         TAnswerCase{"ThrowsWhatIsNoStandardException",
                                                     []() -> bool { throw 42; }, false, "Unexpected error"})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).Name) + std::get<1>(info.param).Name;
    });

TEST(BeforeNavigateHandler, AnErrorBoxThatFailsItselfEndsTheReportQuietly) {
  TViewOnForm on;
  on.BrowserEvents.Handler = [](bool& cancel) {
    cancel = true;
    throw std::runtime_error("The disc cannot be read");
  };
  on.Toolkit.RecordingDesktop.DuringMessageBox = [] { throw std::runtime_error("no box"); };
  EXPECT_TRUE(on.Toolkit.View->BeforeNavigate("javascript:void(0)"));
  EXPECT_EQ(on.Toolkit.RecordingDesktop.Calls.size(), 1u);
}

}  // namespace
}  // namespace welcome::testing
