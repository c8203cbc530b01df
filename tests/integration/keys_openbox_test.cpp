// The keystroke and window services under a window manager (openbox):
// activation goes through _NET_ACTIVE_WINDOW, keep-above and minimizing
// through the manager.
#include "keys_cases.h"

#include <filesystem>

namespace veloxa::keys_test {
namespace {

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new KeysEnvironment(true));

TEST_F(KeysTest, ActivationRestoresAMinimizedWindow) {
  Probe probe("Probe");
  ASSERT_NO_FATAL_FAILURE(Activate(probe, "Probe"));
  Window window = probe.WaitForWindow(x_);
  XIconifyWindow(x_, window, DefaultScreen(x_));
  XSync(x_, False);
  ASSERT_TRUE(test_support::RunUntil([&] { return WmState(x_, window) == IconicState; }));

  EXPECT_TRUE(ActivateSoon("Probe"));
  EXPECT_EQ(WmState(x_, window), NormalState);
  EXPECT_TRUE(FocusIsIn(x_, window));
}

TEST_F(KeysTest, MakeTopmostOnAShownWindowKeepsItAboveWhereItIs) {
  Gtk::Window window;
  window.set_title("Shown first");
  window.set_default_size(300, 200);
  window.show();
  Window xid = None;
  ASSERT_TRUE(test_support::RunUntil([&] {
    return window.get_mapped() && WmState(x_, xid = XidOf(window)) == NormalState;
  }));
  auto geometry = [&] {
    Window child = None;
    int x = 0, y = 0;
    XTranslateCoordinates(x_, xid, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
    XWindowAttributes attributes;
    XGetWindowAttributes(x_, xid, &attributes);
    return std::vector<int>{x, y, attributes.width, attributes.height};
  };
  test_support::RunUntil([] { return false; }, 300ms);
  std::vector<int> before = geometry();

  keys_.MakeTopmost(window);
  EXPECT_TRUE(test_support::RunUntil([&] { return HasState(x_, xid, "_NET_WM_STATE_ABOVE"); }));
  test_support::RunUntil([] { return false; }, 300ms);
  EXPECT_EQ(geometry(), before);
}

TEST_F(KeysTest, AStartedProgramsFirstWindowIsMinimized) {
  fs::path dir = fs::temp_directory_path() / "started probe";
  fs::create_directories(dir);
  fs::path script = dir / "start probe.sh";
  std::ofstream(script) << "#!/bin/sh\nexec '" VELOXA_KEY_PROBE "' 'Started probe' '" << (dir / "log").string()
                        << "'\n";
  fs::permissions(script, fs::perms::owner_all);

  auto status = keys_.StartProgram(script.string());
  ASSERT_TRUE(status.ok()) << status.error();
  Window window = None;
  EXPECT_TRUE(test_support::RunUntil([&] {
    window = ClientWithTitle(x_, "Started probe");
    return window != None && WmState(x_, window) == IconicState;
  }));
  auto pids = Longs(x_, window, "_NET_WM_PID", XA_CARDINAL);
  if (!pids.empty()) kill(static_cast<pid_t>(pids[0]), SIGTERM);
}

}  // namespace
}  // namespace veloxa::keys_test
