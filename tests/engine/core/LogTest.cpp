// A platform's writer takes the log's lines at their level instead of stderr (the browser's
// console), sinks and all; without one they go to stderr again.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace jw {
namespace {

TEST(LogTest, AWriterTakesTheLinesAtTheirLevelInsteadOfStderr) {
  std::vector<std::pair<LogLevel, std::string>> written;
  Log::SetWriter([&](LogLevel level, std::string_view line) { written.emplace_back(level, std::string(line)); });
  testing::internal::CaptureStderr();
  Log::Info("Consent: answered Consent");
  Log::Error("SceneManager: no scene with build index 9");
  Log::SetWriter(nullptr);
  Log::Info("back on stderr");
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], (std::pair<LogLevel, std::string>{LogLevel::Info, "Consent: answered Consent"}));
  EXPECT_EQ(written[1], (std::pair<LogLevel, std::string>{LogLevel::Error, "SceneManager: no scene with build index 9"}));
  EXPECT_EQ(err, "back on stderr\n");
}

}  // namespace
}  // namespace jw
