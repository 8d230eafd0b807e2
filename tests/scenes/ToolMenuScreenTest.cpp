// The tool menu's grid: any number of tools the content check lets through sits as a tidy
// block (rows of up to three, each row centred), in the real main scene at both ways up; and
// what the rows and the picture card say the player owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Screen.h"
#include "game/model/tools/ToolDataContainer.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "scenes/main/MainSceneParts.h"
#include "tests/scenes/MainGameDriver.h"

using maintest::MainGameDriver;

namespace {

TEST(ToolGridTest, EveryCountTheContentAllowsIsACentredBlockOfRowsOfUpToThree) {
  const jw::Vector2 centre{-460.0f, 5.0f};
  const struct {
    int count;
    std::vector<int> rows;  // tools per row, top first
  } cases[] = {{1, {1}}, {2, {2}}, {3, {3}}, {4, {2, 2}}, {5, {3, 2}}, {6, {3, 3}}};
  ASSERT_EQ(ToolDataContainer::MaxToolsPerCategory, 6);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const std::vector<jw::Vector2> at = mainscene::ToolGridPositions(c.count, centre);
    ASSERT_EQ(at.size(), static_cast<size_t>(c.count));
    // Reading order: rows from the top, left to right in a row.
    std::map<float, std::vector<float>, std::greater<>> rows;
    for (size_t i = 0; i < at.size(); ++i) {
      rows[at[i].y].push_back(at[i].x);
      if (i > 0) {
        EXPECT_TRUE(at[i].y < at[i - 1].y || (at[i].y == at[i - 1].y && at[i].x > at[i - 1].x)) << i;
      }
    }
    std::vector<int> perRow;
    float top = 0.0f, bottom = 0.0f;
    for (const auto& [y, xs] : rows) {
      perRow.push_back(static_cast<int>(xs.size()));
      EXPECT_FLOAT_EQ((xs.front() + xs.back()) * 0.5f, centre.x) << "row at " << y << " is off the middle";
      for (size_t k = 1; k < xs.size(); ++k) EXPECT_FLOAT_EQ(xs[k] - xs[k - 1], 240.0f);
      top = std::max(top, y);
      bottom = bottom == 0.0f ? y : std::min(bottom, y);
    }
    EXPECT_EQ(perRow, c.rows);
    EXPECT_FLOAT_EQ((rows.begin()->first + rows.rbegin()->first) * 0.5f, centre.y);
  }
  EXPECT_TRUE(mainscene::ToolGridPositions(0, centre).empty());
}

class ToolMenuScreenTest : public maintest::MainSceneFixture {
 protected:
  void TearDown() override {
    jw::Screen::ClearSafeArea();
    MainSceneFixture::TearDown();
  }
};

// The shipped guns (five) and nozzles (four) on screen: each visual row centred on the same
// middle, whichever way up.
TEST_F(ToolMenuScreenTest, TheShippedCategoriesSitCentredBothWaysUp) {
  ReturningPlayer();
  const struct {
    int width, height;
  } shapes[] = {{1280, 720}, {720, 1280}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.width);
    driver.Load(maintest::QuickLevels(), shape.width, shape.height);
    driver.Step(5);
    MenuManager* menus = MainGameDriver::Menus();
    menus->PushMenu(menus->toolSelectionMenu.Get());
    driver.Step(2);
    MenuToolSelection* tools = MenuToolSelection::Instance();
    for (int category = 0; category < 2; ++category) {
      SCOPED_TRACE(category);
      tools->SelectCategory(category);
      driver.Step(2);
      const size_t count = tools->ToolDataContainer()->toolCategoryDataList[static_cast<size_t>(category)].toolList.size();
      ASSERT_EQ(tools->toolUIList.size(), count);
      std::map<int, std::vector<float>> rows;  // by rounded screen y
      for (const auto& h : tools->toolUIList) {
        const jw::Vector2 c = jw::RectOf(h->GetSceneObject())->WorldRect().Center();
        rows[static_cast<int>(std::lround(c.y))].push_back(c.x);
      }
      ASSERT_EQ(rows.size(), count > 3 ? 2u : 1u);
      std::vector<float> middles;
      for (auto& [y, xs] : rows) {
        std::sort(xs.begin(), xs.end());
        middles.push_back((xs.front() + xs.back()) * 0.5f);
      }
      for (const float m : middles) EXPECT_NEAR(m, middles.front(), 0.5f);
    }
    menus->ClearToMainMenu(true);
    driver.Step();
  }
}

}  // namespace

namespace {

std::vector<std::string> RowLines(const MenuToolSelection* tools) {
  std::vector<std::string> lines;
  for (const auto& h : tools->toolUIList) lines.push_back(h->statusText.Get() != nullptr ? h->statusText->GetText() : "?");
  return lines;
}

using Lines = std::vector<std::string>;

// Each row says what the player has of its tool, and the picture card says it of the selected
// one: the price only while the tool is not owned.
TEST_F(ToolMenuScreenTest, RowsAndTheCardSayWhatIsOwnedAndEquipped) {
  ReturningPlayer();
  driver.Load(maintest::QuickLevels());
  driver.Step(5);
  MenuManager* menus = MainGameDriver::Menus();
  menus->PushMenu(menus->toolSelectionMenu.Get());
  driver.Step(2);
  MenuToolSelection* tools = MenuToolSelection::Instance();
  EXPECT_EQ(RowLines(tools), (Lines{"$100", "$400", "$900", "$1600", "$3000"}));
  EXPECT_TRUE(tools->priceContainerGO->ActiveInHierarchy());
  EXPECT_FALSE(tools->selectedToolStatusText->GetSceneObject()->ActiveInHierarchy());

  ASSERT_TRUE(driver.Click("BuyButton"));
  driver.Step();
  EXPECT_EQ(RowLines(tools), (Lines{"Equipped", "$400", "$900", "$1600", "$3000"}));
  EXPECT_FALSE(tools->priceContainerGO->ActiveInHierarchy()) << "the price stays under a tool just bought";
  ASSERT_TRUE(tools->selectedToolStatusText->GetSceneObject()->ActiveInHierarchy());
  EXPECT_EQ(tools->selectedToolStatusText->GetText(), "Equipped");

  SaveData::SetCoins(1000);
  tools->SelectTool(1);
  EXPECT_TRUE(tools->priceContainerGO->ActiveInHierarchy());
  EXPECT_EQ(tools->selectedToolPriceText->GetText(), "$400");
  EXPECT_EQ(RowLines(tools), (Lines{"Equipped", "$400", "$900", "$1600", "$3000"})) << "selecting keeps the equipped tool";
  tools->BuyTool();
  EXPECT_EQ(RowLines(tools), (Lines{"Owned", "Equipped", "$900", "$1600", "$3000"}));
  tools->SelectTool(0);
  EXPECT_EQ(RowLines(tools), (Lines{"Equipped", "Owned", "$900", "$1600", "$3000"}));
  EXPECT_EQ(tools->selectedToolStatusText->GetText(), "Equipped");

  // The nozzles: none owned yet.
  tools->SelectCategory(1);
  EXPECT_EQ(RowLines(tools), (Lines{"$50", "$250", "$600", "$1200"}));
}

}  // namespace
