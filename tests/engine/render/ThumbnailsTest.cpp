/*
 * Covers the request side of Thumbnails: a request returns a sprite with a clear texture straight
 * away and queues the model, and TakeRequests empties that queue. Nothing here draws the models.
 */
#include "engine/render/Thumbnails.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace jw {
namespace {

class ThumbnailsTest : public test::EngineFixture {};

TEST_F(ThumbnailsTest, RequestGivesATransparentSpriteAndQueuesTheModel) {
  int built = 0;
  const Template model("Box", [&](Transform* parent) {
    ++built;
    return CreateObject("Box", parent);
  });
  const auto sprite = Thumbnails::Get().RequestThumbnail(model, 128);
  ASSERT_TRUE(sprite);
  ASSERT_TRUE(sprite->texture);
  EXPECT_EQ(sprite->texture->Width(), 128);
  EXPECT_EQ(sprite->texture->Height(), 128);
  EXPECT_EQ(sprite->texture->GetPixel(64, 64), Color::Clear());
  EXPECT_EQ(built, 0);  // the renderer builds it, not the request
  EXPECT_EQ(Thumbnails::Get().PendingCount(), 1u);
  const auto taken = Thumbnails::Get().TakeRequests();
  ASSERT_EQ(taken.size(), 1u);
  // The queued request and the sprite share one texture, so what is drawn into it later shows in
  // the sprite already handed out.
  EXPECT_EQ(taken[0].texture, sprite->texture);
  EXPECT_EQ(Thumbnails::Get().PendingCount(), 0u);
}

TEST_F(ThumbnailsTest, InvalidTemplateAndOddSizes) {
  EXPECT_EQ(Thumbnails::Get().RequestThumbnail(Template{}), nullptr);
  const Template model("Empty", [](Transform* parent) { return CreateObject("Empty", parent); });
  // Sizes are clamped to 16 through 1024: 0 becomes 16 and 100000 becomes 1024.
  EXPECT_EQ(Thumbnails::Get().RequestThumbnail(model, 0)->texture->Width(), 16);
  EXPECT_EQ(Thumbnails::Get().RequestThumbnail(model, 100000)->texture->Width(), 1024);
}

}  // namespace
}  // namespace jw
