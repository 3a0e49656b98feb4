// Where the logical screen sits in windows of any shape, and which window
// points fall in the bars.
#include "frontend/letterbox.h"

#include <gtest/gtest.h>

#include "frontend/screen_layout.h"

namespace horde::frontend {
namespace {

TEST(Letterbox, FitsAndMapsWindowsOfEveryShape) {
  struct Case {
    int w, h;
    float scale, left, top;
  } cases[] = {
      {1280, 720, 1, 0, 0},      // the logical size itself
      {2560, 1440, 2, 0, 0},     // twice as big
      {1920, 720, 1, 320, 0},    // wide: bars left and right
      {1280, 1000, 1, 0, 140},   // tall: bars above and below
      {640, 720, 0.5f, 0, 180},  // narrow and small
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Letterbox box = Letterbox::fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.scale(), c.scale);
    EXPECT_FLOAT_EQ(box.left(), c.left);
    EXPECT_FLOAT_EQ(box.top(), c.top);
    // The window centre is the screen centre; corners map to corners, y up.
    auto mid = box.toLogical(c.w / 2.0f, c.h / 2.0f);
    EXPECT_TRUE(mid.inside);
    EXPECT_FLOAT_EQ(mid.point.x, 640);
    EXPECT_FLOAT_EQ(mid.point.y, 360);
    auto topLeft = box.toLogical(c.left + 0.5f * c.scale, c.top + 0.5f * c.scale);
    EXPECT_TRUE(topLeft.inside);
    EXPECT_NEAR(topLeft.point.x, 0.5f, 1e-3);
    EXPECT_NEAR(topLeft.point.y, 719.5f, 1e-3);
    // Round trip.
    Vec2 back = box.toWindow(mid.point);
    EXPECT_FLOAT_EQ(back.x, c.w / 2.0f);
    EXPECT_FLOAT_EQ(back.y, c.h / 2.0f);
  }
}

TEST(Letterbox, BarsAreOutsideTheScreen) {
  Letterbox wide = Letterbox::fit(1920, 720);
  EXPECT_FALSE(wide.toLogical(10, 360).inside);    // left bar
  EXPECT_FALSE(wide.toLogical(1910, 360).inside);  // right bar
  EXPECT_TRUE(wide.toLogical(330, 360).inside);
  Letterbox tall = Letterbox::fit(1280, 1000);
  EXPECT_FALSE(tall.toLogical(640, 50).inside);   // top bar
  EXPECT_FALSE(tall.toLogical(640, 960).inside);  // bottom bar
  // A point in a bar still maps (a dragged slider follows it), just outside.
  EXPECT_LT(wide.toLogical(10, 360).point.x, 0);
}

TEST(ScreenLayout, AnchorsOffsetsAndTheCameraView) {
  Vec2 top = anchorPoint("top-right");
  EXPECT_EQ(top, (Vec2{1280, 720}));
  EXPECT_EQ(anchorPoint("bottom-left"), (Vec2{0, 0}));
  EXPECT_EQ(anchorPoint("nonsense"), (Vec2{640, 360}));
  // A camera at (10, 2) with half-height 5: 72 logical pixels per unit.
  WorldView view({10, 2}, 5);
  EXPECT_FLOAT_EQ(view.pixelsPerUnit(), 72);
  EXPECT_EQ(view.toLogical({10, 2}), (Vec2{640, 360}));
  EXPECT_EQ(view.toLogical({11, 1}), (Vec2{712, 288}));
  EXPECT_EQ(view.toWorld({712, 288}), (Vec2{11, 1}));
}

}  // namespace
}  // namespace horde::frontend
