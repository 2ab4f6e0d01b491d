// The icon control: its image list comes and goes, the control follows the
// list's size and forgets a freed list; the image drawn and the click sound.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "PicturesTestUtil.h"
#include "controls/IconImage.h"

using namespace controls;

using namespace ui;
using picstest::Near;

namespace {

TEST(IconImageList, IndexNeedsAListAndFollowsItsLifetime) {
  TIconImage icon;
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
  EXPECT_TRUE(icon.Opaque());
  icon.SetImageIndex(3);
  EXPECT_EQ(icon.ImageIndex(), -1);  // no list

  auto list = std::make_unique<TImageList>(48, 40);
  icon.SetImages(list.get());
  EXPECT_EQ(icon.ImageIndex(), 0);
  EXPECT_EQ(icon.Width(), 48);
  EXPECT_EQ(icon.Height(), 40);
  icon.SetImageIndex(3);
  EXPECT_EQ(icon.ImageIndex(), 3);

  list->SetSize(24, 20);  // the list changed: its new size, the index kept
  EXPECT_EQ(icon.Width(), 24);
  EXPECT_EQ(icon.Height(), 20);
  EXPECT_EQ(icon.ImageIndex(), 3);

  TImageList other(16, 16);
  icon.SetImages(&other);
  EXPECT_EQ(icon.ImageIndex(), 0);
  list->SetSize(64, 64);  // no longer its list: nothing follows
  EXPECT_EQ(icon.Width(), 16);

  icon.SetImages(list.get());
  list.reset();  // freed before the control: forgotten
  EXPECT_EQ(icon.Images(), nullptr);
  EXPECT_EQ(icon.ImageIndex(), -1);
  other.SetSize(8, 8);
  EXPECT_EQ(icon.Width(), 64);

  icon.SetImages(nullptr);
  EXPECT_EQ(icon.ImageIndex(), -1);
  {
    // The control goes first: the list forgets it. The control's storage
    // is kept, blanked, with the list's address put back wherever the
    // control held it; a list still holding the control's link would clear
    // that address as it goes.
    alignas(TIconImage) unsigned char storage[sizeof(TIconImage)];
    auto brief = std::make_unique<TImageList>(10, 10);
    const TImageList* address = brief.get();
    auto* second = new (storage) TIconImage;
    second->SetImages(brief.get());
    std::vector<size_t> holds;
    for (size_t at = 0; at + sizeof address <= sizeof storage; at += alignof(void*))
      if (memcmp(storage + at, &address, sizeof address) == 0) holds.push_back(at);
    ASSERT_FALSE(holds.empty());
    second->~TIconImage();
    memset(storage, 0, sizeof storage);
    for (size_t at : holds) memcpy(storage + at, &address, sizeof address);
    brief->SetSize(20, 20);
    brief.reset();
    for (size_t at : holds)
      EXPECT_EQ(memcmp(storage + at, &address, sizeof address), 0)
          << "the list kept the freed control's link";
  }
}

TEST(IconImageWindow, DrawsTheChosenImageAndClicksWithItsSound) {
  picstest::TTestForm form(200, 100, clWhite);
  TBitmap strip;  // three 32 x 32 images: red, green, blue
  picstest::MakeStrip(strip, 32, 32, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
  TImageList list(32, 32);
  ASSERT_EQ(list.Add(strip), 0);
  TIconImage icon;
  icon.SetBounds(20, 20, 0, 0);
  icon.SetImages(&list);
  icon.SetImageIndex(1);
  icon.SetParent(&form);
  TIconImage big;  // the default skin's large group icons
  TImageList bigList(22, 22);
  TBitmap groups;
  ASSERT_TRUE(groups.LoadFromFile(picstest::SkinFile("group_big.bmp")));
  groups.SetTransparent(true);
  bigList.Add(groups);
  big.SetBounds(80, 20, 0, 0);
  big.SetImages(&bigList);
  big.SetImageIndex(2);
  big.SetParent(&form);
  form.ShowNow();
  const TBitmap& shot = form.Shot();
  picstest::KeepShot(shot, L"icon_image.jpg");
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_TRUE(Near(shot.PixelRGB(36, 36), RGB(0, 255, 0)));
  icon.SetImageIndex(2);
  form.Shot();
  EXPECT_TRUE(Near(shot.PixelRGB(36, 36), RGB(0, 0, 255)));
  icon.SetImageIndex(7);  // past the list's end: nothing drawn, no failure
  form.Shot();
  EXPECT_TRUE(Near(shot.PixelRGB(36, 36), RGB(255, 255, 255)));

  picstest::TSoundRecorder sounds;
  int clicks = 0;
  icon.OnClick = [&] { ++clicks; };
  icon.ClickSnd = picstest::SkinFile("click.wav");
  icon.SetClickable(true);
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
  SendMessageW(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(picstest::TSoundRecorder::Played().size(), 1u);
  EXPECT_EQ(picstest::TSoundRecorder::Played()[0].first, icon.ClickSnd);
}

}  // namespace
