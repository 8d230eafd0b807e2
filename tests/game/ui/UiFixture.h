// Game interface tests: a fresh engine, services and preference store (ServicesFixture), a
// canvas, an analytics recorder, an advert network whose banner is ready at once, and helpers
// that build menus, a top bar and a message box the way the scene does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/model/save/SaveData.h"
#include "game/model/services/KTAdvertManager.h"
#include "game/model/services/KTCloudManager.h"
#include "game/ui/KTMsgBox.h"
#include "game/ui/MenuBase.h"
#include "game/ui/MenuManager.h"
#include "game/ui/TopBar.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/game/model/services/ServicesFixture.h"

namespace jw::test {

// Keeps a copy of every event in arrival order, so a test can check both what was sent and in what
// sequence.
class RecordingAnalytics : public jetwash::IAnalyticsBackend {
 public:
  void Record(const jetwash::AnalyticsEvent& e) override { events.push_back(e); }
  // Picks the page views out of the recorded events, keeping their order. A page view without a
  // page name still yields an entry, "?", so the number of entries equals the number of page view
  // events.
  std::vector<std::string> PageViews() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.name != KTCloudAnalytics::kPageViewEvent) continue;
      const auto* v = e.Find("page_name");
      // The parameter has to hold a string; std::get throws if it holds another type.
      out.push_back(v != nullptr ? std::get<std::string>(*v) : std::string("?"));
    }
    return out;
  }
  std::vector<jetwash::AnalyticsEvent> events;
};

// Answers yes inside RequestAdvert itself, so an advert counts as loaded before the request
// returns and no test has to wait for it.
class ReadyNetwork : public IAdvertNetwork {
 public:
  void Start(const std::vector<std::shared_ptr<KTMediationUnit>>&) override {}
  void RequestAdvert(KTAdFormat, std::function<void(bool)> answer) override { answer(true); }
  void Consume(KTAdFormat) override {}
  KTPaidAdImpressionData Impression(KTAdFormat) const override { return {}; }
  void Stop() override {}
};

// A menu that records its calls.
class TestMenu : public MenuBase {
 public:
  // The entry is written before the base class runs, so anything the base call triggers on other
  // menus is logged after it. Hide and OnBackButtonPressed follow the same pattern.
  void Show() override {
    log->push_back(GetSceneObject()->Name() + ".Show");
    MenuBase::Show();
  }
  void Hide() override {
    log->push_back(GetSceneObject()->Name() + ".Hide");
    MenuBase::Hide();
  }
  void OnUpdate() override { ++updates; }
  void OnBackButtonPressed() override {
    log->push_back(GetSceneObject()->Name() + ".Back");
    MenuBase::OnBackButtonPressed();
  }
  int initCount = 0;
  int updates = 0;
  // Not owned, and dereferenced without a check by Show, Hide and OnBackButtonPressed. MakeMenu
  // sets it; a TestMenu added by hand needs it set before any of those calls.
  std::vector<std::string>* log = nullptr;

 protected:
  void OnInitalize() override { ++initCount; }
};

class UiFixture : public ServicesFixture {
 protected:
  // The services come first because the analytics backend is installed into them. The fixture
  // keeps its own shared pointer to the recorder so that tests can read the events back.
  void SetUp() override {
    ServicesFixture::SetUp();
    analytics = std::make_shared<RecordingAnalytics>();
    KTCloudManager::Analytics().SetBackend(analytics);
    canvas = MakeCanvas(1920, 1080);
  }
  void TearDown() override {
    ServicesFixture::TearDown();
  }

  // A menu on its own object with a root object child, named `name`.
  TestMenu* MakeMenu(const std::string& name, TopBarOptions options = TopBarOptions::Everything) {
    // Needs the canvas from SetUp. The menu's own object stays active while its root child starts
    // inactive, so the component is live although its content is hidden.
    SceneObject* o = CreateObject(name, &canvas->GetTransform());
    auto* m = o->AddComponent<TestMenu>();
    // All menus of a test write to the one log in the fixture, which makes the order of calls
    // between different menus visible.
    m->log = &log;
    RectOf(o)->Stretch();
    SceneObject* root = CreateObject(name + "Root", &o->GetTransform());
    RectOf(root)->Stretch();
    root->SetActive(false);
    m->menuRootObject = root;
    m->topBarOptions = options;
    m->menuName = name;
    return m;
  }

  // The manager with a main menu (not started: call StepFrame to run its Start).
  MenuManager* MakeManager(TestMenu* main) {
    SceneObject* o = CreateObject("MenuManager");
    auto* mm = o->AddComponent<MenuManager>();
    mm->mainMenu = main;
    return mm;
  }

  // Builds the bar on an inactive object and activates it only once every field is filled, so that
  // activation finds a complete bar. The manager must not be null, as it receives the bar at the
  // end.
  TopBar* MakeTopBar(MenuManager* mm) {
    SceneObject* o = CreateObject("TopBar", &canvas->GetTransform());
    RectOf(o)->Stretch();
    o->SetActive(false);
    auto* bar = o->AddComponent<TopBar>();
    // The three buttons share one position and size, so a pointer press could not choose between
    // them; tests call Click on the one they mean.
    auto button = [&](const std::string& n) {
      SceneObject* b = MakeElement(n, o->GetTransform(), {100, 1000}, {80, 80});
      b->AddComponent<Image>();
      return b->AddComponent<Button>();
    };
    auto text = [&](const std::string& n, Transform& parent) {
      return MakeElement(n, parent, {0, 0}, {200, 50})->AddComponent<Text>();
    };
    // The panel is the object that carries the TopBar component itself, so hiding the panel also
    // deactivates the bar's own object, and SetUp has to work from that state to show it again.
    bar->panel = o;
    bar->settingsButton = button("Settings");
    bar->backButton = button("Back");
    bar->gemsButton = button("Gems");
    SceneObject* coins = MakeElement("Coins", o->GetTransform(), {1700, 1000}, {200, 80});
    SceneObject* gems = MakeElement("GemsHolder", o->GetTransform(), {1400, 1000}, {200, 80});
    bar->coinsHolder = coins;
    bar->gemsHolder = gems;
    bar->coinsAmountText = text("CoinsText", coins->GetTransform());
    bar->gemsAmountText = text("GemsText", gems->GetTransform());
    o->SetActive(true);
    mm->topBar = bar;
    return bar;
  }

  // Nests three levels: a holder with the component, a full canvas panel that doubles as the
  // background close button, and an 800 by 500 frame with the labels and the other buttons. As
  // with the top bar, the holder is inactive while the fields are filled.
  KTMsgBox* MakeMessageBox() {
    SceneObject* o = CreateObject("MsgBox", &canvas->GetTransform());
    o->SetActive(false);
    auto* box = o->AddComponent<KTMsgBox>();
    SceneObject* panel = MakeElement("Panel", o->GetTransform(), {960, 540}, {1920, 1080});
    panel->AddComponent<Image>();
    box->backgroundCloseButton = panel->AddComponent<Button>();
    SceneObject* frame = MakeElement("Frame", panel->GetTransform(), {960, 540}, {800, 500});
    frame->AddComponent<Image>();
    // The two parents differ on purpose: the panel covers everything the box shows, while the
    // frame holds only the window in the middle, without the background.
    box->panelParent = panel;
    box->scaleParent = frame;
    box->titleLabel = MakeElement("Title", frame->GetTransform(), {400, 450}, {700, 60})->AddComponent<Text>();
    box->mainTextLabel = MakeElement("Body", frame->GetTransform(), {400, 300}, {700, 200})->AddComponent<Text>();
    auto button = [&](const std::string& n, Vector2 at) {
      SceneObject* b = MakeElement(n, frame->GetTransform(), at, {150, 80});
      b->AddComponent<Image>();
      return b->AddComponent<Button>();
    };
    box->buttonYes = button("Yes", {200, 80});
    box->buttonNo = button("No", {600, 80});
    box->buttonOk = button("Ok", {400, 80});
    box->buttonClose = button("Close", {770, 470});
    // The panel is switched off before the holder is switched on, so the box begins active but
    // closed.
    panel->SetActive(false);
    o->SetActive(true);
    return box;
  }

  // The network is set before Create, and the pending actions are run by hand at the end, so that
  // queued work is done when this returns and the caller need not step a frame.
  void ShowBannerNow() {
    KTAdvertManager::SetNetwork(std::make_shared<ReadyNetwork>());
    KTAdvertManager::Create({});
    KTAdvertManager::Banner().Show();
    RuntimeUtility::RunPendingActions();
  }

  // Holds Escape down for exactly one stepped frame. The key is released and a new input frame
  // begun afterwards, so a second call starts with the key up and counts as a new press.
  void PressBack() {
    Input& in = engine.Service<Input>();
    in.BeginFrame();
    in.SetKey(Key::Escape, true);
    StepFrame();
    in.SetKey(Key::Escape, false);
    in.BeginFrame();
  }

  Canvas* canvas = nullptr;
  std::shared_ptr<RecordingAnalytics> analytics;
  std::vector<std::string> log;
  // The engine belongs to a base class, so it is already constructed when this member is
  // initialised from it.
  PointerFeed feed{engine};
};

}  // namespace jw::test
