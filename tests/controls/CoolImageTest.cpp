// The picture control: where the picture goes (with halves to even), when it
// counts as opaque, and how it draws bitmaps, PNG and JPEG pictures in a real
// window; clicks with their sound.
#include <windows.h>
#include <gtest/gtest.h>

#include <mmsystem.h>

#include "PicturesTestUtil.h"
#include "controls/CoolImage.h"

using namespace controls;

using namespace ui;
using picstest::Near;

namespace {

TEST(CoolImageGeometry, ScaleToClientKeepsTheAspectWithHalvesToEven) {
  struct TCase {
    int w, h, cw, ch;
    bool proportional;
    SIZE want;
  };
  // The scaled side is worked out from the fitted one: 4 x 3 at width 6 is 6 * 3 / 4 = 4.5 high,
  // which goes to the even 4, while 7.5 goes to the even 8. Rounding halves up would give 5 in the
  // first case. For 1 x 2 in 3 x 10, full height would need a width of 5, so the width of 3
  // decides and the height becomes 6.
  const TCase cases[] = {
      {800, 600, 400, 400, true, {400, 300}},
      {4, 3, 6, 100, true, {6, 4}},     // 4.5 -> 4
      {4, 3, 10, 100, true, {10, 8}},   // 7.5 -> 8
      {3, 4, 100, 6, true, {4, 6}},     // 4.5 -> 4
      {3, 4, 100, 10, true, {8, 10}},   // 7.5 -> 8
      {1, 2, 3, 10, true, {3, 6}},      // too wide at full height: fitted to the width
      {4, 1, 100, 10, true, {40, 10}},  // too high at full width: fitted to the height
      {5, 5, 30, 20, true, {20, 20}},
      {100, 50, 300, 300, false, {300, 300}},  // not proportional: the client's size
      {0, 50, 300, 200, true, {300, 200}},     // an empty picture too
  };
  for (const TCase& c : cases) {
    SIZE got = ScaleToClient(c.w, c.h, c.cw, c.ch, c.proportional);
    EXPECT_EQ(got.cx, c.want.cx) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
    EXPECT_EQ(got.cy, c.want.cy) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
  }
}

TEST(CoolImageGeometry, DestRectBySizingRule) {
  struct TCase {
    const char* what;
    int w, h, cw, ch;
    TStretchType stretch;
    bool proportional, center;
    RECT want;
  };
  // Reducing starts as soon as one side is too large, but enlarging needs both sides to be
  // smaller: 100 x 500 in 400 x 400 is reduced to 80 x 400, yet keeps its size under stEnlarge.
  // Centring halves the difference and truncates toward zero: (15 - 10) / 2 gives 2, and (5 - 16)
  // / 2 gives -5, where rounding down would give -6.
  const TCase cases[] = {
      {"reduce, proportional", 800, 600, 400, 400, stReduce, true, false, {0, 0, 400, 300}},
      {"reduce, proportional, centred", 800, 600, 400, 400, stReduce, true, true, {0, 50, 400, 350}},
      {"enlarge a larger picture: real size", 800, 600, 400, 400, stEnlarge, true, false, {0, 0, 800, 600}},
      {"enlarge, centred: cut evenly", 800, 600, 400, 400, stEnlarge, true, true, {-200, -100, 600, 500}},
      {"enlarge a smaller one", 100, 50, 400, 400, stEnlarge, true, false, {0, 0, 400, 200}},
      {"enlarge when only narrower", 100, 500, 400, 400, stEnlarge, true, false, {0, 0, 100, 500}},
      {"reduce a smaller one: real size", 100, 50, 400, 400, stReduce, true, true, {150, 175, 250, 225}},
      {"reduce when only higher", 100, 500, 400, 400, stReduce, true, false, {0, 0, 80, 400}},
      {"always, distorted", 100, 50, 400, 300, stAlwas, false, false, {0, 0, 400, 300}},
      {"real size", 100, 50, 400, 300, stRealSize, true, true, {150, 125, 250, 175}},
      {"odd difference truncated", 10, 10, 15, 15, stRealSize, false, true, {2, 2, 12, 12}},
      {"larger, centred, odd: toward zero", 16, 16, 5, 5, stRealSize, false, true, {-5, -5, 11, 11}},
  };
  for (const TCase& c : cases) {
    RECT got = CoolImageDestRect(c.w, c.h, c.cw, c.ch, c.stretch, c.proportional, c.center);
    EXPECT_TRUE(EqualRect(&got, &c.want))
        << c.what << ": " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  }
}

TEST(CoolImageSize, AutoSizeFollowsThePictureAlongTheFreeSides) {
  TBitmap bmp(50, 30);
  TCoolImage image;
  // The size a new control has before any picture is assigned.
  EXPECT_EQ(image.Width(), 105);
  EXPECT_EQ(image.Height(), 105);
  EXPECT_EQ(image.Stretch(), stRealSize);
  EXPECT_FALSE(image.AutoSize());
  image.Picture().AssignBitmap(bmp);
  EXPECT_EQ(image.Width(), 105);  // no auto-size yet
  // Switching auto-size on fits the control at once to the picture it already holds.
  image.SetAutoSize(true);
  EXPECT_EQ(image.Width(), 50);
  EXPECT_EQ(image.Height(), 30);

  struct TCase {
    TAlign align;
    int w, h;
  };
  // An aligned control has sides that its parent sets. At the top or bottom only the height
  // follows the picture, at the left or right only the width, and with alClient neither does.
  const TCase cases[] = {{alNone, 50, 30}, {alTop, 7, 30},   {alBottom, 7, 30},
                         {alLeft, 50, 9},  {alRight, 50, 9}, {alClient, 7, 9}};
  for (const TCase& c : cases) {
    TCoolImage sized;
    sized.Picture().AssignBitmap(bmp);
    sized.SetAlign(c.align);
    // CanAutoSize changes these in place. 7 and 9 match neither side of the picture, so a side
    // that was left alone can be told from one that was set.
    int w = 7, h = 9;
    // The answer is true even for alClient, where both sides stay as they were: it depends on
    // there being a picture, not on a change of size.
    EXPECT_TRUE(sized.CanAutoSize(w, h));
    EXPECT_EQ(w, c.w) << c.align;
    EXPECT_EQ(h, c.h) << c.align;
  }
  TCoolImage empty;
  int w = 7, h = 9;
  // Without a picture there is no size to follow.
  EXPECT_FALSE(empty.CanAutoSize(w, h));
}

TEST(CoolImageLoad, BitmapFilesOnlyAndNothingLostOnAMissingOne) {
  TCoolImage image;
  // A good picture comes first, so that each failed load below has something to lose. Its width of
  // 180 is the sign that it is still there.
  image.LoadImgFromFile(picstest::SkinFile("top_logo.bmp"));
  EXPECT_EQ(image.Picture().Width(), 180);
  EXPECT_EQ(image.Picture().Format(), TImageFormat::Bmp);
  image.LoadImgFromFile(picstest::SkinFile("missing.bmp"));
  EXPECT_EQ(image.Picture().Width(), 180);
  image.LoadImgFromFile(picstest::SkinFile("wallpaper.jpg"));  // not a bitmap: unchanged
  EXPECT_EQ(image.Picture().Width(), 180);
  image.LoadImgFromRes(GetModuleHandleW(nullptr), L"NO_SUCH_BITMAP");
  EXPECT_EQ(image.Picture().Width(), 180);
}

class CoolImageTest : public ::testing::Test {
 protected:
  // The blue background matters to the pixel tests: it shows through wherever a picture is
  // transparent or doesn't reach.
  CoolImageTest() : form(300, 200, clBlue) {}
  picstest::TTestForm form;
};

TEST_F(CoolImageTest, OpaqueOnlyWhenAnUntransparentPictureCoversTheControl) {
  // One picture larger than the 100 x 100 control and one smaller, to test covering with and
  // without room to spare.
  TBitmap big(200, 200), small(20, 20);
  TCoolImage image;
  image.SetBounds(0, 0, 100, 100);
  EXPECT_FALSE(image.Opaque());  // no picture
  image.Picture().AssignBitmap(big);
  EXPECT_TRUE(image.Opaque());
  image.SetTransparent(true);
  EXPECT_FALSE(image.Opaque());
  EXPECT_TRUE(image.Picture().Bitmap().Transparent());  // the picture's own flag follows
  image.SetTransparent(false);
  // Centred, the picture runs from -50 to 150 on both axes, past the control's 0 to 100.
  image.SetCenter(true);  // 200 x 200 centred still covers 100 x 100
  EXPECT_TRUE(image.Opaque());
  // The 20 x 20 picture, still centred, fills only 40 to 60. Stretching it to the control's size
  // makes the control opaque again.
  image.Picture().AssignBitmap(small);
  EXPECT_FALSE(image.Opaque());  // leaves the control's edges bare
  image.SetStretch(stAlwas);
  EXPECT_TRUE(image.Opaque());
  ASSERT_TRUE(image.Picture().LoadFromFile(
      picstest::WinPath(L"Z:" + base::Utf8ToWide(ZELVAR_TEST_SOURCE_DIR) + L"/../ui/data/rgba.png")));
  EXPECT_FALSE(image.Opaque());  // a PNG with alpha shows what lies under it
  image.Picture().Clear();
  EXPECT_FALSE(image.Opaque());
}

TEST_F(CoolImageTest, BitmapsDrawTransparentOnlyWhenAsked) {
  TBitmap alpha(40, 40, pf32bit);  // red at half alpha, premultiplied
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The bytes of a 32-bit pixel stand in the order blue, green, red, alpha. Red is 128 and not
      // 255 because it has already been multiplied by the half alpha.
      uint8_t* p = alpha.ScanLine(y) + x * 4;
      p[0] = 0, p[1] = 0, p[2] = 128, p[3] = 128;
    }
  TBitmap keyed;
  picstest::MakeStrip(keyed, 40, 40, {RGB(0, 255, 0)});
  picstest::FillRect(keyed, RECT{0, 20, 40, 40}, picstest::KeyColour);  // lower half in the key colour

  TCoolImage blended, copied, keyOut, keyIn;
  TCoolImage* images[] = {&blended, &copied, &keyOut, &keyIn};
  // The four images are the pairs of picture and flag: the first two show the alpha bitmap, the
  // last two the keyed one, and the first of each pair is transparent. They stand 60 apart, at x =
  // 10, 70, 130 and 190.
  for (int i = 0; i < 4; ++i) {
    images[i]->SetBounds(10 + i * 60, 10, 40, 40);
    images[i]->Picture().AssignBitmap(i < 2 ? alpha : keyed);
    images[i]->SetTransparent(i % 2 == 0);
    images[i]->SetParent(&form);
  }
  TCoolImage stretched;  // a small picture stretched over the whole control
  stretched.SetBounds(10, 80, 120, 60);
  stretched.SetStretch(stAlwas);
  stretched.Picture().AssignBitmap(keyed);
  stretched.SetParent(&form);
  form.ShowNow();
  const TBitmap& shot = form.Shot();
  picstest::KeepShot(shot, L"cool_image_transparency.jpg");
  // The premultiplied red of 128 is added to what the remaining alpha of 127 lets through of the
  // blue form, which is 127.
  EXPECT_TRUE(Near(shot.PixelRGB(30, 30), RGB(128, 0, 127)));  // half red over the blue form
  EXPECT_TRUE(Near(shot.PixelRGB(90, 30), RGB(128, 0, 0)));    // copied as it is
  EXPECT_TRUE(Near(shot.PixelRGB(150, 15), RGB(0, 255, 0)));
  // At y = 40 the sample lies 30 rows into the picture, in the lower half that holds the key
  // colour. The next check reads the same row of the image that isn't transparent, where the key
  // colour stays visible.
  EXPECT_TRUE(Near(shot.PixelRGB(150, 40), RGB(0, 0, 255)));  // the key colour left out
  EXPECT_TRUE(Near(shot.PixelRGB(210, 40), picstest::KeyColour));
  // Unstretched, the picture would end at x = 50. At y = 90 the sample is in the green upper half,
  // which the stretching has made 30 rows high.
  EXPECT_TRUE(Near(shot.PixelRGB(125, 90), RGB(0, 255, 0)));  // stretched to the control's right edge
}

TEST_F(CoolImageTest, PngAndJpegPicturesAreStretchedIntoPlace) {
  TCoolImage jpeg, png;
  jpeg.SetBounds(10, 10, 120, 90);
  jpeg.SetStretch(stAlwas);
  ASSERT_TRUE(jpeg.Picture().LoadFromFile(picstest::SkinFile("wallpaper.jpg")));
  EXPECT_EQ(jpeg.Picture().Format(), TImageFormat::Jpeg);
  jpeg.SetParent(&form);
  png.SetBounds(150, 10, 120, 90);
  png.SetStretch(stAlwas);
  // Keeping the proportions limits the picture to the side that fits first, so it may leave bare
  // strips, unlike the JPEG above.
  png.SetProportional(true);
  png.SetCenter(true);
  ASSERT_TRUE(png.Picture().LoadFromFile(
      picstest::WinPath(L"Z:" + base::Utf8ToWide(ZELVAR_TEST_SOURCE_DIR) + L"/../ui/data/rgb.png")));
  png.SetParent(&form);
  form.ShowNow();
  const TBitmap& shot = form.Shot();
  picstest::KeepShot(shot, L"cool_image_formats.jpg");
  // The wallpaper covers its whole control: no form colour at the corners.
  for (POINT p : {POINT{11, 11}, POINT{128, 98}})
    EXPECT_FALSE(Near(shot.PixelRGB(p.x, p.y), RGB(0, 0, 255), 4));
  RECT d = png.DestRect();
  // The test doesn't fix the picture's own proportions, so either side may be the one that reaches
  // the control's full length.
  EXPECT_EQ(d.right - d.left == 120 || d.bottom - d.top == 90, true);  // fitted to one side
}

TEST_F(CoolImageTest, ClickableImagePlaysItsSoundThenClicks) {
  picstest::TSoundRecorder sounds;
  TCoolImage image;
  image.SetBounds(10, 10, 50, 50);
  image.ClickSnd = picstest::SkinFile("click.wav");
  // 99 can't come from the recorder here, so the 0 expected after the first click also proves that
  // OnClick ran.
  size_t heard = 99;
  image.OnClick = [&] { heard = picstest::TSoundRecorder::Played().size(); };
  image.SetParent(&form);
  form.ShowNow();
  // The messages go to the form's window in its own coordinates, and 20,20 lies within the image.
  // SendMessageW returns only once they are handled, so no pump is needed before the checks.
  auto click = [&] {
    SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageW(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  };
  click();
  // An image that isn't clickable still fires OnClick, only without a sound.
  EXPECT_EQ(heard, 0u);
  image.SetClickable(true);
  EXPECT_EQ(image.Cursor(), LoadCursorW(nullptr, IDC_HAND));
  click();
  // The handler already finds one sound recorded, so the sound is started before OnClick runs.
  EXPECT_EQ(heard, 1u);
  ASSERT_EQ(picstest::TSoundRecorder::Played().size(), 1u);
  // The asynchronous flag lets the click go on without waiting for the sound to end.
  EXPECT_EQ(picstest::TSoundRecorder::Played()[0].second, SkinSoundFlags | SND_ASYNC);
}

}  // namespace
