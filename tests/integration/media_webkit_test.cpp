// SPDX-License-Identifier: GPL-3.0-or-later
// Video and audio in the real engine: a WebM and an MP4 clip, made here
// with GStreamer's own encoders, play past two seconds and seek, served
// over HTTP and opened as files from the user's Videos folder.
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/webkit_fixture.h"
#include "web/webkit_view.h"

#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace veloxa {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::RunUntil;
using test_support::WriteBytes;

bool HasElement(const std::string& element) {
  return std::system(("gst-inspect-1.0 --exists " + element).c_str()) == 0;
}

// The first of `elements` that this machine's GStreamer has.
std::optional<std::string> FirstPresent(const std::vector<std::string>& elements) {
  for (const std::string& element : elements) {
    if (HasElement(element)) return element;
  }
  return std::nullopt;
}

struct Clip {
  std::string name;
  // Each list: elements that can do the job, the first present is used.
  std::vector<std::string> video_encoders;
  std::vector<std::string> audio_encoders;
  std::string muxer;
};

const Clip kClips[] = {
    {"clip.webm", {"vp8enc", "vp9enc"}, {"opusenc", "vorbisenc"}, "webmmux"},
    {"clip.mp4", {"openh264enc", "x264enc"}, {"avenc_aac", "voaacenc", "fdkaacenc"}, "mp4mux faststart=true"},
};

void PrintTo(const Clip& clip, std::ostream* out) { *out << clip.name; }

// Five seconds of test picture and tone in `file`; the reason when this
// machine's GStreamer cannot make it.
std::optional<std::string> MakeClip(const Clip& clip, const fs::path& file) {
  if (std::system("command -v gst-launch-1.0 >/dev/null") != 0) return "gst-launch-1.0 is missing";
  const auto video = FirstPresent(clip.video_encoders);
  const auto audio = FirstPresent(clip.audio_encoders);
  const std::string muxer = clip.muxer.substr(0, clip.muxer.find(' '));
  if (!video) return "no encoder for " + clip.name + "'s video (" + clip.video_encoders.front() + ")";
  if (!audio) return "no encoder for " + clip.name + "'s audio (" + clip.audio_encoders.front() + ")";
  if (!HasElement(muxer)) return "no " + muxer;
  const std::string command =
      "gst-launch-1.0 -q videotestsrc num-buffers=150 ! "
      "video/x-raw,format=I420,width=320,height=240,framerate=30/1 ! " +
      *video + " ! " + (clip.name.ends_with(".mp4") ? "h264parse ! " : "") + clip.muxer +
      " name=mux ! filesink location='" + file.string() + "' audiotestsrc num-buffers=215 ! audioconvert ! " + *audio +
      " ! mux. >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 || !fs::exists(file) || fs::file_size(file) == 0)
    return "gst-launch-1.0 could not make " + clip.name;
  return std::nullopt;
}

class MediaWebKitTest : public test_support::WebViewTest, public testing::WithParamInterface<Clip> {
 protected:
  static void SetUpTestSuite() {
    static Gtk::Main kit(nullptr, nullptr);
    // The user's Videos folder, as the desktop names it; set before the
    // engine's first web process, whose sandbox is made from it.
    videos_ = fs::path(g_get_home_dir()) / "Videos";
    fs::create_directories(videos_);
    WriteBytes(fs::path(g_get_user_config_dir()) / "user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    g_reload_user_special_dirs_cache();
    ServeSite("media-site");
  }

  void SetUp() override {
    if (auto missing = MakeClip(GetParam(), videos_ / GetParam().name)) GTEST_SKIP() << *missing;
    fs::copy_file(videos_ / GetParam().name, site_->folder() / GetParam().name, fs::copy_options::overwrite_existing);
    PutView(std::make_unique<WebKitView>());
    window_.show_all();
  }

  double Number(const std::string& script) {
    const std::string text = Evaluate(script);
    return text.empty() ? -1 : std::strtod(text.c_str(), nullptr);
  }

  // Opens the clip itself as the address: the engine shows it in a video
  // element of its own. It must play past two seconds, and a seek back to
  // one second must end.
  void PlaysAndSeeks(const std::string& address) {
    view_->Navigate(address);
    ASSERT_TRUE(RunUntil([&] { return Evaluate("String(!!document.querySelector('video'))") == "true"; }));
    // Muted, the engine may start it without a press; no sound device is
    // needed either.
    Evaluate("var v = document.querySelector('video'); v.muted = true; v.play(); 'ok'");
    // A clip the engine cannot read ends with an error at once.
    const std::string error =
        "String(document.querySelector('video').error && "
        "document.querySelector('video').error.code)";
    ASSERT_TRUE(RunUntil(
        [&] { return Number("document.querySelector('video').currentTime") > 2 || Evaluate(error) != "null"; }, 30s));
    ASSERT_EQ(Evaluate(error), "null") << "media error";
    Evaluate(
        "var v = document.querySelector('video'); window.seekedTo = -1;"
        "v.addEventListener('seeked', function() { window.seekedTo = v.currentTime; }, {once: true});"
        "v.currentTime = 1; 'ok'");
    EXPECT_TRUE(RunUntil(
        [&] {
          const double to = Number("window.seekedTo");
          return to >= 1 && to < 2;
        },
        30s))
        << "seeked to " << Evaluate("String(window.seekedTo)");
    EXPECT_EQ(Evaluate(error), "null");
  }

  static inline fs::path videos_;
};

TEST_P(MediaWebKitTest, PlaysPastTwoSecondsAndSeeksOverHttp) { PlaysAndSeeks(site_->url("/" + GetParam().name)); }

TEST_P(MediaWebKitTest, PlaysPastTwoSecondsAndSeeksAsAFileFromTheVideosFolder) {
  gchar* uri = g_filename_to_uri((videos_ / GetParam().name).c_str(), nullptr, nullptr);
  PlaysAndSeeks(uri);
  g_free(uri);
}

INSTANTIATE_TEST_SUITE_P(Clips, MediaWebKitTest, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<Clip>& info) {
                           return info.param.name.substr(info.param.name.find('.') + 1);
                         });

}  // namespace
}  // namespace veloxa
