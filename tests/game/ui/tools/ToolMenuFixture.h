// The tool menu laid out as a scene would lay it out: the menu stack, a top bar, the coin
// flight, the out-of-cash panel, the hands and the hose, with a row template, a category button
// template, six row slots and a hand. Clicks go through the buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/model/cleaning/Cleaning.h"
#include "game/model/tools/EquippedTools.h"
#include "game/ui/economy/MoneyControl.h"
#include "game/ui/economy/OutOfCash.h"
#include "game/model/services/AudioController.h"
#include "game/flow/tools/GunController.h"
#include "game/ui/tools/MenuToolSelection.h"
#include "tests/game/model/cleaning/CleaningTestScene.h"
#include "tests/game/ui/UiFixture.h"

namespace jw::test {

// Builds a tool menu for tests out of short specs and offers helpers to click it and read its
// state. MakeCatalogue turns the specs into a ToolDataContainer, and MakeMenuFor installs that in
// EquippedTools and wakes a menu with its references already set. SetUp has to run first, because
// the menu hangs under the canvas and registers with the manager. The catalogue is left to each
// test, so SetUp does not create the menu itself.
struct ToolSpec {
  std::string id;
  int price = 0;
  // Footprint for specs that give none, such as the nozzles in FirstRunSpecs, which come out as 4
  // x 4.
  int sizeX = 4, sizeY = 4;
};
struct CategorySpec {
  ToolCategories::Categories kind = ToolCategories::Categories::WashGun;
  bool locked = false;
  std::vector<ToolSpec> tools;
};

// Keeps the order of the specs, so a tool's index in its category is its index in the spec. Texts
// and model names derive from the id: "gunA" gives the title "gunA title", the description "gunA
// text" and the model "Model_gunA".
inline std::shared_ptr<ToolDataContainer> MakeCatalogue(const std::vector<CategorySpec>& categoryShapes) {
  auto c = std::make_shared<ToolDataContainer>();
  for (const CategorySpec& s : categoryShapes) {
    ToolCategoryData cat;
    cat.category = s.kind;
    cat.isLocked = s.locked;
    cat.toolName = ToolCategories::Name(s.kind);
    for (const ToolSpec& t : s.tools) {
      ToolData tool;
      tool.id = t.id;
      tool.title = t.id + " title";
      tool.description = t.id + " text";
      tool.category = s.kind;
      tool.price = t.price;
      tool.sizeX = t.sizeX;
      tool.sizeY = t.sizeY;
      // A sprite of its own for each tool, so a test can tell by pointer whose icon an image
      // shows.
      tool.icon = std::make_shared<Sprite>();
      tool.modelTemplate = cleaningtest::ModelTemplate("Model_" + t.id);
      cat.toolList.push_back(tool);
    }
    // push_back copies the category, so its tools must all be in it by now.
    c->toolCategoryDataList.push_back(cat);
  }
  return c;
}

// Guns 100 and 400, nozzles 50 and 250, a locked cleaner: a first run of 160 coins buys the
// first gun and the first nozzle.
inline std::vector<CategorySpec> FirstRunSpecs() {
  using K = ToolCategories::Categories;
  // After those two purchases 160 - 100 - 50 = 10 coins are left, so gunB and nozB are out of
  // reach. The guns differ in footprint, 3 x 5 against 9 x 7, so a change of gun shows in the
  // hose.
  return {{K::WashGun, false, {{"gunA", 100, 3, 5}, {"gunB", 400, 9, 7}}},
          {K::Nozzle, false, {{"nozA", 50}, {"nozB", 250}}},
          {K::Cleaner, true, {{"clean", 150}}}};
}

class ToolMenuFixture : public UiFixture {
 protected:
  // The order matters: the manager is made from the main menu, the top bar is attached to the
  // manager, and MakeMoney reads the coin holder from that top bar.
  void SetUp() override {
    UiFixture::SetUp();
    main = MakeMenu("Main");
    levels = MakeMenu("Levels");
    manager = MakeManager(main);
    manager->levelSelectionMenu = levels;
    MakeTopBar(manager);
    MakeMessageBox();
    MakeAudio();
    MakeMoney();
    MakeOutOfCash();
    MakeHands();
  }

  void MakeAudio() {
    SceneObject* audio = CreateObject("Audio");
    audio->AddComponent<AudioSource>();
    AudioController* a = audio->AddComponent<AudioController>();
    a->buttonClick = std::make_shared<const AudioClip>("click", 1, std::vector<float>(10, 0.5f));
    click = a->buttonClick;
    // The clip is compared with the one kept in click, so other one-shot sounds do not raise the
    // count.
    clickListener = AudioController::oneShotPlayed.Subscribe([this](const AudioClipRef& c) {
      if (c == click) ++clicks;
    });
  }
  void TearDown() override {
    // The event is static and outlives the fixture, while the listener captures this. Left
    // subscribed, it would run on a destroyed object when a later test plays a sound.
    AudioController::oneShotPlayed.Unsubscribe(clickListener);
    UiFixture::TearDown();
  }

  void MakeMoney() {
    SceneObject* node = CreateObject("MoneyControl", &canvas->GetTransform());
    RectOf(node)->Place({0.5f, 0.5f}, {100, 100});
    // Inactive while the fields are set, so MoneyControl wakes with its coin template and holder
    // in place.
    node->SetActive(false);
    money = node->AddComponent<MoneyControl>();
    money->moneyTemplate = TemplateOf<MoneyEntity>(Template("Coin", [](Transform* parent) {
      SceneObject* coin = CreateObject("Coin", parent);
      RectOf(coin)->Place({0.5f, 0.5f}, {60, 60});
      coin->AddComponent<Image>();
      coin->AddComponent<MoneyEntity>();
      return coin;
    }));
    money->coinHolder = manager->topBar->coinsHolder.Get();
    node->SetActive(true);
  }
  // Counts the pool's active objects, so a coin handed back to the pool drops out. The pool is not
  // created in this fixture, so MoneyControl must have it before this is called.
  int CoinsFlying() const { return static_cast<int>(money->moneyEntityPool->GetActiveObjects().size()); }

  void MakeOutOfCash() {
    SceneObject* o = CreateObject("OutOfCash", &canvas->GetTransform());
    o->SetActive(false);
    outOfCash = o->AddComponent<OutOfCash>();
    SceneObject* p = MakeElement("Panel", o->GetTransform(), {960, 540}, {800, 500});
    outOfCash->_panel = p;
    outOfCash->earnAmountText = MakeElement("Amount", p->GetTransform(), {400, 300}, {300, 80})->AddComponent<Text>();
    // The panel has its own switch: OutOfCash becomes active with its object, but the panel stays
    // hidden until something opens it.
    p->SetActive(false);
    o->SetActive(true);
  }

  void MakeHands() {
    SceneObject* hands = CreateObject("Hands");
    gunContainer = CreateObject("GunContainer", &hands->GetTransform());
    nozzleContainer = CreateObject("NozzleContainer", &hands->GetTransform());
    GunController* guns = hands->AddComponent<GunController>();
    guns->gunContainerTransform = gunContainer;
    guns->nozzleContainerTransform = nozzleContainer;
    hose = CreateObject("Hose")->AddComponent<Cleaning>();
  }
  static std::vector<std::string> Models(SceneObject* container) {
    std::vector<std::string> names;
    for (Transform* c : container->GetTransform().Children()) names.push_back(c->GetSceneObject()->Name());
    return names;
  }

  Button* MakeButton(const std::string& name, Transform& parent, Vector2 at) {
    SceneObject* b = MakeElement(name, parent, at, {200, 90});
    b->AddComponent<Image>();
    return b->AddComponent<Button>();
  }

  // The menu, wired while inactive and then woken, as the scene does.
  MenuToolSelection* MakeMenuFor(std::shared_ptr<ToolDataContainer> catalogue) {
    SceneObject* o = CreateObject("ToolMenu", &canvas->GetTransform());
    RectOf(o)->Stretch();
    o->SetActive(false);
    auto* m = o->AddComponent<MenuToolSelection>();
    SceneObject* root = CreateObject("ToolMenuRoot", &o->GetTransform());
    RectOf(root)->Stretch();
    // Waking the outer object starts the menu component without showing anything. The contents
    // stay hidden until this root is activated too.
    root->SetActive(false);
    m->menuRootObject = root;
    m->menuName = "ToolSelection";
    // Set before the menu is woken, so the tools are there from its first moment. The parameter is
    // empty after the move.
    jetwash::EquippedTools::SetCatalogue(std::move(catalogue));
    Transform& r = root->GetTransform();
    m->buyButton = MakeButton("Buy", r, {1500, 200});
    m->nextButton = MakeButton("Next", r, {1700, 200});
    // Next and Play share one spot, so a click there is unambiguous only while just one of them is
    // active.
    m->playButton = MakeButton("Play", r, {1700, 200});
    m->selectedToolDisplayImage = MakeElement("Display", r, {1400, 600}, {400, 400})->AddComponent<Image>();
    m->selectedToolNameText = MakeElement("Name", r, {1400, 350}, {400, 60})->AddComponent<Text>();
    m->selectedToolDescText = MakeElement("Desc", r, {1400, 300}, {400, 60})->AddComponent<Text>();
    SceneObject* price = MakeElement("Price", r, {1400, 250}, {200, 60});
    m->priceContainerGO = price;
    // Placed inside the price container, so hiding the container hides the text with it.
    m->selectedToolPriceText = MakeElement("PriceText", price->GetTransform(), {100, 30}, {200, 60})->AddComponent<Text>();
    for (int i = 0; i < 6; ++i) {
      // Slots are 170 apart and 150 wide, which leaves gaps of 20: slot 0 is at x = 200, slot 5 at
      // 1050.
      SceneObject* slot = MakeElement("Slot" + std::to_string(i), r, {200.0f + 170.0f * i, 500}, {150, 150});
      m->toolUIContainer.emplace_back(slot);
    }
    SceneObject* discarded = CreateObject("Discarded", &o->GetTransform());
    // A row parked under this inactive holder is not active in the hierarchy, whatever its own
    // flag says, and SlotOf returns -1 for it.
    discarded->SetActive(false);
    m->toolUIDiscardedContainer = discarded;
    SceneObject* categories = MakeElement("Categories", r, {960, 900}, {1200, 100});
    m->categoryButtonContainer = categories;
    SceneObject* hand = MakeElement("Hand", r, {1500, 150}, {80, 80});
    hand->SetActive(false);
    m->tutorialHand = RectOf(hand);
    m->toolUITemplate = TemplateOf<ToolUIItem>(Template("Row", [this](Transform* parent) {
      SceneObject* row = MakeElement("Row", *parent, {0, 0}, {150, 150});
      // The row is left inactive, so the item's fields are filled before it can wake. Activating
      // it is up to the code that takes the row.
      row->SetActive(false);
      auto* item = row->AddComponent<ToolUIItem>();
      row->AddComponent<Image>();
      item->SelectButton = row->AddComponent<Button>();
      item->IconImage = MakeElement("Icon", row->GetTransform(), {75, 75}, {120, 120})->AddComponent<Image>();
      // The rows share the fixture's two sprites, so a test can compare pointers to see whether a
      // row is drawn as selected.
      item->selectedButtonSprite = selectedSprite;
      item->deselectedButtonSprite = deselectedSprite;
      return row;
    }));
    m->categoryButtonTemplate = TemplateOf<ToolCategoryItem>(Template("Category", [this](Transform* parent) {
      // The counter spreads the buttons 220 apart, at x = 100, 320, 540 and so on, so 200-wide
      // buttons do not overlap. It is not reset, so a second menu in the same test continues to
      // the right.
      const float x = 100.0f + 220.0f * static_cast<float>(categoryButtonsMade++);
      SceneObject* o = MakeElement("CategoryButton", *parent, {x, 50}, {200, 90});
      auto* item = o->AddComponent<ToolCategoryItem>();
      o->AddComponent<Image>();
      item->CategoryButton = o->AddComponent<Button>();
      item->lockedGO = MakeElement("Lock", o->GetTransform(), {10, 10}, {20, 20});
      item->selectedGO = MakeElement("Selected", o->GetTransform(), {100, 45}, {200, 90});
      item->buttonName = MakeElement("Label", o->GetTransform(), {100, 45}, {200, 90})->AddComponent<Text>();
      return o;
    }));
    manager->toolSelectionMenu = m;
    o->SetActive(true);
    // Row and SlotOf go through this pointer, so they need MakeMenuFor to have run.
    menu = m;
    return m;
  }

  // Each category button's screen centre, for real clicks.
  bool Visible(const Handle<Button>& b) const { return b && b->GetSceneObject()->ActiveInHierarchy(); }
  // A click through the pointer events at the element's centre (one frame).
  void ClickOn(Component* c) {
    StepFrame();  // layout is current
    // Measured once, before the press. An element that moves between press and release is still
    // clicked at its old place.
    const Vector2 at = RectOf(c->GetSceneObject())->WorldRect().Center();
    feed.Press(0, at).Frame();
    feed.Release(0, at).Frame();
  }
  // The index is not checked, so it must lie within toolUIList.
  ToolUIItem* Row(int i) const { return menu->toolUIList[static_cast<size_t>(i)].Get(); }
  // Finds the slot by comparing the row's parent with each slot's transform. It returns -1 when
  // the row sits in none of them.
  int SlotOf(int row) const {
    for (size_t s = 0; s < menu->toolUIContainer.size(); ++s) {
      if (Row(row)->GetTransform().Parent() == &menu->toolUIContainer[s]->GetTransform()) return static_cast<int>(s);
    }
    return -1;
  }

  TestMenu* main = nullptr;
  TestMenu* levels = nullptr;
  MenuManager* manager = nullptr;
  MoneyControl* money = nullptr;
  OutOfCash* outOfCash = nullptr;
  SceneObject* gunContainer = nullptr;
  SceneObject* nozzleContainer = nullptr;
  Cleaning* hose = nullptr;
  MenuToolSelection* menu = nullptr;
  std::shared_ptr<Sprite> selectedSprite = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> deselectedSprite = std::make_shared<Sprite>();
  AudioClipRef click;
  ListenerId clickListener = 0;
  // Counts from the start of the test, so a check on one click needs the value from before it.
  int clicks = 0;
  int categoryButtonsMade = 0;
};

}  // namespace jw::test
