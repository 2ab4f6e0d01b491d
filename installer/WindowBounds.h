#pragma once
// The main window's size and place from the switches, the skin's Interface
// settings and the reference area: a plain rule, so it can be checked on its own.
#include <windows.h>

#include <string>

namespace installer {

struct TWindowBoundsInput {
  // The texts of "/w:", "/h:", "/l:" and "/t:", empty when absent.
  std::wstring w, h, l, t;
  int demoStage = 0;
  // Interface Width, Height, Left and Top.
  int interfaceWidth = -1, interfaceHeight = -1, interfaceLeft = -1, interfaceTop = -1;
  RECT area{};  // the reference area (monitor or virtual screen)
};

struct TWindowBounds {
  int left = 0, top = 0, width = 0, height = 0;
  bool fullScreen = false;  // the window covers the whole area
};

constexpr int MinWindowWidth = 640;
constexpr int MinWindowHeight = 480;

TWindowBounds ComputeWindowBounds(const TWindowBoundsInput& in);

}  // namespace installer
