// Full screen asked for goes to the backend's handler; full screen the backend reports (the
// browser's Escape, a refused request) is announced, only when it changes, and never asked for.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"

namespace jw {
namespace {

TEST(FullScreenTest, AskedGoesToTheHandlerReportedIsAnnouncedOnlyWhenItChanges) {
  std::vector<bool> asked, announced;
  Application::SetFullScreenHandler([&](bool on) { asked.push_back(on); });
  const ListenerId id = Application::FullScreenChanged().Subscribe([&](bool on) { announced.push_back(on); });
  Application::SetFullScreen(true);
  EXPECT_TRUE(Application::FullScreen());
  Application::ReportFullScreen(true);  // granted: nothing new
  Application::ReportFullScreen(false);
  Application::ReportFullScreen(false);
  EXPECT_FALSE(Application::FullScreen());
  EXPECT_EQ(asked, std::vector<bool>{true});
  EXPECT_EQ(announced, std::vector<bool>{false});
  Application::FullScreenChanged().Unsubscribe(id);
  Application::SetFullScreenHandler(nullptr);
}

}  // namespace
}  // namespace jw
