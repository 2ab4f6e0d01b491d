// Copying a reduced distribution, and the routines that find a program's
// icons, screenshot and text and run a user button.
#include <windows.h>
#include <gtest/gtest.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>

#include "RunTestUtil.h"
#include "base/Files.h"
#include "base/TextFile.h"
#include "engine/CommonProc.h"
#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/CopyDist.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/ProgramEnv.h"
#include "engine/SelectModel.h"
#include "engine/UserFunc.h"

namespace {

using Files = std::vector<std::string>;

void Touch(const std::wstring& path) {
  base::ForceDirectories(base::ExtractFileDir(path));
  WriteBytes(path, "x");
}

class CopyDist : public RunFixture {};

TEST_F(CopyDist, CopiesOnlyTheChosenProgramsAndNothingFromOutside) {
  std::wstring src = Dir + L"src\\";
  for (const wchar_t* f : {L"App\\Tool\\a.exe", L"App\\Tool\\sub\\deep.txt", L"setup.exe", L"pre.reg",
                           L"Alt\\Other\\o.txt", L"Other\\stale.txt", L"Unselected\\u.txt", L"tools\\pre.cmd",
                           L"App\\tools\\pre.cmd", L"App\\post.reg", L"post.reg"})
    Touch(src + f);
  Touch(Dir + L"outside\\secret.txt");
  LoadSet(src + L"set.ini",
          "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%ZTEST_ROOT%src\r\n"
          "[Preinstall]\r\nFolder=App\r\nCommand1=tools\\pre.cmd /x\r\nPreRegFile=|%SystemRoot%\\win.ini\r\n"
          "PostRegFile=post.reg\r\n"
          "[Postinstall]\r\nCommand1=..\\outside\\secret.txt\r\n"
          "[SoftwareGroup]\r\nG=g\r\n"
          "[Installitem_00001]\r\nGroup=G\r\nFolder=App\\Tool\r\nDefault=1\r\n"
          "[Installitem_00002]\r\nGroup=G\r\nPreRegFile=pre.reg\r\nCommand1=setup.exe /q\r\n"
          "Command2=#CMD:echo hi\r\nDefault=1\r\n"
          "[Installitem_00003]\r\nGroup=G\r\nFolder=|%SystemRoot%\r\nDefault=1\r\n"
          "[Installitem_00004]\r\nGroup=G\r\nFolder=..\\outside\r\nDefault=1\r\n"
          "[Installitem_00005]\r\nGroup=G\r\nFolder=Other\r\nSourceFolder=Alt\\Other\r\nDefault=1\r\n"
          "[Installitem_00006]\r\nGroup=G\r\nFolder=Unselected\r\n");
  std::wstring dest = Dir + L"dest";
  EXPECT_TRUE(CopySelectedItems(L"", dest, true, nullptr));
  // The Preinstall command and registry file are taken from below their
  // section's Folder, where the run looks for them; files of those names at
  // the root are not.
  EXPECT_EQ(ListFiles(dest), (Files{"App/Tool/a.exe", "App/Tool/sub/deep.txt", "App/post.reg",
                                    "App/tools/pre.cmd", "Other/o.txt", "pre.reg", "setup.exe"}));
  // Nothing landed beside the destination either.
  EXPECT_EQ(ListFiles(Dir + L"outside"), (Files{"secret.txt"}));
  std::wstring log = LogText();
  for (const wchar_t* skipped : {L"win.ini", L"secret.txt", L"outside"})
    EXPECT_NE(log.find(skipped), std::wstring::npos) << Narrow(skipped);

  EXPECT_FALSE(CopySelectedItems(Dir + L"no such folder", Dir + L"dest2", true, nullptr));
  EXPECT_FALSE(base::DirectoryExists(Dir + L"dest2"));
}

// A semicolon is a legal character of a folder name; the copy must take each
// path whole, not as a list of paths.
TEST_F(CopyDist, SemicolonsInFolderNamesAreNoListSeparators) {
  std::wstring src = Dir + L"src\\";
  Touch(src + L"A;B\\f.txt");
  Touch(src + L"A\\secret.txt");  // the part before the semicolon, as a folder of its own
  LoadSet(src + L"set.ini",
          "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%ZTEST_ROOT%src\r\n"
          "[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nG=g\r\n"
          "[Installitem_00001]\r\nGroup=G\r\nFolder=A;B\r\nDefault=1\r\n");
  std::wstring dest = Dir + L"out;x";
  EXPECT_TRUE(CopySelectedItems(L"", dest, true, nullptr));
  EXPECT_EQ(ListFiles(dest), (Files{"A;B/f.txt"}));
  EXPECT_FALSE(base::DirectoryExists(Dir + L"out"));  // nothing beside the destination
}

// The runner starts a program written in double quotes; the copy must take it too.
TEST_F(CopyDist, QuotedProgramOfACommandIsCopied) {
  std::wstring src = Dir + L"src\\";
  Touch(src + L"My Tool\\setup.exe");
  Touch(src + L"Bare Tool\\install");
  LoadSet(src + L"set.ini",
          "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%ZTEST_ROOT%src\r\n"
          "[Preinstall]\r\n[Postinstall]\r\n[SoftwareGroup]\r\nG=g\r\n"
          "[Installitem_00001]\r\nGroup=G\r\nCommand1=\"My Tool\\setup.exe\" /q\r\n"
          "Command2=\"Bare Tool\\install\" /s\r\n"
          "Command3=\"|%ZTEST_ROOT%src\\Abs Tool\\a.exe\" /x\r\nDefault=1\r\n");
  Touch(src + L"Abs Tool\\a.exe");
  std::wstring dest = Dir + L"dest";
  EXPECT_TRUE(CopySelectedItems(L"", dest, true, nullptr));
  EXPECT_EQ(ListFiles(dest), (Files{"Abs Tool/a.exe", "Bare Tool/install", "My Tool/setup.exe"}));
}

// A prefix is no part of the file's name: the script that a hidden or
// interpreted command starts is copied; a special command copies nothing.
TEST_F(CopyDist, PrefixedCommandsCopyTheScriptTheyStart) {
  std::wstring src = Dir + L"src\\";
  for (const wchar_t* f : {L"Hidden\\h.cmd", L"Shown\\s.cmd", L"Pre\\p.cmd", L"Post\\k.exe"}) Touch(src + f);
  LoadSet(src + L"set.ini",
          "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%ZTEST_ROOT%src\r\n"
          "[Preinstall]\r\nCommand1=#HCMD:Pre\\p.cmd\r\n"
          "[Postinstall]\r\nCommand1=#KILL:Post\\k.exe\r\nCommand2=#WAIT:Post\\k.exe\r\n"
          "[SoftwareGroup]\r\nG=g\r\n"
          "[Installitem_00001]\r\nGroup=G\r\nCommand1=#hcmd:Hidden\\h.cmd /q\r\n"
          "Command2=#HIDE:\"Shown\\s.cmd\" /s\r\nDefault=1\r\n");
  std::wstring dest = Dir + L"dest";
  EXPECT_TRUE(CopySelectedItems(L"", dest, true, nullptr));
  EXPECT_EQ(ListFiles(dest), (Files{"Hidden/h.cmd", "Pre/p.cmd", "Shown/s.cmd"}));
}

TEST_F(CopyDist, ReducedDemoHoldsExactlyThePresetsPrograms) {
  std::wstring demo = DemoDir();
  PresetsEnabled = true;
  CurrentPreset = 1;
  ConfigFileName = demo + L"\\ZELVAR.INI";
  ASSERT_TRUE(ReadCommonConfig(ConfigFileName, true));
  ASSERT_TRUE(LoadSoftwareTree(ConfigFileName, false));
  std::wstring dest = Dir + L"reduced";
  EXPECT_TRUE(CopySelectedItems(demo, dest, true, nullptr));
  EXPECT_EQ(ListFiles(dest), (Files{"Programs/Archiver/archiver.ico", "Programs/Archiver/archiver.reg",
                                    "Programs/Archiver/archiver.txt", "Programs/Archiver/install.cmd",
                                    "Programs/Notepad/install.cmd", "Programs/Notepad/notepad.ico",
                                    "Programs/Notepad/notepad.reg", "Programs/Viewer64/install.cmd",
                                    "Programs/Viewer64/viewer64.ico", "Programs/Viewer64/viewer64.reg",
                                    "Setup/Post/finish.cmd", "Setup/Pre/prepare.cmd"}));
}

TEST(PathBelowRoot, Cases) {
  std::wstring rel;
  EXPECT_TRUE(PathBelow(L"C:\\dist", L"C:\\dist\\a\\b.txt", rel, false));
  EXPECT_EQ(rel, L"a\\b.txt");
  EXPECT_FALSE(PathBelow(L"C:\\dist\\", L"C:\\dist\\..\\x.txt", rel, false));
  EXPECT_FALSE(PathBelow(L"C:\\dist", L"C:\\distant\\x.txt", rel, false));
  EXPECT_TRUE(PathBelow(L"C:\\DIST\\", L"c:\\dist\\x", rel, false));
  EXPECT_FALSE(PathBelow(L"C:\\dist", L"C:\\dist\\", rel, false));
  EXPECT_TRUE(PathBelow(L"C:\\dist", L"C:\\dist\\", rel, true));
  EXPECT_EQ(rel, L"");
}

class ItemFiles : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    SmallImages = ImageList_Create(16, 20, ILC_COLOR32 | ILC_MASK, 1, 1);
    BigImages = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1);
    HICON app = LoadIcon(nullptr, IDI_APPLICATION);
    for (int i = 0; i < 4; ++i) ImageList_AddIcon(SmallImages, app);
    ImageList_AddIcon(BigImages, app);
    DefaultIconIndex = 3;
  }
  void TearDown() override {
    ImageList_Destroy(SmallImages);
    ImageList_Destroy(BigImages);
    SmallImages = BigImages = nullptr;
    RunFixture::TearDown();
  }
  std::wstring demoArchiver = DemoDir() + L"\\Programs\\Archiver";
};

TEST_F(ItemFiles, IconsOfAProgram) {
  int s = -1, b = -1;
  LoadItemIcons(L"archiver.ico", L"|" + demoArchiver, 0, s, b);
  EXPECT_EQ(s, 4);
  EXPECT_EQ(b, 1);
  LoadItemIcons(L"archiver.ico", L"|" + demoArchiver, 7, s, b);  // beyond the file's icons: its first
  EXPECT_EQ(s, 5);
  EXPECT_EQ(b, 2);
  LoadItemIcons(L"archiver.ico", L"|" + demoArchiver, -1, s, b);
  EXPECT_EQ(s, 6);
  LoadItemIcons(L"", L"|" + demoArchiver, -1, s, b);  // nothing of its own: the default
  EXPECT_EQ(s, 3);
  EXPECT_EQ(b, 0);
  LoadItemIcons(L"missing.ico", L"|" + demoArchiver, 0, s, b);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(ImageList_GetImageCount(SmallImages), 7);

  // From the common library: its fourth icon for IconNumber 3.
  CommonIconLib = L"lib.ico";
  CommonSmallIcons.reset(ImageList_Create(16, 20, ILC_COLOR32 | ILC_MASK, 1, 1));
  CommonBigIcons.reset(ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 1, 1));
  std::wstring lib = demoArchiver + L"\\archiver.ico";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(LoadCommonIcons(lib, CommonSmallIcons.get(), CommonBigIcons.get()), 1);
  LoadItemIcons(L"", L"", 3, s, b);
  EXPECT_EQ(s, 7);
  EXPECT_EQ(b, 4);
  LoadItemIcons(L"", L"", 9, s, b);  // beyond the library: the default
  EXPECT_EQ(s, 3);
  EXPECT_EQ(LoadCommonIcons(Dir + L"none.ico", CommonSmallIcons.get(), nullptr), 0);
}

// Programs of one reading that share an icon file (letter case and the way
// the path is written aside) share its images, made once; another file gets
// its own. Deferred, a big icon is made when it is first asked for, once per
// file, and the images of a cleared model are not handed out again.
TEST_F(ItemFiles, ProgramsSharingAnIconFileShareItsImages) {
  base::ForceDirectories(Dir + L"Icons");
  ASSERT_TRUE(
      CopyFileW((demoArchiver + L"\\archiver.ico").c_str(), (Dir + L"Icons\\archiver.ico").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW((DemoDir() + L"\\Programs\\Notepad\\notepad.ico").c_str(),
                        (Dir + L"Icons\\notepad.ico").c_str(), FALSE));
  const std::wstring set = Dir + L"icons.ini";
  WriteBytes(set,
             "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%ZTEST_ROOT%\r\n[Preinstall]\r\n"
             "[Postinstall]\r\n[SoftwareGroup]\r\nG=g\r\n"
             "[Installitem_00001]\r\nGroup=G\r\nFolder=Icons\r\nIconFile=archiver.ico\r\n"
             "[Installitem_00002]\r\nGroup=G\r\nFolder=Icons\r\nIconFile=ARCHIVER.ICO\r\n"
             "[Installitem_00003]\r\nGroup=G\r\nFolder=Icons\r\nIconFile=notepad.ico\r\n"
             "[Installitem_00004]\r\nGroup=G\r\nIconFile=|%ZTEST_ROOT%Icons\\archiver.ico\r\n"
             "[Installitem_00005]\r\nGroup=G\r\nFolder=Icons\r\nIconFile=missing.ico\r\n");
  auto read = [&] {
    ClearInstallGroups(false);
    ResetConfigSettings();
    ASSERT_TRUE(ReadCommonConfig(set, true));
    ASSERT_TRUE(LoadSoftwareTree(set, false));
  };
  auto item = [](int n) -> TInstallItem& { return *FindItemByNumber(n); };
  for (bool defer : {false, true}) {
    SCOPED_TRACE(defer ? "deferred" : "at once");
    DeferBigIcons = defer;
    read();
    for (int n : {1, 2, 4}) EXPECT_EQ(item(n).ImageId, 4u) << n;
    EXPECT_EQ(item(3).ImageId, 5u);
    EXPECT_EQ(item(5).ImageId, 3u);  // the default
    EXPECT_EQ(ImageList_GetImageCount(SmallImages), 6);
    if (!defer) {
      for (int n : {1, 2, 4}) EXPECT_EQ(item(n).ImageIdBig, 1u) << n;
      EXPECT_EQ(item(3).ImageIdBig, 2u);
      EXPECT_EQ(ImageList_GetImageCount(BigImages), 3);
      for (int n = 1; n <= 5; ++n) EXPECT_EQ(ItemBigImage(item(n)), (int)item(n).ImageIdBig) << n;
      EXPECT_EQ(ImageList_GetImageCount(BigImages), 3);
      continue;
    }
    EXPECT_EQ(ImageList_GetImageCount(BigImages), 1);
    EXPECT_TRUE(item(1).BigIconPending);
    EXPECT_FALSE(item(5).BigIconPending);
    EXPECT_EQ(ItemBigImage(item(3)), 1);
    for (int n : {2, 1, 4}) EXPECT_EQ(ItemBigImage(item(n)), 2) << n;
    EXPECT_EQ(ItemBigImage(item(5)), 0);
    EXPECT_EQ(ImageList_GetImageCount(BigImages), 3);
    read();
    EXPECT_EQ(ImageList_GetImageCount(BigImages), 1);
    EXPECT_EQ(ItemBigImage(item(1)), 1);
    EXPECT_EQ(ImageList_GetImageCount(BigImages), 2);
  }
  DeferBigIcons = false;
}

// The picture of an icon drawn at its own size on a background, as bytes.
std::string IconPixels(HICON icon, COLORREF back) {
  ICONINFO ii{};
  if (!GetIconInfo(icon, &ii)) return {};
  BITMAP bm{};
  GetObjectW(ii.hbmMask, sizeof bm, &bm);
  const int w = bm.bmWidth, h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
  DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  RECT r{0, 0, w, h};
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  DrawIconEx(dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
  GdiFlush();
  std::string out(static_cast<const char*>(bits), static_cast<size_t>(w) * h * 4);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  return std::to_string(w) + "x" + std::to_string(h) + ":" + out;
}

// Left for the row that shows them, the small icons take the places they
// would take at once, and each is drawn the same when made: a missing file
// keeps the default's place, a file that is no icon shows the default.
TEST_F(ItemFiles, SmallIconsMadeWhenShownAreThoseReadAtOnce) {
  base::ForceDirectories(Dir + L"Icons");
  ASSERT_TRUE(
      CopyFileW((demoArchiver + L"\\archiver.ico").c_str(), (Dir + L"Icons\\archiver.ico").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW((DemoDir() + L"\\Programs\\Notepad\\notepad.ico").c_str(),
                        (Dir + L"Icons\\notepad.ico").c_str(), FALSE));
  ASSERT_TRUE(base::WriteFileBytesAtomic(Dir + L"Icons\\bad.ico", std::string("\0\0\1\0\1", 5)));
  const std::wstring set = Dir + L"icons.ini";
  WriteBytes(set,
             "[Common_Info]\r\nVer=2.1\r\n[Setup]\r\nRootInstallDir=%ZTEST_ROOT%\r\n[Preinstall]\r\n"
             "[Postinstall]\r\n[SoftwareGroup]\r\nG=g\r\n"
             "[Installitem_00001]\r\nGroup=G\r\nFolder=Icons\r\nIconFile=archiver.ico\r\n"
             "[Installitem_00002]\r\nGroup=G\r\nFolder=Icons\r\nIconFile=missing.ico\r\n"
             "[Installitem_00003]\r\nGroup=G\r\nFolder=Icons\r\nIconFile=notepad.ico\r\n"
             "[Installitem_00004]\r\nGroup=G\r\nFolder=Icons\r\nIconFile=ARCHIVER.ICO\r\n"
             "[Installitem_00005]\r\nGroup=G\r\nFolder=Icons\r\nIconFile=bad.ico\r\n");
  auto read = [&](bool defer) {
    DeferBigIcons = DeferSmallIcons = defer;
    ClearInstallGroups(false);
    ResetConfigSettings();
    ASSERT_TRUE(ReadCommonConfig(set, true));
    ASSERT_TRUE(LoadSoftwareTree(set, false));
  };
  auto pixels = [](int index) {
    base::TIconHandle icon(ImageList_GetIcon(SmallImages, index, ILD_NORMAL));
    return IconPixels(icon.get(), RGB(0, 128, 0));
  };
  read(false);
  std::vector<uint32_t> atOnce;
  std::vector<std::string> pictures;
  for (int n = 1; n <= 5; ++n) {
    atOnce.push_back(FindItemByNumber(n)->ImageId);
    pictures.push_back(pixels((int)atOnce.back()));
  }
  EXPECT_EQ(std::vector<uint32_t>({4, 3, 5, 4, 3}), atOnce);

  read(true);
  // The places are those read at once; the file that is no icon is found
  // out only when drawn, so it has a place of its own.
  std::vector<uint32_t> deferred;
  for (int n = 1; n <= 5; ++n) deferred.push_back(FindItemByNumber(n)->ImageId);
  EXPECT_EQ(std::vector<uint32_t>({4, 3, 5, 4, 6}), deferred);
  EXPECT_EQ(ImageList_GetImageCount(SmallImages), 7);
  for (int n = 1; n <= 5; ++n) {
    const int at = (int)FindItemByNumber(n)->ImageId;
    MakeSmallImage(at);
    EXPECT_EQ(pixels(at), pictures[n - 1]) << n;
  }
  DeferBigIcons = DeferSmallIcons = false;
}

// Icons of a sound icon file are those the shell gives, pixel for pixel and
// at both sizes: from a file of two sizes and from one with only the large.
TEST_F(ItemFiles, IconsOfAnIconFileAreTheShellsOwn) {
  std::string two;
  ASSERT_TRUE(base::ReadFileBytes(demoArchiver + L"\\archiver.ico", two));
  // The first image alone, its directory entry pointing at its bytes.
  std::string one = two.substr(0, 6 + 16);
  one[4] = 1;
  const uint32_t size = *reinterpret_cast<const uint32_t*>(&two[6 + 8]);
  const uint32_t at = *reinterpret_cast<const uint32_t*>(&two[6 + 12]);
  const uint32_t newAt = 6 + 16;
  std::memcpy(&one[6 + 12], &newAt, 4);
  one += two.substr(at, size);
  ASSERT_TRUE(base::WriteFileBytesAtomic(Dir + L"large-only.ico", one));
  for (const std::wstring& file : {demoArchiver + L"\\archiver.ico", Dir + L"large-only.ico"})
    for (bool small : {true, false}) {
      SCOPED_TRACE(Narrow(file) + (small ? " small" : " large"));
      base::TIconHandle ours = ExtractFileIcon(file, 0, small);
      base::TIconHandle shell;
      ExtractIconExW(file.c_str(), 0, small ? nullptr : shell.put(), small ? shell.put() : nullptr, 1);
      ASSERT_TRUE(ours);
      ASSERT_TRUE(shell);
      for (COLORREF back : {RGB(255, 255, 255), RGB(0, 0, 0)})
        EXPECT_TRUE(IconPixels(ours.get(), back) == IconPixels(shell.get(), back));
    }
}

// A file that is there but that the shell cannot open answers an icon count
// with all bits set; that is no icon, not four billion of them.
TEST_F(ItemFiles, IconFileTheShellCannotOpenGivesNoIcons) {
  std::wstring deep = Dir + std::wstring(120, L'd') + L"\\" + std::wstring(120, L'e') + L"\\";
  base::ForceDirectories(deep);
  std::wstring lib = deep + L"lib.ico";  // beyond MAX_PATH
  CopyFileW((demoArchiver + L"\\archiver.ico").c_str(), lib.c_str(), FALSE);
  if (!base::FileExists(lib)) GTEST_SKIP() << "no paths beyond MAX_PATH here";
  EXPECT_EQ(LoadCommonIcons(lib, SmallImages, BigImages), 0);
  int s = -1, b = -1;
  LoadItemIcons(lib, L"", 0, s, b);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(ImageList_GetImageCount(SmallImages), 4);
}

// Icon files whose directory or images lie beyond their end are no icons
// (the shell's reader can fall over them); a sound one beside them loads.
TEST_F(ItemFiles, TruncatedIconFilesGiveNoIcons) {
  std::string good;
  ASSERT_TRUE(base::ReadFileBytes(demoArchiver + L"\\archiver.ico", good));
  ASSERT_GT(good.size(), 22u);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"header only", std::string("\0\0\1\0\xFF\xFF", 6)}, {"short header", std::string("\0\0\1\0\1", 5)},
      {"no icons", std::string("\0\0\1\0\0\0", 6)},        {"directory cut", good.substr(0, 14)},
      {"image cut", good.substr(0, good.size() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring file = Dir + L"bad.ico";
    ASSERT_TRUE(base::WriteFileBytesAtomic(file, c.bytes));
    EXPECT_EQ(LoadCommonIcons(file, SmallImages, BigImages), 0);
    EXPECT_FALSE(ExtractFileIcon(file, 0, true));
    int s = -1, b = -1;
    LoadItemIcons(L"bad.ico", L"|" + Dir, 0, s, b);
    EXPECT_EQ(s, 3);  // the default
  }
  EXPECT_EQ(ImageList_GetImageCount(SmallImages), 4);
  int s = -1, b = -1;
  LoadItemIcons(L"archiver.ico", L"|" + demoArchiver, 0, s, b);
  EXPECT_EQ(s, 4);
}

TEST_F(ItemFiles, ScreenshotAndItemFilePaths) {
  RootInstallDir = L"C:\\Dist";
  struct Case {
    const wchar_t *shotDir, *common, *folder, *image, *expected;
  } cases[] = {
      {L"", L"", L"App", L"shot.png", L"C:\\Dist\\App\\shot.png"},
      {L"C:\\Shots", L"", L"App", L"shot.png", L"C:\\Shots\\shot.png"},
      {L"C:\\Shots", L"", L"App", L"\\shot.png", L"C:\\Shots\\shot.png"},
      {L"C:\\Shots", L"", L"App", L"|%SystemDrive%\\x.png", L"C:\\x.png"},
      {L"", L"", L"App", L"", L""},
      {L"C:\\Shots", L"all.png", L"App", L"", L"C:\\Shots\\all.png"},
      {L"", L"all.png", L"App", L"", L""},
      {L"", L"D:\\all.png", L"App", L"", L"D:\\all.png"},
  };
  for (auto& c : cases) {
    CommonShotDir = c.shotDir;
    CommonScreenShotImage = c.common;
    EXPECT_EQ(ResolveShotFile(c.folder, c.image), c.expected) << Narrow(c.image) << " " << Narrow(c.shotDir);
  }
  EXPECT_EQ(ResolveItemFile(L"App", L"info.txt"), L"C:\\Dist\\App\\info.txt");
  EXPECT_EQ(ResolveItemFile(L"App", L""), L"");
}

// The dump of argdump once it is complete, or what was there after 10 s.
std::string WaitForDump(const std::wstring& out) {
  std::string dump;
  for (int i = 0; i < 1000 && dump.find("bits=") == std::string::npos; ++i) {
    Sleep(10);
    dump = FileBytes(out);
  }
  Sleep(200);  // the dump is written in one go; let it close
  return FileBytes(out);
}

std::wstring ShownFile, ShownCaption;
void CaptureShow(HWND, const std::wstring& file, const std::wstring& caption) {
  ShownFile = file;
  ShownCaption = caption;
}

TEST_F(ItemFiles, UserButtonShowsItsTextOrStartsItsCommand) {
  ShowTextFileProc = CaptureShow;
  RootInstallDir = Dir;
  std::wstring out = Dir + L"button.txt";
  // Text and command: the text is shown, nothing starts.
  EXPECT_EQ(
      RunUserButton(nullptr, RootInstallDir, L"Docs", L"readme.txt", L"argdump32.exe " + out, L"Read me"), 0);
  EXPECT_EQ(ShownFile, Dir + L"Docs\\readme.txt");
  EXPECT_EQ(ShownCaption, L"Read me");
  Sleep(300);
  EXPECT_FALSE(base::FileExists(out));

  // A relative command starts below the button's folder, without waiting.
  std::wstring fixtures = FixturesDir();
  INT_PTR r = RunUserButton(nullptr, RootInstallDir, L"|" + fixtures, L"",
                            L"argdump32.exe \"" + out + L"\" one", L"Run");
  EXPECT_GT(r, 32);
  std::string dump = WaitForDump(out);
  EXPECT_NE(dump.find("arg1=one"), std::string::npos) << dump;
  EXPECT_NE(dump.find("env:FOLDER=" + Narrow(IncludeTrailingSlash(fixtures))), std::string::npos) << dump;
  EXPECT_EQ(RunUserButton(nullptr, RootInstallDir, L"", L"", L"", L"Nothing"), 0);
}

TEST_F(ItemFiles, UserButtonSplitsAndReportsItsCommandAsTheRunnerDoes) {
  RootInstallDir = Dir;
  std::wstring tool = Dir + L"Program Files\\Tool\\";
  ASSERT_TRUE(base::ForceDirectories(tool));
  ASSERT_TRUE(CopyFileW((FixturesDir() + L"\\argdump32.exe").c_str(), (tool + L"t.exe").c_str(), FALSE));
  std::wstring out = Dir + L"quoted.txt";
  // A program in double quotes, beside a Folder that must not be put in front of it.
  INT_PTR r = RunUserButton(nullptr, RootInstallDir, L"Docs", L"",
                            L"\"" + tool + L"t.exe\" \"" + out + L"\" /x", L"Tool");
  EXPECT_GT(r, 32);
  std::string dump = WaitForDump(out);
  EXPECT_NE(dump.find("arg1=/x"), std::string::npos) << dump;
  EXPECT_NE(dump.find("env:FOLDER=" + Narrow(tool.substr(0, tool.size() - 1)) + "\n"), std::string::npos)
      << dump;

  // A program that is not there: the failure is logged as the runner logs it.
  int errors = ErrorCount;
  r = RunUserButton(nullptr, RootInstallDir, L"Docs", L"", L"\"" + tool + L"missing.exe\" /x", L"Tool");
  EXPECT_LE(r, 32);
  EXPECT_EQ(ErrorCount, errors + 1);
  EXPECT_NE(LogText().find(L"  Error: "), std::wstring::npos) << Narrow(LogText());
}

}  // namespace
