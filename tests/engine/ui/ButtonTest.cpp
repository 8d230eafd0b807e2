/*
 * Checks a button from the pointer to its listeners. Pointer events are queued on a feed and
 * delivered when the feed runs a frame; the tests then look at the click count, the pressed state
 * and the tint of the button's image. Clicks must stop while the button or a group above it is not
 * interactable, or once the button has been hidden.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

// Builds one canvas with a 200 by 100 button at (500, 500) and a listener that counts clicks. The
// feed is built from the engine, which a base class holds, so the engine exists before this member
// is initialised.
class ButtonTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    canvas = test::MakeCanvas();
    SceneObject* o = test::MakeElement("button", canvas->GetTransform(), {500, 500}, {200, 100});
    image = o->AddComponent<Image>();
    button = o->AddComponent<Button>();
    button->AddListener([this] { ++clicks; });
  }
  // Queues press and release for the same frame, so a tap shorter than a frame must still count as
  // a click.
  void Tap(Vector2 p = {500, 500}) {
    feed.Press(0, p).Release(0, p);
    feed.Frame();
  }
  Canvas* canvas = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  test::PointerFeed feed{engine};
};

TEST_F(ButtonTest, TapClicksOnce) {
  Tap();
  EXPECT_EQ(clicks, 1);
  // This point is outside the button, so the count stays at 1.
  Tap({900, 900});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableOrBelowClosedGroupDoesNotClick) {
  button->SetInteractable(false);
  Tap();
  // Calling Click directly is held to the same rule as a tap: a button that is not interactable
  // does not tell its listeners.
  button->Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(image->Tint(), button->disabledColor);
  button->SetInteractable(true);
  // The group sits on the canvas, an ancestor, so it closes the button while the button's own flag
  // is true.
  auto* group = canvas->GetSceneObject()->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  Tap();
  EXPECT_EQ(clicks, 0);
  group->SetInteractable(true);
  Tap();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TargetImageCanBeSwappedAndItsSpriteChanged) {
  EXPECT_EQ(button->TargetGraphic(), image);
  SceneObject* other = test::MakeElement("look", button->GetTransform(), {0, 0}, {10, 10});
  auto* otherImage = other->AddComponent<Image>();
  button->SetTargetGraphic(otherImage);
  // GetImage must follow the new target, so the sprite lands on the swapped-in image and not on
  // the one beside the button.
  button->GetImage()->SetSprite(Sprite::Named("selected"));
  EXPECT_EQ(otherImage->GetSprite()->name, "selected");
}

TEST_F(ButtonTest, HeldButtonIsTintedUntilReleased) {
  // Press and release go in separate frames here, so that the held state can be seen in between.
  feed.Press(0, {500, 500});
  feed.Frame();
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->Tint(), button->pressedColor);
  feed.Release(0, {500, 500});
  feed.Frame();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(image->Tint(), button->normalColor);
}

TEST_F(ButtonTest, ListenerMayHideTheButton) {
  // Hides the button from inside its own click, while listeners are being called. That click still
  // counts once, and the next tap finds nothing to hit.
  button->AddListener([this] { button->GetSceneObject()->SetActive(false); });
  Tap();
  EXPECT_EQ(clicks, 1);
  Tap();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace jw
