#include "installer/WindowBounds.h"

#include <algorithm>

#include "base/Str.h"

namespace installer {

namespace {

// Centring is not offset by the area's origin: the switches and settings
// give positions from the origin of the screen, and so does centring.
void Centre(TWindowBounds& b, int areaW, int areaH) {
  b.left = (areaW - b.width) / 2;
  b.top = (areaH - b.height) / 2;
}

// The given size, limited by the area outside demo mode (a demo preview keeps
// the skin's size even when it overflows the screen), and never below the
// minimum that every skin layout fits: a smaller window cannot be used.
void SizeFrom(TWindowBounds& b, int w, int h, int demoStage, int areaW, int areaH) {
  if (demoStage == 0) {
    w = std::min(w, areaW);
    h = std::min(h, areaH);
  }
  b.width = std::max(w, MinWindowWidth);
  b.height = std::max(h, MinWindowHeight);
}

}  // namespace

TWindowBounds ComputeWindowBounds(const TWindowBoundsInput& in) {
  const int areaW = in.area.right - in.area.left;
  const int areaH = in.area.bottom - in.area.top;
  TWindowBounds b;
  if (!in.w.empty() && !in.h.empty()) {
    SizeFrom(b, base::StrToIntDef(in.w, MinWindowWidth), base::StrToIntDef(in.h, MinWindowHeight),
             in.demoStage, areaW, areaH);
    if (!in.l.empty() && !in.t.empty()) {
      b.left = std::min(base::StrToIntDef(in.l, 0), areaW - b.width);
      b.top = std::min(base::StrToIntDef(in.t, 0), areaH - b.height);
    } else {
      Centre(b, areaW, areaH);
    }
  } else if (in.interfaceWidth < 1 || in.interfaceHeight < 1) {
    b.left = in.area.left;
    b.top = in.area.top;
    b.width = areaW;
    b.height = areaH;
    b.fullScreen = true;
  } else {
    SizeFrom(b, in.interfaceWidth, in.interfaceHeight, in.demoStage, areaW, areaH);
    if (in.interfaceLeft >= 1 && in.interfaceTop >= 1) {
      b.left = std::min(in.interfaceLeft, areaW - b.width);
      b.top = std::min(in.interfaceTop, areaH - b.height);
    } else {
      Centre(b, areaW, areaH);
    }
  }
  return b;
}

}  // namespace installer
