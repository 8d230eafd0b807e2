// Links reach the system handler only when openable, and always in an encoded form it cannot
// misread: spaces and UTF-8 text percent-encoded, nothing else changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace jw {
namespace {

// Replaces the system's link handler with one that stores what it is handed, so a test sees the
// exact text and no link is really opened.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The installed handler holds a pointer to this fixture and must be gone before the fixture is.
  void TearDown() override { Application::SetUrlOpener(nullptr); }
  std::vector<std::string> opened;
};

// Non-ASCII letters are encoded byte by byte from UTF-8: é becomes %C3%A9. Quotes and angle
// brackets are encoded too, while an existing %20 stays and does not turn into %2520.
TEST_F(OpenUrlTest, SpacesAndNonAsciiArriveEncoded) {
  const struct {
    const char* given;
    const char* handed;
  } cases[] = {
      {"https://jetwash.example/privacy policy", "https://jetwash.example/privacy%20policy"},
      {"https://jetwash.example/terms", "https://jetwash.example/terms"},
      {"https://jetwash.example/conditions-générales", "https://jetwash.example/conditions-g%C3%A9n%C3%A9rales"},
      {"https://例え.jp/パス", "https://%E4%BE%8B%E3%81%88.jp/%E3%83%91%E3%82%B9"},
      {"mailto:support@jetwash.example?subject=Help me&body=Ça marche?",
       "mailto:support@jetwash.example?subject=Help%20me&body=%C3%87a%20marche?"},
      {"https://x.example/already%20encoded?q=\"a\"<b>", "https://x.example/already%20encoded?q=%22a%22%3Cb%3E"},
  };
  for (const auto& c : cases) {
    // Emptied per case so that the count below proves one hand-over for one call.
    opened.clear();
    EXPECT_TRUE(Application::OpenURL(c.given)) << c.given;
    ASSERT_EQ(opened.size(), 1u) << c.given;
    EXPECT_EQ(opened[0], c.handed);
  }
}

TEST_F(OpenUrlTest, RefusedLinksNeverReachTheHandler) {
  // Two schemes that are not opened, a line break inside, a leading space and an empty link.
  for (const char* bad : {"file:///home", "javascript:alert(1)", "https://a\nb", " https://x", ""}) {
    EXPECT_FALSE(Application::OpenURL(bad)) << bad;
  }
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace jw
