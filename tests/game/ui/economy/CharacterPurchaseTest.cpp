// Unlocking and buying characters.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/model/economy/CharacterData.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/AudioController.h"
#include "tests/game/model/save/FlushRecorder.h"
#include "tests/game/ui/UiFixture.h"

using namespace jetwash;

namespace {

using namespace jw;

// Holds one locked character with the id Character2, because Character1 is what the save reports
// before anything is chosen; a stored selection therefore shows up as a change. The message box,
// the analytics events and the cash register sound are watched alongside the balances, so a
// purchase can be checked by all its effects.
class CharacterPurchaseTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    box = MakeMessageBox();
    SceneObject* audio = CreateObject("Audio");
    audio->AddComponent<AudioSource>();
    AudioController* a = audio->AddComponent<AudioController>();
    // The clip's content does not matter, as the listener below only asks whether the clip played
    // is this one.
    a->cashRegister = std::make_shared<const AudioClip>("cash", 1, std::vector<float>(10, 0.5f));
    cash = a->cashRegister;
    // The event is static and outlives the fixture, while the callback captures this. TearDown has
    // to unsubscribe it, or a later sound would call into a destroyed test.
    cashListener = AudioController::oneShotPlayed.Subscribe([this](const AudioClipRef& c) {
      if (c == cash) ++cashSounds;
    });
    characters = CreateObject("Characters")->AddComponent<CharacterData>();
    CharacterData::Data d;
    d.name = "Rookie";
    d.savePrefsKey = "Rookie";
    d.charId = CharacterIds::Ids::Character2;
    characters->dataList = {d};
    StepFrame();
  }
  void TearDown() override {
    AudioController::oneShotPlayed.Unsubscribe(cashListener);
    UiFixture::TearDown();
  }
  CharacterData::Data& Rookie() { return characters->dataList[0]; }
  std::vector<AnalyticsEvent> Unlocks() const {
    std::vector<AnalyticsEvent> out;
    for (const auto& e : analytics->events) {
      if (e.name == CharacterData::Data::kUnlockedEvent) out.push_back(e);
    }
    return out;
  }
  // A missing parameter gives a question mark, so the comparison fails with a readable value. A
  // parameter that holds something other than a string makes std::get throw.
  static std::string Param(const AnalyticsEvent& e, const char* name) {
    const auto* v = e.Find(name);
    return v != nullptr ? std::get<std::string>(*v) : "?";
  }
  // Steps a frame before looking, so that a box raised by the purchase has had its chance to
  // appear. An empty result means no dialog is showing.
  std::string ShownTitle() {
    StepFrame();
    return KTMsgBox::IsShowingDialog() ? box->titleLabel->GetText() : "";
  }

  KTMsgBox* box = nullptr;
  CharacterData* characters = nullptr;
  AudioClipRef cash;
  ListenerId cashListener = 0;
  int cashSounds = 0;
};

TEST_F(CharacterPurchaseTest, UnlockIsSavedUnderTheKeyAndReportedOnce) {
  EXPECT_FALSE(Rookie().IsUnlocked());
  Rookie().Unlock(UnlockMethod::Method::Debug);
  // The repeat must add no second event; the count below stays at one.
  Rookie().Unlock(UnlockMethod::Method::Debug);
  EXPECT_TRUE(Rookie().IsUnlocked());
  EXPECT_EQ(PreferenceStore::Current().GetInt("RookieUnlocked", 0), 1);
  const auto events = Unlocks();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].parameters[0].name, "action");
  EXPECT_EQ(Param(events[0], "action"), "CheatMenu");
  EXPECT_EQ(Param(events[0], "text"), "Rookie");
  EXPECT_EQ(SaveData::CharacterSelected(), CharacterIds::Ids::Character1);  // not selected
}

TEST_F(CharacterPurchaseTest, UnlockAndSelectStoresTheChoice) {
  Rookie().UnlockAndSelect(UnlockMethod::Method::LevelUp);
  EXPECT_TRUE(Rookie().IsUnlocked());
  EXPECT_EQ(SaveData::CharacterSelected(), CharacterIds::Ids::Character2);
}

TEST_F(CharacterPurchaseTest, PurchaseCases) {
  // Each row begins with a locked character, its own price and its own balances, and states what
  // must be left afterwards. Paying 100 out of 150 coins leaves 50, while a price of 11 gems
  // against 10 is refused and changes neither balance.
  struct Case {
    const char* what;
    UnlockMethod::CostType type;
    int cost, coins, gems;
    bool unlocked;
    int coinsAfter, gemsAfter;
    const char* action;  // reported, or "" for none
    const char* title;   // message box, or ""
    int cashSounds;
  };
  const Case cases[] = {
      {"zero cost coins is free", UnlockMethod::CostType::Coins, 0, 5, 5, true, 5, 5, "FreeUnlock", "", 0},
      {"exact gems", UnlockMethod::CostType::Gems, 10, 3, 10, true, 3, 0, "Gems", "", 0},
      {"too few gems", UnlockMethod::CostType::Gems, 11, 99, 10, false, 99, 10, "", "NOT ENOUGH GEMS!", 0},
      {"enough coins", UnlockMethod::CostType::Coins, 100, 150, 1, true, 50, 1, "Coins", "", 1},
      {"too few coins", UnlockMethod::CostType::Coins, 100, 99, 500, false, 99, 500, "", "NOT ENOUGH COINS!", 0},
      {"free type with a cost", UnlockMethod::CostType::Free, 40, 7, 7, true, 7, 7, "FreeUnlock", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The unlocked state lives in two places, the stored key and the cached _isUnlocked. Both are
    // cleared, or the unlock of one row could carry over into the next.
    PreferenceStore::Current().DeleteKey("RookieUnlocked");
    Rookie()._isUnlocked.reset();
    Rookie().unlockCostType = c.type;
    Rookie().unlockCost = c.cost;
    SaveData::SetCoins(c.coins);
    SaveData::SetGems(c.gems);
    analytics->events.clear();
    cashSounds = 0;
    // Asked before the purchase because paying lowers the balance: in the row with 150 coins and a
    // price of 100, the same question afterwards would be put against 50.
    const bool couldAfford = Rookie().CanAfford();

    Rookie().Purchase();
    EXPECT_EQ(Rookie().IsUnlocked(), c.unlocked);
    EXPECT_EQ(couldAfford, c.unlocked || c.cost <= 0);
    EXPECT_EQ(SaveData::Coins(), c.coinsAfter);
    EXPECT_EQ(SaveData::Gems(), c.gemsAfter);
    const auto events = Unlocks();
    if (*c.action != '\0') {
      // An assertion rather than an expectation, since reading events[0] from an empty vector
      // would be undefined behaviour. A failure here ends the whole test, not just the row.
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(Param(events[0], "action"), c.action);
    } else {
      EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(ShownTitle(), c.title);
    EXPECT_EQ(cashSounds, c.cashSounds);
    // A refusal leaves its dialog open; it is dismissed here so that its title is not read as the
    // result of the next row.
    if (KTMsgBox::IsShowingDialog()) box->OkPressed();
    StepFrame();
  }
}

// Once seen: the gem spend was flushed and the unlock was not, so a kill right after the
// purchase kept the spend and lost the character. Every file written has both or neither.
TEST_F(CharacterPurchaseTest, ThePriceAndTheCharacterAreFlushedInOneWrite) {
  for (const auto type : {UnlockMethod::CostType::Gems, UnlockMethod::CostType::Coins}) {
    const bool gems = type == UnlockMethod::CostType::Gems;
    SCOPED_TRACE(gems ? "gems" : "coins");
    PreferenceStore::Current().DeleteKey("RookieUnlocked");
    Rookie()._isUnlocked.reset();
    Rookie().unlockCostType = type;
    Rookie().unlockCost = 30;
    SaveData::SetCoins(100);
    SaveData::SetGems(100);
    // Created after the balances are set and just before the purchase, so the single file expected
    // below is the purchase's own.
    test::FlushRecorder saves(folder.Path());
    Rookie().Purchase();
    ASSERT_EQ(saves.Files().size(), 1u);
    // 100 - 30 = 70 in the currency being tested, read from the same file as the unlock flag.
    EXPECT_EQ(test::FlushRecorder::Int(saves.Files()[0], gems ? "Gems" : "Coins"), 70);
    EXPECT_EQ(test::FlushRecorder::Int(saves.Files()[0], "RookieUnlocked"), 1);
  }
}

TEST_F(CharacterPurchaseTest, ABoughtCharacterIsNotBoughtAgain) {
  Rookie().unlockCostType = UnlockMethod::CostType::Coins;
  Rookie().unlockCost = 100;
  SaveData::SetCoins(1000);
  Rookie().Purchase();
  Rookie().Purchase();
  EXPECT_EQ(SaveData::Coins(), 900);
  // With no coins left, another attempt to sell would raise the refusal box. The empty title shows
  // that ownership is settled before the price is looked at.
  SaveData::SetCoins(0);
  Rookie().Purchase();
  EXPECT_EQ(ShownTitle(), "");
  EXPECT_EQ(Unlocks().size(), 1u);
}

TEST_F(CharacterPurchaseTest, ZeroCostBecomesFreeInMemory) {
  Rookie().unlockCostType = UnlockMethod::CostType::Gems;
  Rookie().unlockCost = 0;
  Rookie().Purchase();
  // Purchase rewrites the cost type on the entry itself, so code that reads it afterwards finds
  // Free and not Gems.
  EXPECT_EQ(Rookie().unlockCostType, UnlockMethod::CostType::Free);
}

TEST_F(CharacterPurchaseTest, AnUnknownCostTypeLogsAndChangesNothing) {
  std::vector<std::string> errors;
  // The sink writes to a local vector, so it must be removed before the test returns. That is done
  // ahead of the ASSERT below, which can leave the function early.
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  // Purchase has no handling for the value 9, so it logs the refusal and takes no payment.
  Rookie().unlockCostType = static_cast<UnlockMethod::CostType>(9);
  Rookie().unlockCost = 5;
  SaveData::SetCoins(100);
  Rookie().Purchase();
  Log::SetSink(nullptr);
  EXPECT_FALSE(Rookie().IsUnlocked());
  EXPECT_EQ(SaveData::Coins(), 100);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Not purchase character [Rookie] as it has an incompatible unlock cost type!");
  // An unknown type counts as affordable, so a true answer here does not promise that Purchase
  // will unlock anything.
  EXPECT_TRUE(Rookie().CanAfford());
}

}  // namespace
