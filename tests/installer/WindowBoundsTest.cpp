// The main window's size and place as a plain rule on a 1280 x 1024 area.
#include <gtest/gtest.h>

#include "installer/WindowBounds.h"

using namespace installer;

namespace {

TEST(WindowBounds, SwitchesSkinSettingsAndTheArea) {
  struct Case {
    const char* name;
    TWindowBoundsInput in;
    TWindowBounds want;
  } cases[] = {
      {"switch size below the minimum", {L"300", L"200", L"", L"", 0}, {320, 272, 640, 480, false}},
      {"negative switch size", {L"-50", L"-50", L"", L"", 0}, {320, 272, 640, 480, false}},
      {"negative size placed", {L"-50", L"-50", L"10", L"20", 0}, {10, 20, 640, 480, false}},
      {"demo stage keeps the minimum", {L"300", L"200", L"", L"", 3}, {320, 272, 640, 480, false}},
      {"left and top limited by the area",
       {L"1024", L"768", L"5000", L"5000", 0},
       {256, 256, 1024, 768, false}},
      {"size limited by the area", {L"2000", L"1500", L"", L"", 0}, {0, 0, 1280, 1024, false}},
      {"demo size not limited", {L"2000", L"1500", L"", L"", 1}, {-360, -238, 2000, 1500, false}},
      {"not a number", {L"abc", L"xyz", L"", L""}, {320, 272, 640, 480, false}},
      {"left without top centres", {L"800", L"600", L"10", L""}, {240, 212, 800, 600, false}},
      {"width without height: the skin decides",
       {L"800", L"", L"", L"", 0, 1024, 768},
       {128, 128, 1024, 768, false}},
      {"skin width -1 covers the area", {L"", L"", L"", L"", 0, -1, 600}, {0, 0, 1280, 1024, true}},
      {"skin 800 x 600 without left and top is centred",
       {L"", L"", L"", L"", 0, 800, 600, -1, -1},
       {240, 212, 800, 600, false}},
      {"skin left and top", {L"", L"", L"", L"", 0, 800, 600, 100, 50}, {100, 50, 800, 600, false}},
      {"skin left and top limited", {L"", L"", L"", L"", 0, 800, 600, 900, 900}, {480, 424, 800, 600, false}},
      {"skin size below the minimum", {L"", L"", L"", L"", 0, 320, 240}, {320, 272, 640, 480, false}},
      {"skin size below the minimum in demo", {L"", L"", L"", L"", 2, 320, 240}, {320, 272, 640, 480, false}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.in.area = RECT{0, 0, 1280, 1024};
    TWindowBounds b = ComputeWindowBounds(c.in);
    EXPECT_EQ(b.left, c.want.left);
    EXPECT_EQ(b.top, c.want.top);
    EXPECT_EQ(b.width, c.want.width);
    EXPECT_EQ(b.height, c.want.height);
    EXPECT_EQ(b.fullScreen, c.want.fullScreen);
  }
}

TEST(WindowBounds, PositionsAreNotOffsetByTheAreaOrigin) {
  TWindowBoundsInput in{L"800", L"600"};
  in.area = RECT{1280, 0, 2560, 1024};
  TWindowBounds b = ComputeWindowBounds(in);
  // The area is 1280 wide and starts at 1280, yet the left edge is (1280 - 800) / 2 = 240 and not
  // 1520.
  EXPECT_EQ(b.left, 240);
  EXPECT_EQ(b.top, 212);
  // The full area keeps its own origin.
  TWindowBoundsInput full;
  full.area = RECT{1280, 0, 2560, 1024};
  b = ComputeWindowBounds(full);
  EXPECT_EQ(b.left, 1280);
  EXPECT_EQ(b.width, 1280);
  EXPECT_TRUE(b.fullScreen);
}

}  // namespace
