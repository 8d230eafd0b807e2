#include "autoplay/AutoplaySession.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/cleaning/LevelItem.h"
#include "game/model/cleaning/LevelItemPart.h"
#include "game/model/levels/ContentDatabase.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/flow/levels/LevelController.h"
#include "game/ui/levels/LevelUIItem.h"
#include "game/ui/levels/MenuLevelSelection.h"
#include "game/ui/economy/OutOfCash.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "game/model/tools/ToolDataContainer.h"
#include "game/ui/tools/ToolUIItem.h"
#include "game/ui/controls/Joystick.h"
#include "game/ui/controls/JoystickController.h"
#include "game/ui/controls/LookPad.h"
#include "game/ui/MenuInGame.h"
#include "game/model/state/TempData.h"
#include "game/model/save/SaveData.h"
#include "game/ui/MenuLevelEnd.h"
#include "game/ui/MenuManager.h"
#include "autoplay/AutoplayBot.h"

using namespace jetwash;

namespace {

std::string LevelName(int index) {
  const auto content = ContentDatabase::Shared();
  if (!content || index < 0 || static_cast<size_t>(index) >= content->Levels().levelList.size()) return {};
  return content->Levels().levelList[static_cast<size_t>(index)].levelName;
}

// Far above any finger a platform reports, so the bot's taps never mix with a real pointer's.
constexpr int kTapPointer = 77;

bool EndScreenShown() {
  MenuManager* menus = MenuManager::Instance();
  const MenuLevelEnd* end = MenuLevelEnd::Instance();
  if (menus == nullptr || end == nullptr) return false;
  const auto& stack = menus->GetMenuStack();
  return std::any_of(stack.begin(), stack.end(), [end](const jw::Handle<MenuBase>& m) { return m.Get() == end; });
}

bool Owned(const ToolData& tool) { return SaveData::GetToolOwnship(tool.id).Value(); }

// What to buy next, in this order: the dearest gun the coins pay for that beats the dearest one
// owned (a better gun is what makes the levels quicker); else the next nozzle up, but only
// while the next gun is more than two standard payouts away, so nozzles never hold a gun
// back. Nothing until a gun is owned (the first run buys the starter kit before anything
// else) and nothing before the level tutorial is done: until then only each category's first
// row answers a tap.
struct Purchase {
  int category = -1;
  const ToolData* tool = nullptr;
};

Purchase NextPurchase(const MenuToolSelection* menu) {
  if (!SaveData::HasCompletedEye()) return {};
  if (menu == nullptr || !menu->ToolDataContainer() || menu->ToolDataContainer()->toolCategoryDataList.size() < 2) return {};
  const auto& categories = menu->ToolDataContainer()->toolCategoryDataList;
  const auto dearestOwned = [](const std::vector<ToolData>& tools) {
    int best = -1;
    for (const ToolData& t : tools) {
      if (Owned(t)) best = std::max(best, static_cast<int>(t.price));
    }
    return best;
  };
  const auto& guns = categories[0].toolList;
  const int bestGun = dearestOwned(guns);
  if (bestGun < 0) return {};
  const int coins = SaveData::Coins();
  const ToolData* gun = nullptr;
  const ToolData* nextGun = nullptr;  // the cheapest one better than owned, affordable or not
  for (const ToolData& g : guns) {
    if (Owned(g) || g.price <= bestGun) continue;
    if (nextGun == nullptr || g.price < nextGun->price) nextGun = &g;
    if (g.price <= coins && (gun == nullptr || g.price > gun->price)) gun = &g;
  }
  if (gun != nullptr) return {0, gun};
  if (categories[1].isLocked) return {};
  if (nextGun != nullptr && nextGun->price <= coins + 2 * MenuLevelEnd::kStandardPayout) return {};
  const int bestNozzle = dearestOwned(categories[1].toolList);
  const ToolData* nozzle = nullptr;
  for (const ToolData& n : categories[1].toolList) {
    if (Owned(n) || n.price <= bestNozzle || n.price > coins) continue;
    if (nozzle == nullptr || n.price < nozzle->price) nozzle = &n;
  }
  return nozzle != nullptr ? Purchase{1, nozzle} : Purchase{};
}

}  // namespace

AutoplaySession::AutoplaySession(jw::Engine& e, SandboxOptions s, Settings st)
    : engine(e), sandbox(std::move(s)), settings(st) {}

void AutoplaySession::Start() {
  if (settings.mainScene) settings.firstLevel = 0;
  level = settings.firstLevel;
  if (settings.levelCount <= 0) {
    done = true;
    return;
  }
  if (!settings.mainScene) LoadLevel(level);
  bot = AttachAutoplay(nullptr, settings.seed);
  // The HUD's buttons are tapped on the screen, in the sandbox too.
  AutoplayBot* b = bot.Get();
  b->pressButton = [this](jw::Button* button) { return !FollowTutorial() && Tap(button); };
  if (settings.mainScene) {
    b->waitForPlaying = true;
    menuSince = engine.Clock().time;
  }
}

jw::Button* AutoplaySession::ActiveButton(const MenuBase* menu, const char* name) {
  const jw::Transform* under = menu != nullptr ? &menu->GetSceneObject()->GetTransform() : nullptr;
  for (jw::Button* b : jw::Engine::Get().FindObjectsOfType<jw::Button>()) {
    jw::SceneObject* o = b->GetSceneObject();
    if (o->Name() != name || !o->ActiveInHierarchy() || !b->IsInteractable()) continue;
    if (under == nullptr) return b;
    for (const jw::Transform* t = &o->GetTransform(); t != nullptr; t = t->Parent()) {
      if (t == under) return b;
    }
  }
  return nullptr;
}

bool AutoplaySession::Holding() const { return engine.Clock().frameCount < settings.menusFromFrame; }

bool AutoplaySession::Tap(jw::Button* button) {
  if (Busy() || Holding() || button == nullptr || !button->GetSceneObject()->ActiveInHierarchy()) return false;
  const jw::RectTransform* rect = jw::RectOf(button->GetSceneObject());
  if (rect == nullptr) return false;
  const jw::Rect r = rect->WorldRect();
  const jw::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  gesture.push_back({kTapPointer, jw::PointerPhase::Press, at});
  gesture.push_back({kTapPointer, jw::PointerPhase::Release, at});
  return true;
}

bool AutoplaySession::Drag(jw::Vector2 from, jw::Vector2 to, int frames) {
  if (Busy() || Holding()) return false;
  gesture.push_back({kTapPointer, jw::PointerPhase::Press, from});
  for (int i = 1; i <= frames; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(frames);
    gesture.push_back({kTapPointer, jw::PointerPhase::Drag, from + (to - from) * f});
  }
  gesture.push_back({kTapPointer, jw::PointerPhase::Release, to});
  return true;
}

bool AutoplaySession::FollowTutorial() {
  const MenuInGame* hud = MenuInGame::Instance();
  if (hud == nullptr || !hud->IsTutorialRunning()) return false;
  const auto centreOf = [](const jw::SceneObject* o) {
    const jw::Rect r = jw::RectOf(const_cast<jw::SceneObject*>(o))->WorldRect();
    return jw::Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  };
  const jw::SceneObject* moveHand = hud->movementHand.Get();
  const jw::SceneObject* lookHand = hud->lookHand.Get();
  const JoystickController* controls = engine.FindObjectOfType<JoystickController>();
  if (moveHand != nullptr && moveHand->ActiveInHierarchy()) {
    // A push up on whichever stick is showing.
    if (controls != nullptr) {
      for (const Joystick* stick : {controls->hudTutorialJoystick.Get(), controls->hudJoystick.Get()}) {
        if (stick == nullptr || !stick->GetSceneObject()->ActiveInHierarchy()) continue;
        const jw::Vector2 c = centreOf(stick->GetSceneObject());
        Drag(c, c + jw::Vector2{0.0f, 90.0f}, 12);
        break;
      }
    }
    return true;
  }
  if (lookHand != nullptr && lookHand->ActiveInHierarchy()) {
    if (controls != nullptr) {
      for (const LookPad* pad : {controls->lookTutorialJoystick.Get(), controls->lookJoystick.Get()}) {
        if (pad == nullptr || !pad->GetSceneObject()->ActiveInHierarchy()) continue;
        const jw::Vector2 c = centreOf(pad->GetSceneObject());
        Drag(c, c + jw::Vector2{240.0f, 0.0f}, 16);
        break;
      }
    }
    return true;
  }
  if (const jw::Button* eye = hud->btnTutorialEye.Get(); eye != nullptr && eye->GetSceneObject()->ActiveInHierarchy()) {
    Tap(const_cast<jw::Button*>(eye));
    return true;
  }
  return false;
}

void AutoplaySession::BeforeFrame() {
  if (gesture.empty()) return;
  engine.Service<jw::Input>().PushPointer(gesture.front());
  gesture.pop_front();
  sentThisFrame = true;
  if (gesture.empty()) settle = 2;  // this frame delivers the last event, the next answers it
}

AutoplayBot* AutoplaySession::Bot() const { return bot.Get(); }

void AutoplaySession::LoadLevel(int index) {
  SandboxOptions options = sandbox;
  options.levelIndex = index;
  RegisterSandboxScene(engine.Scenes(), options);
  engine.Scenes().LoadSceneNow(kSandboxSceneIndex);
  tracking = false;
  item = nullptr;
  lastPrintedStep = -1;
}

long long AutoplaySession::DirtyPixels() const {
  long long dirty = 0;
  if (const LevelItem* it = item.Get()) {
    for (const auto& part : it->levelItemParts) {
      if (const LevelItemPart* p = part.Get()) {
        for (const jw::Color32& c : p->PixelColors()) dirty += c.r > 0 ? 1 : 0;
      }
    }
  }
  return dirty;
}

void AutoplaySession::AfterFrame() {
  if (done) return;
  if (sentThisFrame) {
    // The event had its frame; a headless platform clears nothing itself.
    engine.Service<jw::Input>().BeginFrame();
    sentThisFrame = false;
  }
  if (gesture.empty() && settle > 0) --settle;
  if (settings.mainScene) {
    PilotMenus();
    return;
  }
  if (!tracking) {
    const Cleaning* hose = engine.FindObjectOfType<Cleaning>();
    LevelItem* current = hose != nullptr ? hose->CurrentLevelItem() : nullptr;
    if (current == nullptr) return;
    TrackLevel(current, level);
  }
  if (EndScreenShown()) {
    FinishLevel(true);
    return;
  }
  if (item.Get() == nullptr || engine.Clock().time - startTime > settings.maxLevelSeconds) {
    FinishLevel(false);
    return;
  }
  PrintProgress(false);
}

void AutoplaySession::TrackLevel(LevelItem* current, int index) {
  item = current;
  level = index;
  tracking = true;
  lastPrintedStep = -1;
  startTime = engine.Clock().time;
  startFrame = engine.Clock().frameCount;
  startDirty = DirtyPixels();
}

void AutoplaySession::PilotMenus() {
  MenuManager* menus = MenuManager::Instance();
  MenuBase* top = menus != nullptr ? menus->Top() : nullptr;
  const double now = engine.Clock().time;
  // Over everything: the consent question (declined, the private answer) and an advert (the
  // one after a standard payout, closed once it lets us).
  if (Tap(ActiveButton(nullptr, "ConsentDecline"))) return;
  if (Tap(ActiveButton(nullptr, "AdvertClose"))) return;
  if (top != nullptr && top == menus->inGameMenu.Get()) {
    const LevelController* controller = LevelController::Instance();
    LevelItem* current = controller != nullptr ? controller->createdLevel.Get() : nullptr;
    if (!tracking && current != nullptr) TrackLevel(current, controller->currentLevelIndex);
    FollowTutorial();
    if (tracking) {
      if (item.Get() == nullptr || now - startTime > settings.maxLevelSeconds) {
        FinishLevel(false);
        return;
      }
      PrintProgress(false);
    }
    menuSince = now;
    return;
  }
  if (top != nullptr && top == menus->levelEndMenu.Get()) {
    if (tracking) FinishLevel(true);
    if (done) return;
    if (engine.Clock().frameCount < settings.scriptedTapsUntil) {
      endSince = now;
      return;
    }
    if (settings.savePictures && !pictureSaved && !Busy()) {
      pictureSaved = Tap(ActiveButton(top, "SavePictureButton"));
      return;
    }
    if (settings.watchReplays && !replayWatched && !Busy()) {
      replayWatched = Tap(ActiveButton(top, "ReplayButton"));
      endSince = now;
      return;
    }
    if (const MenuLevelEnd* end = MenuLevelEnd::Instance(); end != nullptr && end->IsReplaying()) {
      endSince = now;
      return;
    }
    // The standard payout, as most players take it.
    if (now - endSince >= settings.endScreenSeconds) Tap(ActiveButton(top, "NextButton"));
    return;
  }
  if (tracking) {
    // Left the level some other way (home from the pause panel, say): it did not end.
    FinishLevel(false);
    return;
  }
  if (now - menuSince > settings.maxMenuSeconds) {
    if (settings.out != nullptr) std::fprintf(settings.out, "Autoplay: the menus led to no level\n");
    Finish();
    return;
  }
  if (top == nullptr) return;
  // The out-of-cash panel over the tool menu: OK, no advert.
  if (const OutOfCash* broke = engine.FindObjectOfType<OutOfCash>(); broke != nullptr && broke->IsPanelShowing()) {
    Tap(broke->okButton.Get());
    return;
  }
  if (top == menus->mainMenu.Get()) {
    // A new player's main menu sends them on to the tool menu by itself.
    Tap(ActiveButton(top, "PlayButton"));
    return;
  }
  if (top == menus->toolSelectionMenu.Get()) {
    PilotToolMenu(MenuToolSelection::Instance());
    return;
  }
  if (top == menus->levelSelectionMenu.Get()) {
    if (coinsPending && !results.empty()) {
      results.back().coinsAfter = SaveData::Coins();
      coinsPending = false;
    }
    if (static_cast<int>(results.size()) >= settings.levelCount) {
      // The advert after the last payout is closed first (above), as a player would.
      if (KTAdvertManager::Interstitial().IsShowing()) return;
      Finish();
      return;
    }
    // Coins enough for a better gun or nozzle: back to the main menu, on to the tool menu, buy
    // it there.
    if (shoppedBefore != level && NextPurchase(MenuToolSelection::Instance()).tool != nullptr) {
      if (jw::Button* back = ActiveButton(nullptr, "BackButton")) {
        if (Tap(back)) shoppedBefore = level;
        return;
      }
    }
    MenuLevelSelection* list = MenuLevelSelection::Instance();
    if (list == nullptr) return;
    if (list->selectedLevelIndex != level && static_cast<size_t>(level) < list->levelUIItemList.size()) {
      if (const LevelUIItem* row = list->levelUIItemList[static_cast<size_t>(level)].Get()) {
        Tap(row->SelectButton.Get());
        return;
      }
    }
    Tap(ActiveButton(top, "PlayButton"));
    return;
  }
  // Anything else on top (a message, the settings): back, as a player would.
  if (jw::Button* ok = ActiveButton(top, "Ok")) {
    Tap(ok);
  } else if (!Busy() && !Holding()) {
    top->OnBackButtonPressed();
  }
}

void AutoplaySession::PilotToolMenu(MenuToolSelection* menu) {
  if (menu == nullptr || !menu->ToolDataContainer() || Busy() || Holding()) return;
  const auto& categories = menu->ToolDataContainer()->toolCategoryDataList;
  const int open = menu->selectedCategoryIndex;
  if (open < 0 || static_cast<size_t>(open) >= categories.size()) return;
  const auto& listed = categories[static_cast<size_t>(open)].toolList;
  const auto rowOf = [menu](const ToolData* tool) -> jw::Button* {
    for (const auto& h : menu->toolUIList) {
      if (const ToolUIItem* row = h.Get(); row != nullptr && row->ToolData() == tool) return row->SelectButton.Get();
    }
    return nullptr;
  };
  const auto shown = [](const jw::Handle<jw::Button>& b) {
    return b.Get() != nullptr && b->GetSceneObject()->ActiveInHierarchy() ? b.Get() : nullptr;
  };

  // A category with nothing owned gets its cheapest tool (the first run's gun and nozzle);
  // otherwise the guns may have a better one in reach.
  const ToolData* want = nullptr;
  const ToolData* dearestOwned = nullptr;
  bool anyOwned = false;
  for (const ToolData& tool : listed) {
    if (Owned(tool)) {
      anyOwned = true;
      if (dearestOwned == nullptr || tool.price > dearestOwned->price) dearestOwned = &tool;
    } else if (want == nullptr || tool.price < want->price) {
      want = &tool;
    }
  }
  if (anyOwned) want = nullptr;
  if (want == nullptr) {
    if (const Purchase next = NextPurchase(menu); next.tool != nullptr) {
      if (open == next.category) {
        want = next.tool;
      } else if (static_cast<size_t>(next.category) < menu->categoryButtonList.size() &&
                 menu->categoryButtonList[static_cast<size_t>(next.category)].Get() != nullptr) {
        // The category buttons answer once the level tutorial is done.
        jw::Button* tab = menu->categoryButtonList[static_cast<size_t>(next.category)]->CategoryButton.Get();
        if (tab != nullptr && tab->IsInteractable()) {
          Tap(tab);
          return;
        }
      }
    }
  }
  if (want != nullptr && want->price <= SaveData::Coins()) {
    if (menu->selectedToolData != want) {
      if (Tap(rowOf(want))) return;
    } else if (Tap(shown(menu->buyButton))) {
      return;
    }
  }
  // An unowned tool on show with nothing to buy: back to the best one owned (which equips it).
  if (want == nullptr && shown(menu->buyButton) != nullptr && dearestOwned != nullptr) {
    if (Tap(rowOf(dearestOwned))) return;
  }
  if (Tap(shown(menu->nextButton))) return;
  Tap(shown(menu->playButton));
}

void AutoplaySession::PrintProgress(bool final) {
  const LevelItem* it = item.Get();
  if (settings.out == nullptr || it == nullptr) return;
  const float share = it->GetTotalCleanedPercentile();
  int partsDone = 0;
  for (const auto& part : it->levelItemParts) partsDone += part.Get() != nullptr && part->Cleaned() ? 1 : 0;
  const int parts = static_cast<int>(it->levelItemParts.size());
  // A terminal redraws one line about ten times a second; a log gets a line per tenth done.
  const int step = settings.redrawBar ? static_cast<int>((engine.Clock().frameCount - startFrame) / 6)
                                      : static_cast<int>(std::floor(std::clamp(share, 0.0f, 1.0f) * 10.0f));
  if (!final && step == lastPrintedStep) return;
  lastPrintedStep = step;
  const std::string line = AutoplayReport::ProgressLine(level, LevelName(level), share, partsDone, parts);
  if (settings.redrawBar) {
    std::fprintf(settings.out, "\r%s%s", line.c_str(), final ? "\n" : "");
  } else {
    std::fprintf(settings.out, "%s\n", line.c_str());
  }
  std::fflush(settings.out);
}

void AutoplaySession::FinishLevel(bool ended) {
  PrintProgress(true);
  AutoplayLevelResult r;
  r.level = level;
  r.name = LevelName(level);
  r.ended = ended;
  r.gameSeconds = engine.Clock().time - startTime;
  r.frames = engine.Clock().frameCount - startFrame;
  r.pixelsCleaned = std::max(0LL, startDirty - DirtyPixels());
  r.coinsAfter = SaveData::Coins();
  if (const LevelItem* it = item.Get(); it != nullptr && it->Record()) {
    r.recordBytes = it->Record()->Bytes();
    r.recordSteps = it->Record()->Steps();
    if (settings.out != nullptr) {
      std::fprintf(settings.out, "Autoplay: level %d's clean record: %zu steps in %zu bytes\n", level + 1, r.recordSteps, r.recordBytes);
    }
  }
  results.push_back(r);
  tracking = false;
  item = nullptr;
  ++level;
  menuSince = engine.Clock().time;
  endSince = menuSince;
  pictureSaved = false;
  replayWatched = false;
  if (!ended) {
    Finish();  // the run has failed; the levels after it are not played
    return;
  }
  if (settings.mainScene) {
    coinsPending = true;  // paid when the end screen's button is tapped
    return;
  }
  if (level >= settings.firstLevel + settings.levelCount) {
    Finish();
    return;
  }
  LoadLevel(level);
}

void AutoplaySession::Finish() {
  done = true;
  if (settings.out != nullptr) {
    std::fprintf(settings.out, "%s", AutoplayReport::Table(results).c_str());
    std::fflush(settings.out);
  }
}

int AutoplaySession::ExitCode(bool stoppedEarly) const {
  if (done || !stoppedEarly) return done ? ExitCode() : 1;
  return std::all_of(results.begin(), results.end(), [](const AutoplayLevelResult& r) { return r.ended; }) ? 0 : 1;
}

int AutoplaySession::ExitCode() const {
  const bool all = results.size() == static_cast<size_t>(std::max(0, settings.levelCount)) &&
                   std::all_of(results.begin(), results.end(), [](const AutoplayLevelResult& r) { return r.ended; });
  return all ? 0 : 1;
}
