// The windowed game under xvfb-run: starts and quits cleanly, explains a missing display, and
// draws what a player should see (checked on its own screenshots).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
  std::string dataDir;
};

RunResult RunCommand(const std::string& command) {
  RunResult r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The game in a fresh virtual display, with a fresh data folder; the sandbox unless the
// arguments name a scene.
// `prefs`: the preference file the player starts with (none: a new player).
RunResult RunGame(std::string args, const std::string& environment = {}, const std::string& prefs = {}) {
  if (args.find("--scene") == std::string::npos) args = "--scene sandbox " + args;
  static int run = 0;
  const std::string data = std::string(JETWASH_SHOT_DIR) + "/data-" + std::to_string(getpid()) + "-" + std::to_string(++run);
  std::filesystem::create_directories(data);
  if (!prefs.empty()) std::ofstream(data + "/prefs.json") << prefs;
  // Parallel ctest entries each start a server; spread their first display numbers so two of
  // them rarely race for the same free one (-a still moves on when a number is taken).
  const int display = 100 + static_cast<int>((getpid() * 7 + run * 13) % 2000);
  RunResult r = RunCommand((environment.empty() ? std::string() : "env " + environment + " ") + XVFB_RUN + " -a -n " + std::to_string(display) + " -s '-screen 0 1920x1080x24' " +
                    JETWASH_BINARY + " --data-dir " + data + " --fixed-step " + args);
  r.dataDir = data;
  return r;
}

std::string ShotPath(const std::string& name) {
  std::filesystem::create_directories(JETWASH_SHOT_DIR);
  return std::string(JETWASH_SHOT_DIR) + "/" + name + ".png";
}

struct Image {
  int width = 0;
  int height = 0;
  std::shared_ptr<unsigned char> pixels;

  static Image Load(const std::string& path) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 3);
    if (data != nullptr) img.pixels.reset(data, stbi_image_free);
    return img;
  }
  bool Valid() const { return pixels != nullptr; }
  // (x, y) from the top-left, channels 0..1.
  std::array<float, 3> At(int x, int y) const {
    const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  static float Luma(const std::array<float, 3>& c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }
  struct Stats {
    float luma = 0, r = 0, g = 0, b = 0, stddev = 0;
  };
  Stats Region(int x0, int y0, int x1, int y1) const {
    Stats s;
    double sum = 0, sq = 0, r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const auto c = At(x, y);
        const float l = Luma(c);
        sum += l;
        sq += l * l;
        r += c[0];
        g += c[1];
        b += c[2];
        ++n;
      }
    }
    s.luma = static_cast<float>(sum / n);
    s.stddev = static_cast<float>(std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n))));
    s.r = static_cast<float>(r / n);
    s.g = static_cast<float>(g / n);
    s.b = static_cast<float>(b / n);
    return s;
  }
  // Pixels in the region matching a predicate.
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F&& f) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += f(At(x, y)) ? 1 : 0;
    }
    return n;
  }
  float MeanAbsDiff(const Image& o, int x0, int y0, int x1, int y1) const {
    double d = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const auto a = At(x, y), b = o.At(x, y);
        d += std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
        ++n;
      }
    }
    return static_cast<float>(d / (3.0 * n));
  }
};

// What a new player's first gun and first nozzle cost together, read from the shipped catalogue.
int StarterKitPrice() {
  std::ifstream in("content/tools.json");
  const nlohmann::json tools = nlohmann::json::parse(in, nullptr, false);
  if (tools.is_discarded()) return -1;
  const auto& categories = tools.at("toolCategoryDataList");
  return categories.at(0).at("toolList").at(0).at("price").get<int>() + categories.at(1).at("toolList").at(0).at("price").get<int>();
}
// A new player's coins, and what the level end's standard payout adds.
constexpr int kStartingCoins = 160;
constexpr int kStandardPayout = 100;

bool IsWhite(const std::array<float, 3>& c) { return c[0] > 0.85f && c[1] > 0.85f && c[2] > 0.85f; }
bool IsYellow(const std::array<float, 3>& c) { return c[0] > 0.8f && c[1] > 0.7f && c[2] < 0.5f; }

// One sandbox screenshot of 1280 x 720, cached per name for the run of this test program.
Image Shot(const std::string& name, const std::string& args) {
  const std::string path = ShotPath(name);
  const RunResult r = RunGame("--window 1280x720 --screenshot " + path + " " + args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  Image img = Image::Load(path);
  EXPECT_TRUE(img.Valid()) << path << "\n" << r.output;
  return img;
}

TEST(WindowTest, StartsAndQuitsCleanly) {
  const RunResult r = RunGame("--frames 20");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("ran 20 frames"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("rror"), std::string::npos) << r.output;
}

TEST(WindowTest, NoDisplayGivesOneClearMessageAndPointsAtHeadless) {
  const RunResult r = RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ") + JETWASH_BINARY +
                                 " --frames 5");
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
  // And the pointed-at mode works without a display.
  const RunResult headless = RunCommand(std::string("env -u DISPLAY ") + JETWASH_BINARY + " --headless --frames 5");
  EXPECT_EQ(headless.exitCode, 0) << headless.output;
}

TEST(WindowTest, BadWindowOptionIsOneClearMessage) {
  const RunResult r = RunGame("--window huge --frames 2");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--window expects"), std::string::npos) << r.output;
}

bool IsLight(const std::array<float, 3>& c) { return c[0] > 0.8f && c[1] > 0.8f && c[2] > 0.8f; }

TEST(WindowTest, SandboxIsNotBlankAndTheInterfaceIsWhereItBelongs) {
  const Image img = Shot("hud", "--frames 20");
  ASSERT_TRUE(img.Valid());
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  EXPECT_GT(img.Region(0, 0, 1280, 720).stddev, 0.08f) << "the frame looks blank";
  // Progress panel at the top centre with the object's percentage in yellow at its right end.
  EXPECT_GT(img.Count(790, 95, 890, 140, IsYellow), 60);
  EXPECT_EQ(img.Count(790, 300, 890, 345, IsYellow), 0);
  // Crosshair in the middle of the screen.
  EXPECT_GT(img.Count(615, 335, 665, 385, IsWhite), 40);
  // Round buttons with white icons in the bottom-right corner, the stick's knob bottom-left.
  EXPECT_GT(img.Count(1160, 590, 1215, 650, IsWhite), 150);
  EXPECT_GT(img.Count(130, 545, 175, 590, IsLight), 800);
  EXPECT_EQ(img.Count(1160, 200, 1215, 260, IsWhite), 0);
}

// The reticle is the spray's footprint with a line along its long side: R turns it, so the
// line lies across before and upright after.
TEST(WindowTest, RotatingTheHoseTurnsTheReticle) {
  const Image across = Shot("reticle_across", "--frames 20");
  const Image upright = Shot("reticle_upright", "--frames 20 --key 10:R");
  ASSERT_TRUE(across.Valid());
  ASSERT_TRUE(upright.Valid());
  // Right of the centre dot, and below it.
  EXPECT_GT(across.Count(652, 357, 670, 364, IsWhite), 10);
  EXPECT_EQ(across.Count(637, 374, 644, 388, IsWhite), 0);
  EXPECT_EQ(upright.Count(652, 357, 670, 364, IsWhite), 0);
  EXPECT_GT(upright.Count(637, 374, 644, 388, IsWhite), 10);
}

TEST(WindowTest, SafeAreaMovesTheInterface) {
  // The top 100 pixels are a notch: the panel must move below it.
  const Image img = Shot("safe_area", "--frames 20 --safe-area 0,0,1280,620");
  ASSERT_TRUE(img.Valid());
  EXPECT_EQ(img.Count(790, 95, 890, 140, IsYellow), 0);
  EXPECT_GT(img.Count(790, 195, 890, 240, IsYellow), 60);
}

// A notch down one side moves the HUD's panels, not the crosshair: it marks the middle of the
// 3D view, where the spray lands.
TEST(WindowTest, TheCrosshairStaysWhereTheSprayLandsWithAnUnevenSafeArea) {
  const Image img = Shot("safe_side", "--frames 20 --safe-area 300,0,980,720");
  ASSERT_TRUE(img.Valid());
  EXPECT_GT(img.Count(615, 335, 665, 385, IsWhite), 40);
  EXPECT_EQ(img.Count(765, 335, 815, 385, IsWhite), 0);  // the safe area's middle
}

// Phone shapes with a notch: the percentage stays on screen and inside the safe area, the stick
// and the buttons keep to their corners (the layout check in tests/scenes covers every shape).
TEST(WindowTest, PhoneShapesKeepTheHudInsideTheSafeArea) {
  struct Case {
    const char* name;
    const char* window;
    const char* safeArea;
    int percent[4];  // x0, y0, x1, y1 from the top left: yellow percentage
    int knob[4];     // the stick's light knob
    int water[4];    // the water button's white icon
  } cases[] = {
      // 540 x 960 upright: the notch takes 66 pixels at the top, the home bar 32 at the bottom.
      {"portrait", "540x960", "0,32,540,862", {395, 135, 460, 180}, {100, 798, 130, 828}, {455, 838, 485, 868}},
      // 1680 x 720 (21:9) on its side: 88 pixels each side, 42 at the bottom.
      {"wide", "1680x720", "88,42,1504,678", {990, 95, 1085, 145}, {225, 510, 255, 540}, {1488, 566, 1518, 596}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = ShotPath(std::string("phone_") + c.name);
    const RunResult r =
        RunGame(std::string("--window ") + c.window + " --safe-area " + c.safeArea + " --frames 20 --screenshot " + path);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Image img = Image::Load(path);
    ASSERT_TRUE(img.Valid()) << r.output;
    const auto count = [&](const int (&b)[4], auto&& f) { return img.Count(b[0], b[1], b[2], b[3], f); };
    EXPECT_GT(count(c.percent, IsYellow), 30);
    EXPECT_GT(count(c.knob, IsLight), 300);
    EXPECT_GT(count(c.water, IsWhite), 60);
  }
}

// Redness of a region: red over the mean of green and blue (the car's paint is red; grime is
// a dull brown).
float Redness(const Image::Stats& s) { return s.r - 0.5f * (s.g + s.b); }

TEST(WindowTest, SprayedSpotIsBrighterAndCleanerThanBefore) {
  // Aimed at the flat back of the car's body.
  const Image before = Shot("spray_before", "--frames 90 --sandbox-pitch 6");
  // Water on from frame 5 to 45, then off: the jet and splash are gone by frame 90.
  const Image after = Shot("spray_after", "--frames 90 --sandbox-pitch 6 --sandbox-spray-at 5 --sandbox-spray-frames 40");
  ASSERT_TRUE(before.Valid() && after.Valid());
  const auto spotBefore = before.Region(624, 345, 656, 375);
  const auto spotAfter = after.Region(624, 345, 656, 375);
  std::printf("spot luma %.3f -> %.3f, redness %.3f -> %.3f\n", spotBefore.luma, spotAfter.luma, Redness(spotBefore),
              Redness(spotAfter));
  EXPECT_GT(spotAfter.luma, spotBefore.luma + 0.02f) << spotBefore.luma << " -> " << spotAfter.luma;
  EXPECT_GT(Redness(spotAfter), Redness(spotBefore) + 0.15f) << Redness(spotBefore) << " -> " << Redness(spotAfter);
  // Far from the spot nothing changed.
  EXPECT_LT(before.MeanAbsDiff(after, 450, 400, 560, 440), 0.02f);
}

TEST(WindowTest, MidSprayShowsTheWaterJet) {
  const Image before = Shot("jet_before", "--frames 30");
  const Image mid = Shot("jet_mid", "--frames 30 --sandbox-spray-at 5 --sandbox-spray-frames 1000");
  ASSERT_TRUE(before.Valid() && mid.Valid());
  // Along the jet, between the nozzle (lower right of the centre) and the crosshair.
  EXPECT_GT(mid.MeanAbsDiff(before, 660, 375, 700, 425), 0.04f);
  EXPECT_GT(mid.Region(660, 375, 700, 425).luma, before.Region(660, 375, 700, 425).luma);
  // The HUD shows the water button lit (blue) while spraying.
  const auto button = mid.Region(1150, 585, 1165, 600);
  EXPECT_GT(button.b, button.r + 0.3f);
}

TEST(WindowTest, QualityLevelsChangeResolutionSamplesAndShadows) {
  const std::string low = ShotPath("quality_low");
  const std::string high = ShotPath("quality_high");
  const RunResult rl = RunGame("--window 1280x720 --frames 10 --stats --quality Low --screenshot " + low);
  const RunResult rh = RunGame("--window 1280x720 --frames 10 --stats --quality High --screenshot " + high);
  ASSERT_EQ(rl.exitCode, 0) << rl.output;
  ASSERT_EQ(rh.exitCode, 0) << rh.output;
  EXPECT_NE(rl.output.find("render_target 384x216 samples 0 shadows 0"), std::string::npos) << rl.output;
  EXPECT_NE(rh.output.find("render_target 1280x720 samples 4 shadows 1"), std::string::npos) << rh.output;
  const Image a = Image::Load(low), b = Image::Load(high);
  ASSERT_TRUE(a.Valid() && b.Valid());
  EXPECT_GT(a.MeanAbsDiff(b, 0, 0, 1280, 720), 0.005f);
  // The High level's shadow darkens the floor under the car.
  EXPECT_LT(b.Region(540, 510, 780, 540).luma, a.Region(540, 510, 780, 540).luma - 0.03f);
}

// The 3D view's multisampled pixels are resolved by the renderer's own shader; they must be
// bit for bit those of the driver's resolve blit, at the window's size (High) and before an
// upscale (Medium, where the software renderer gives 4 samples for the 2 asked).
TEST(WindowTest, OurMultisampleResolveGivesTheDriversPixels) {
  for (const char* quality : {"High", "Medium"}) {
    SCOPED_TRACE(quality);
    const std::string ours = ShotPath(std::string("resolve_ours_") + quality);
    const std::string drivers = ShotPath(std::string("resolve_driver_") + quality);
    const std::string args = std::string("--window 640x360 --frames 8 --quality ") + quality + " --screenshot ";
    const RunResult a = RunGame(args + ours);
    const RunResult b = RunGame(args + drivers, "JETWASH_DRIVER_RESOLVE=1");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    const Image x = Image::Load(ours), y = Image::Load(drivers);
    ASSERT_TRUE(x.Valid() && y.Valid());
    ASSERT_EQ(x.width, y.width);
    ASSERT_EQ(x.height, y.height);
    const size_t bytes = static_cast<size_t>(x.width) * static_cast<size_t>(x.height) * 3;
    size_t differing = 0;
    for (size_t i = 0; i < bytes; ++i) differing += x.pixels.get()[i] != y.pixels.get()[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(x.Region(0, 0, x.width, x.height).stddev, 0.02f);  // a real view, with edges to resolve
  }
}

// The preloader's panel hides the whole window, so its empty 3D view is not drawn under it:
// the frames are those with the view drawn, byte for byte, at an even and an odd size.
TEST(WindowTest, ThePreloaderLooksTheSameWithoutTheViewItHides) {
  for (const char* size : {"1280x720", "641x359"}) {
    SCOPED_TRACE(size);
    std::vector<std::string> shots[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
      std::string args = std::string("--scene main --window ") + size + " --frames 3";
      for (int frame : {1, 3}) {
        shots[drawn].push_back(ShotPath(std::string("preloader_") + size + (drawn ? "_drawn_" : "_left_out_") + std::to_string(frame)));
        args += " --screenshot-at " + std::to_string(frame) + ":" + shots[drawn].back();
      }
      const RunResult r = RunGame(args, drawn ? "JETWASH_DRAW_HIDDEN_VIEW=1" : "");
      ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    for (size_t i = 0; i < shots[0].size(); ++i) {
      const Image x = Image::Load(shots[0][i]), y = Image::Load(shots[1][i]);
      ASSERT_TRUE(x.Valid() && y.Valid()) << shots[0][i];
      ASSERT_EQ(x.width, y.width);
      ASSERT_EQ(x.height, y.height);
      const size_t bytes = static_cast<size_t>(x.width) * static_cast<size_t>(x.height) * 3;
      size_t differing = 0;
      for (size_t b = 0; b < bytes; ++b) differing += x.pixels.get()[b] != y.pixels.get()[b] ? 1 : 0;
      EXPECT_EQ(differing, 0u) << shots[0][i];
      // The preloader itself: its dark panel and the yellow title.
      EXPECT_LT(x.Region(0, 0, 8, 8).luma, 0.15f);
      EXPECT_GT(x.Count(0, 0, x.width, x.height / 2, IsYellow), 100);
    }
  }
}

bool IsGold(const std::array<float, 3>& c) { return c[0] > 0.8f && c[1] > 0.5f && c[1] < 0.95f && c[2] < 0.45f; }

TEST(WindowTest, InterfaceGalleryDrawsIconsFillsPanelsAndText) {
  const Image img = Shot("gallery", "--scene gallery --frames 3");
  ASSERT_TRUE(img.Valid());
  // Canvas units (1920 x 1080, origin lower left) to pixels of the 1280 x 720 shot.
  const auto px = [](float x) { return static_cast<int>(x * 2.0f / 3.0f); };
  const auto py = [](float y) { return 720 - static_cast<int>(y * 2.0f / 3.0f); };
  // Thirteen icon cells, each with a drawn shape; coin and star are gold, the others white.
  for (int i = 0; i < 13; ++i) {
    const int x0 = px(90.0f + 140.0f * i), x1 = px(200.0f + 140.0f * i);
    const int painted = img.Count(x0, py(900), x1, py(790), [](const std::array<float, 3>& c) { return c[0] + c[1] + c[2] > 1.8f; });
    EXPECT_GT(painted, 300) << "icon " << i;
  }
  EXPECT_GT(img.Count(px(90), py(900), px(200), py(790), IsGold), 1500);       // coin
  EXPECT_GT(img.Count(px(1490), py(900), px(1600), py(790), IsGold), 800);     // star
  EXPECT_EQ(img.Count(px(370), py(900), px(480), py(790), IsGold), 0);         // lock is white
  // Horizontal fill at 30 %: yellow in the first third of the bar only.
  const auto yellowBar = [](const std::array<float, 3>& c) { return c[0] > 0.85f && c[1] > 0.7f && c[2] < 0.35f; };
  EXPECT_GT(img.Count(px(580), py(520), px(680), py(480), yellowBar), 1000);
  EXPECT_EQ(img.Count(px(720), py(520), px(960), py(480), yellowBar), 0);
  // Vertical fill at 60 % from the bottom.
  const auto blue = [](const std::array<float, 3>& c) { return c[2] > 0.8f && c[0] < 0.45f; };
  EXPECT_GT(img.Count(px(1330), py(580), px(1390), py(470), blue), 2000);
  EXPECT_EQ(img.Count(px(1330), py(670), px(1390), py(610), blue), 0);
  // Radial fill of 75 % from the top, clockwise: the upper-left quarter of the star is empty.
  EXPECT_EQ(img.Count(px(1475), py(665), px(1560), py(580), IsGold), 0);
  EXPECT_GT(img.Count(px(1580), py(565), px(1660), py(480), IsGold), 200);
  // Rounded panel: the corner pixel is background, a little inside it is panel.
  const auto light = [](const std::array<float, 3>& c) { return c[0] > 0.9f && c[1] > 0.9f; };
  EXPECT_FALSE(light(img.At(px(82), py(678))));
  EXPECT_TRUE(light(img.At(px(140), py(620))));
  // The canvas group at half alpha shows a white panel half over the dark background.
  const auto faded = img.Region(px(1600), py(300), px(1660), py(270));
  EXPECT_GT(faded.r, 0.5f);
  EXPECT_LT(faded.r, 0.68f);
  // The inline coin sprite sits in the text line, between the words.
  EXPECT_GT(img.Count(px(330), py(380), px(420), py(310), IsGold), 150);
  // Thumbnails drawn by the renderer: the first level's red car and the first gun's yellow body.
  const auto carRed = [](const std::array<float, 3>& c) { return c[0] > 0.45f && c[1] < 0.25f && c[2] < 0.25f; };
  EXPECT_GT(img.Count(px(1330), py(232), px(1560), py(32), carRed), 150);
  EXPECT_GT(img.Count(px(1610), py(232), px(1810), py(32), IsGold), 100);
  EXPECT_EQ(img.Count(px(1330), py(232), px(1560), py(32), IsGold), 0);
}

TEST(WindowTest, RevealedDirtIsBrighterAndStripedNotJustRecoloured) {
  const Image plain = Shot("reveal_off", "--frames 65");
  const Image revealed = Shot("reveal_on", "--frames 65 --sandbox-reveal-at 5");
  ASSERT_TRUE(plain.Valid() && revealed.Valid());
  // A dirty stretch of the car's side, judged in brightness only (as a colour-blind eye might).
  const auto off = plain.Region(420, 440, 620, 500);
  const auto on = revealed.Region(420, 440, 620, 500);
  EXPECT_GT(on.luma, off.luma + 0.15f) << off.luma << " -> " << on.luma;
  EXPECT_GT(on.stddev, off.stddev + 0.08f) << "no stripe pattern";
  // The garage wall has no dirt and does not light up.
  EXPECT_LT(plain.MeanAbsDiff(revealed, 150, 150, 300, 250), 0.01f);
}

TEST(WindowTest, ResizeRelaysOutTheInterfaceForTheNewSize) {
  const std::string path = ShotPath("resized");
  const RunResult r = RunGame("--window 1280x720 --frames 15 --resize-at 5 --resize-to 960x720 --screenshot " + path);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const Image img = Image::Load(path);
  ASSERT_TRUE(img.Valid());
  ASSERT_EQ(img.width, 960);
  ASSERT_EQ(img.height, 720);
  // Percentage still at the panel's right end, the panel centred on the new width.
  EXPECT_GT(img.Count(630, 95, 730, 140, IsYellow), 60);
  EXPECT_GT(img.Count(455, 335, 505, 385, IsWhite), 40);          // crosshair in the new centre
  EXPECT_GT(img.Count(840, 590, 895, 650, IsWhite), 150);         // buttons at the new right edge
}

// A window dragged down to one pixel, then minimised and restored while the autoplay sprays:
// the game keeps running, draws nothing broken and ends cleanly.
TEST(WindowTest, AOnePixelWindowAndAMinimisedOneKeepRunning) {
  const std::string path = ShotPath("after-minimise");
  const RunResult r = RunGame("--window 320x240 --scene sandbox --autoplay --frames 90 --resize-at 5 --resize-to 1x1 "
                              "--minimise-at 20 --screenshot " + path);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ran 90 frames"), std::string::npos) << r.output;
  const Image img = Image::Load(path);
  ASSERT_TRUE(img.Valid());
  EXPECT_GE(img.width, 1);
  EXPECT_GE(img.height, 1);
}

TEST(WindowTest, TheYardHasASkyTheGarageHasARoof) {
  const Image yard = Shot("yard", "--frames 10 --sandbox-yard");
  const Image garage = Shot("garage", "--frames 10");
  ASSERT_TRUE(yard.Valid() && garage.Valid());
  const auto skyBlue = [](const std::array<float, 3>& c) { return c[2] > 0.75f && c[2] > c[0] + 0.2f; };
  EXPECT_GT(yard.Count(1000, 20, 1250, 80, skyBlue), 5000);
  EXPECT_EQ(garage.Count(1000, 20, 1250, 80, skyBlue), 0);
}

TEST(WindowTest, ShadersRunUnchangedOnOpenGlEs3) {
  // What a phone port gets: the same shader text through an OpenGL ES 3.0 context.
  const Image desktop = Shot("desktop_gl", "--frames 12 --sandbox-spray-at 3 --sandbox-spray-frames 100");
  const Image es = Shot("gles", "--frames 12 --gles --sandbox-spray-at 3 --sandbox-spray-frames 100");
  ASSERT_TRUE(desktop.Valid() && es.Valid());
  EXPECT_GT(es.Region(0, 0, 1280, 720).stddev, 0.08f);
  EXPECT_LT(es.MeanAbsDiff(desktop, 0, 0, 1280, 720), 0.02f);
}

// Peak of the float samples SDL's disk audio driver wrote (the device's real output).
float PeakOfRawAudio(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return -1.0f;
  float peak = 0.0f;
  float block[4096];
  size_t n = 0;
  while ((n = std::fread(block, sizeof(float), 4096, f)) > 0) {
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::fabs(block[i]));
  }
  std::fclose(f);
  return peak;
}

TEST(WindowTest, TheSoundDevicePlaysTheMixersWaterWhileSpraying) {
  std::filesystem::create_directories(JETWASH_SHOT_DIR);
  const std::string quiet = std::string(JETWASH_SHOT_DIR) + "/audio_quiet.raw";
  const std::string spraying = std::string(JETWASH_SHOT_DIR) + "/audio_spray.raw";
  std::remove(quiet.c_str());
  std::remove(spraying.c_str());
  const RunResult a = RunGame("--frames 60", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + quiet);
  const RunResult b = RunGame("--frames 60 --sandbox-spray-at 5 --sandbox-spray-frames 100", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + spraying);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  EXPECT_EQ(PeakOfRawAudio(quiet), 0.0f);
  EXPECT_GT(PeakOfRawAudio(spraying), 0.05f);
}

TEST(WindowTest, FullscreenFillsTheDisplay) {
  const std::string path = ShotPath("fullscreen");
  const RunResult r = RunGame("--fullscreen --frames 5 --screenshot " + path);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const Image img = Image::Load(path);
  ASSERT_TRUE(img.Valid());
  EXPECT_EQ(img.width, 1920);  // the virtual display's size
  EXPECT_EQ(img.height, 1080);
}

TEST(WindowTest, FramesArePacedToTheTargetFrameRate) {
  // A level runs at 60 frames per second: no frame may come quicker than the pacing allows
  // (slower can happen on a busy machine, so only the floor is checked). The sandbox's level,
  // since the preloader and menus ask for 120.
  const RunResult r = RunCommand(std::string(XVFB_RUN) + " -a " + JETWASH_BINARY + " --scene sandbox --frames 90 --quality Low --stats --data-dir " +
                                 JETWASH_SHOT_DIR + "/data-paced");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  double median = 0, p99 = 0;
  const auto at = r.output.find("frame_ms median");
  ASSERT_NE(at, std::string::npos) << r.output;
  ASSERT_EQ(std::sscanf(r.output.c_str() + at, "frame_ms median %lf p99 %lf", &median, &p99), 2);
  EXPECT_GT(median, 15.5) << r.output;
}

// A new player from the preloader: the consent form (answered), the main menu sending them to
// the tool menu, the first gun bought, next, the first nozzle bought, play: level 0 without
// the level list. Taps go through the window's own pointer input at the buttons' places.
TEST(WindowTest, FirstRunFromThePreloaderThroughTheToolMenuIntoLevelZero) {
  const std::string path = ShotPath("first_run_level0");
  const RunResult r = RunGame("--scene main --window 640x360 --frames 660 --tap 420:ConsentAccept --tap 500:BuyButton"
                              " --tap 530:NextButton --tap 560:BuyButton --tap 590:PlayButton --screenshot " +
                              path);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* tap : {"tap ConsentAccept at", "tap BuyButton at", "tap NextButton at", "tap PlayButton at"}) {
    EXPECT_NE(r.output.find(tap), std::string::npos) << tap << "\n" << r.output;
  }
  EXPECT_EQ(r.output.find("--tap: no button"), std::string::npos) << r.output;
  std::ifstream in(r.dataDir + "/prefs.json");
  const std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(prefs.find("\"gun_starter\""), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("\"nozzle_standard\""), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("\"FirstOpen\": {\n      \"int\": 0"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("\"Coins\": {\n      \"int\": 10"), std::string::npos) << prefs;
  // In the level: the HUD's blue water button in its corner, the coin counter at 10.
  const Image img = Image::Load(path);
  ASSERT_TRUE(img.Valid());
  const int blue = img.Count(565, 285, 620, 335, [](const std::array<float, 3>& c) { return c[2] > 0.8f && c[0] < 0.4f; });
  EXPECT_GT(blue, 500);
}

// A wider saved field of view shows more of the garage around the object: the same view with
// 90 degrees instead of 60 differs, and the object in the middle takes less of the picture.
TEST(WindowTest, TheSavedFieldOfViewWidensTheView) {
  const std::string narrowPath = ShotPath("fov_60");
  const std::string widePath = ShotPath("fov_90");
  const RunResult a = RunGame("--window 1280x720 --frames 20 --screenshot " + narrowPath);
  const RunResult b = RunGame("--window 1280x720 --frames 20 --screenshot " + widePath, {},
                              R"({"format": "jetwash-prefs", "version": 1, "values": {"FieldOfView": {"float": 90}}})");
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  const Image narrow = Image::Load(narrowPath);
  const Image wide = Image::Load(widePath);
  ASSERT_TRUE(narrow.Valid() && wide.Valid());
  EXPECT_GT(narrow.MeanAbsDiff(wide, 0, 0, 1280, 720), 0.02f);
}

}  // namespace

// The real game from the preloader to the end screen through synthetic pointer events: the
// consent form is declined (it asks after the preloader's three seconds, at its 120 frames a
// second), a new player is sent on to the tool menu, where the taps buy the first gun, go
// next, buy the first nozzle and play (a first run goes straight into level 0), then turn the
// water on through the tutorial's button over the HUD's. Each of those buttons shows only once
// the one before it did its work. The autoplay keeps its hands off until the last tap; it then
// finishes the tutorial, and its bot aims through the player's own controls, with the
// footprint scaled up so the level is done in seconds; it takes the standard payout after a
// look at the end screen and closes the advert after it. The end screen waits for two more
// taps: REPLAY (a screenshot half way through: the object from the orbiting camera, no panel)
// and, once the replay is over, SAVE PICTURE (the PNG in the data folder's pictures/, dirty on
// the left and clean on the right). A small window keeps Mesa quick.
TEST(WindowTest, MainMenuToTheEndScreenThroughTaps) {
  const std::string hud = ShotPath("main_hud");
  const std::string levels = ShotPath("main_levels");
  const std::string replay = ShotPath("main_replay");
  const std::string replayed = ShotPath("main_end_replayed");
  const std::string saved = ShotPath("main_end_saved");
  for (const std::string* path : {&hud, &levels, &replay, &replayed, &saved}) std::remove(path->c_str());
  // The level's end comes when the bot is done; pictures every few frames catch its screen.
  std::string shots;
  std::vector<std::string> endShots;
  for (int frame = 1020; frame <= 2020; frame += 20) {
    endShots.push_back(ShotPath("main_end_" + std::to_string(frame)));
    std::remove(endShots.back().c_str());
    shots += " --screenshot-at " + std::to_string(frame) + ":" + endShots.back();
  }
  const RunResult r = RunGame("--scene main --window 640x360 --quality Low --tap 420:ConsentDecline "
                              "--tap 430:BuyButton --tap 433:NextButton --tap 436:BuyButton --tap 439:PlayButton "
                              "--tap 445:WaterButton --autoplay --autoplay-from 448 --spray-scale 20 --screenshot-at 607:" +
                              hud + shots + " --tap 2300:ReplayButton --screenshot-at 2480:" + replay + " --screenshot-at 2740:" +
                              replayed + " --tap 2760:SavePictureButton --screenshot-at 2780:" + saved + " --frames 3300 --screenshot " +
                              levels);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("--tap: no button"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1 of 1 levels ended with the level-end screen"), std::string::npos) << r.output;
  std::ifstream in(r.dataDir + "/prefs.json");
  const std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(prefs.find("\"gun_starter\""), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("\"nozzle_standard\""), std::string::npos) << prefs;
  const int kit = StarterKitPrice();
  ASSERT_GT(kit, 0);
  EXPECT_NE(prefs.find("\"Coins\": {\n      \"int\": " + std::to_string(kStartingCoins - kit + kStandardPayout) + "\n"),
            std::string::npos)
      << prefs;

  const Image h = Image::Load(hud);
  ASSERT_TRUE(h.Valid());
  ASSERT_EQ(h.width, 640);
  ASSERT_EQ(h.height, 360);
  // The HUD once the tutorial is done: the dark progress strip at the top with its gold
  // percentage, the round buttons in the lower right, the stick in the lower left.
  // (Its left end, clear of the part's name: dark over the brightest wall.)
  EXPECT_LT(h.Region(200, 10, 250, 50).luma, 0.25f);
  EXPECT_GT(h.Count(390, 45, 450, 70, IsYellow), 10);
  EXPECT_GT(h.Count(560, 280, 630, 345, IsWhite), 20);   // the water drop and its neighbours
  EXPECT_GT(h.Region(40, 250, 110, 320).luma, 0.45f);      // the stick's ring and knob

  // The end screen, the first picture with its dark panel and gold title: the stars, the green
  // standard payout button and the gold rewarded one.
  const auto isGreen = [](const std::array<float, 3>& c) { return c[1] > 0.6f && c[0] < 0.4f && c[2] < 0.6f; };
  const auto isGold = [](const std::array<float, 3>& c) { return c[0] > 0.85f && c[1] > 0.55f && c[1] < 0.85f && c[2] < 0.35f; };
  Image e;
  for (const std::string& path : endShots) {
    Image shot = Image::Load(path);
    if (shot.Valid() && shot.Region(200, 100, 440, 140).luma < 0.2f && shot.Count(180, 55, 460, 120, IsYellow) > 150) {
      e = shot;
      break;
    }
  }
  ASSERT_TRUE(e.Valid()) << "no picture of the end screen\n" << r.output;
  EXPECT_GT(e.Count(330, 265, 450, 305, isGreen), 300);
  EXPECT_GT(e.Count(190, 265, 310, 305, isGold), 300);

  // Half way through the replay the panel has stepped aside for the garage and the object;
  // after it the end screen is back as it was, and SAVE PICTURE says so under the picture.
  for (const char* line : {"tap ReplayButton at", "Replay: ", "tap SavePictureButton at", "Picture saved: "}) {
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
  }
  const Image mid = Image::Load(replay), back = Image::Load(replayed), told = Image::Load(saved);
  ASSERT_TRUE(mid.Valid() && back.Valid() && told.Valid());
  EXPECT_GT(mid.Region(200, 100, 440, 140).luma, 0.2f) << "the panel's title strip in the replay";
  EXPECT_GT(mid.MeanAbsDiff(back, 0, 0, 640, 360), 0.05f);
  EXPECT_LT(back.Region(200, 100, 440, 140).luma, 0.2f);
  EXPECT_GT(back.Count(330, 265, 450, 305, isGreen), 300);
  EXPECT_GT(told.MeanAbsDiff(back, 180, 200, 460, 225), 0.02f) << "no line under the picture";
  std::vector<std::filesystem::path> pictures;
  if (std::filesystem::is_directory(r.dataDir + "/pictures")) {
    for (const auto& entry : std::filesystem::directory_iterator(r.dataDir + "/pictures")) pictures.push_back(entry.path());
  }
  ASSERT_EQ(pictures.size(), 1u);
  const Image png = Image::Load(pictures[0].string());
  ASSERT_TRUE(png.Valid());
  ASSERT_EQ(png.width, 2 * png.height);
  const int half = png.width / 2;
  float apart = 0.0f;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < half; ++x) {
      const auto a = png.At(x, y), b = png.At(x + half, y);
      apart += std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
    }
  }
  EXPECT_GT(apart / static_cast<float>(half * png.height), 0.05f) << "the halves look alike";

  // After the payout: the level list, its yellow title at the top and its green play button.
  const Image l = Image::Load(levels);
  ASSERT_TRUE(l.Valid());
  EXPECT_GT(l.Count(180, 40, 460, 90, IsYellow), 80);
  EXPECT_GT(l.Count(260, 260, 380, 300, isGreen), 200);
}

namespace {

// The windowed autoplay of level 0 under xvfb from a fresh data folder, frames stepping 0.1 s
// of game time so the software renderer gets through it in about a minute: the preloader's
// consent form declined, from the main menu through the tool menu into level 0, cleaned to its
// end screen, the standard payout taken and the advert after it closed; it says so in its
// table and exits 0. Its last frame is the level list it lands on, with the next level
// unlocked.
TEST(WindowTest, AutoplayPlaysTheFirstLevelFromTheMainMenuToItsEndScreen) {
  const std::string path = ShotPath("autoplay_end");
  std::filesystem::remove(path);
  const RunResult r = RunGame("--scene main --autoplay --levels 1 --seed 1 --frame-step 0.1 --uncapped --window 320x180 --quality Low "
                              "--screenshot " + path);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Level 0 Car Cleaning"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1 of 1 levels ended with the level-end screen"), std::string::npos) << r.output;
  // The starter gun and nozzle bought from the starting coins, then one standard payout.
  const int kit = StarterKitPrice();
  ASSERT_GT(kit, 0);
  char coins[32];
  std::snprintf(coins, sizeof coins, "  %11d\n", kStartingCoins - kit + kStandardPayout);
  EXPECT_NE(r.output.find(std::string("Car Cleaning          yes")), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(coins), std::string::npos) << coins << r.output;
  const Image img = Image::Load(path);
  ASSERT_TRUE(img.Valid()) << r.output;
  ASSERT_EQ(img.width, 320);
  // The level list's yellow title at the top and its green play button below the rows.
  EXPECT_GT(img.Count(90, 20, 230, 45, IsYellow), 40);
  EXPECT_GT(img.Count(130, 130, 190, 150, [](const std::array<float, 3>& c) { return c[1] > 0.6f && c[0] < 0.4f; }), 100);
}

}  // namespace
