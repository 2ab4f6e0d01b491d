// Built-in variables and the installer's file locations.
#include <windows.h>
#include <winioctl.h>

#include "ConfigTestUtil.h"
#include "base/Registry.h"
#include "engine/CommonProc.h"
#include "engine/ProgramEnv.h"

namespace {

// A drive letter of the test prefix defined the way Wine's own drive
// configuration does it: the mount manager creates the dosdevices link and
// records the drive type. Removed again at the end of the test.
class TWineDrive {
 public:
  // Asks Wine's kernel32 for the Unix path of the folder and defines the drive with it. Where the
  // export does not exist, as outside Wine, or a step fails, ok_ stays false; callers check Ok()
  // before they use the drive.
  TWineDrive(wchar_t letter, const std::wstring& folder, UINT type) : letter_(letter) {
    using TUnixName = char*(CDECL*)(const wchar_t*);
    auto unixName =
        (TUnixName)(void*)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    if (!unixName) return;
    char* path = unixName(folder.c_str());
    if (!path) return;
    ok_ = Define(type, path);
    // The path was allocated on the process heap and belongs to the caller; Define has copied it
    // into its request by now.
    HeapFree(GetProcessHeap(), 0, path);
  }
  ~TWineDrive() {
    // Only a drive that was defined is removed: an empty mount point with the no-root type takes
    // the letter back.
    if (ok_) Define(DRIVE_NO_ROOT_DIR, "");
  }
  bool Ok() const { return ok_; }
  std::wstring Root() const { return std::wstring(1, letter_) + L":"; }

 private:
  // The field order and sizes must match what the mount manager reads. Offsets count from the
  // start of the record, and 0 means that the string is absent.
  struct TUnixDrive {  // the mount manager's request record
    ULONG size, type, fs_type;
    DWORD serial;
    ULONGLONG unix_dev;
    WCHAR letter;
    USHORT mount_point_offset, device_offset, label_offset;
  };
  // Sends one buffer holding the record and, right after it, the zero-terminated mount point.
  // Success needs more than an accepted request: the drive type is read back and has to be the one
  // asked for.
  bool Define(UINT type, const std::string& mountPoint) {
    HANDLE h = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::string buf(sizeof(TUnixDrive) + mountPoint.size() + 1, '\0');
    auto* d = (TUnixDrive*)buf.data();
    d->size = (ULONG)buf.size();
    d->type = type;
    d->letter = (WCHAR)towlower(letter_);
    d->mount_point_offset = mountPoint.empty() ? 0 : sizeof(TUnixDrive);
    memcpy(&buf[sizeof(TUnixDrive)], mountPoint.c_str(), mountPoint.size());
    DWORD got = 0;
    BOOL ok = DeviceIoControl(h, CTL_CODE(0x6d, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS),
                              buf.data(), (DWORD)buf.size(), nullptr, 0, &got, nullptr);
    CloseHandle(h);
    return ok &&
           GetDriveTypeW((Root() + L"\\").c_str()) == (type == DRIVE_NO_ROOT_DIR ? DRIVE_NO_ROOT_DIR : type);
  }
  wchar_t letter_;
  bool ok_ = false;
};

// Searches downwards from the given letter and stops at D, so A, B and C are never handed out. Bit
// 0 of the mask stands for A: if bit 24 is set for Y, the next try is X with bit 23. Returns 0
// when no letter is free.
wchar_t FreeDriveLetter(wchar_t from) {
  DWORD mask = GetLogicalDrives();
  for (wchar_t c = from; c > L'C'; --c)
    if (!(mask & (1u << (c - L'A')))) return c;
  return 0;
}

std::wstring Env(const wchar_t* name) { return base::GetEnv(name); }

class ProgramEnvTest : public ::testing::Test {
 protected:
  void SetUp() override { cfgtest::ResetEngine(); }
};

}  // namespace

// The probe loads the set and starts the argument dumper, which writes the environment it
// inherited to a file. That way the values are checked as a started program sees them and not as
// the engine holds them.
TEST_F(ProgramEnvTest, StartedProgramSeesBuiltInAndUserVariables) {
  cfgtest::TScratch dir(L"env");
  dir.Write(L"cd\\zcfg_source.tag", L"tag");
  wchar_t letter = FreeDriveLetter(L'Y');
  ASSERT_NE(letter, 0);
  // The tag file lies in the folder that becomes the root of this drive, which is how the source
  // search recognises it.
  TWineDrive cd(letter, dir.Path(L"cd"), DRIVE_CDROM);
  ASSERT_TRUE(cd.Ok());
  std::wstring set =
      dir.Write(L"env.ini", cfgtest::MinimalSet(L"RootInstallDir=%SELF%\\progs\r\n"
                                                L"SourceTagFile=zcfg_source.tag\r\nCheckHDD=0\r\n",
                                                L"[UserEnvironmentVariable]\r\n"
                                                L"ZCFG_A=%ROOT%\\a\r\n"
                                                L"ZCFG_B=%ZCFG_A%\\b on %CDROM%\r\n"
                                                L"ZCFG_C=%ZCFG_D%\r\n"
                                                L"ZCFG_D=later\r\n"));
  std::wstring probe = cfgtest::WinePath(ZELVAR_CONFIGPROBE_PATH);
  std::wstring dump = dir.Path(L"dump.txt");
  ASSERT_EQ(cfgtest::RunProgram(L"\"" + probe + L"\" env \"" + set + L"\" \"" +
                                cfgtest::WinePath(ZELVAR_ARGDUMP32_PATH) + L"\" \"" + dump + L"\""),
            0);
  auto env = cfgtest::ReadDumpEnv(dump);
  // SELF is the folder of the probe's exe, not that of the set, and ROOT is built on it.
  std::wstring self = base::ExtractFileDir(probe);
  EXPECT_EQ(env[L"BITS"], L"x64");
  EXPECT_EQ(env[L"SELF"], self);
  EXPECT_EQ(env[L"ROOT"], self + L"\\progs");
  EXPECT_EQ(env[L"PRGVER"], GetFileVersionStr(probe));
  EXPECT_NE(env[L"PRGVER"], L"no version");
  EXPECT_EQ(env[L"SHORTPRGVER"], GetFileVersionShort(probe));
  EXPECT_EQ(env[L"PROGRAMNAME"], L"Zelvar Installer");
  EXPECT_EQ(env[L"CDROM"], cd.Root());
  EXPECT_EQ(env[L"SOURCE"], cd.Root());
  EXPECT_GT(base::StrToIntDef(env[L"MEMSIZE"], 0), 0);
  EXPECT_FALSE(env[L"PRODUCTNAME"].empty());
  EXPECT_FALSE(env[L"CPUARCH"].empty());
  EXPECT_EQ(env[L"ZCFG_A"], self + L"\\progs\\a");
  EXPECT_EQ(env[L"ZCFG_B"], self + L"\\progs\\a\\b on " + cd.Root());
  EXPECT_EQ(env[L"ZCFG_C"], L"%ZCFG_D%");  // a later line is not known yet
  EXPECT_EQ(env[L"ZCFG_D"], L"later");
}

TEST_F(ProgramEnvTest, SourceDriveSearchFollowsTheDriveKinds) {
  cfgtest::TScratch dir(L"drives");
  dir.Write(L"stick\\zcfg_kind.tag", L"tag");
  // A: is never probed unless CheckFDD is on, even when removable drives are.
  TWineDrive floppy(L'A', dir.Path(L"stick"), DRIVE_REMOVABLE);
  ASSERT_TRUE(floppy.Ok());
  SourceTagFile = L"zcfg_kind.tag";
  CheckFDD = false;
  CheckFlash = true;
  EXPECT_EQ(FindSourceDrive(), L"");
  EXPECT_EQ(Env(L"CDROM"), L"");
  CheckFDD = true;
  EXPECT_EQ(FindSourceDrive(), L"A:");
  EXPECT_EQ(Env(L"SOURCE"), L"A:");

  wchar_t letter = FreeDriveLetter(L'X');
  TWineDrive stick(letter, dir.Path(L"stick"), DRIVE_REMOVABLE);
  ASSERT_TRUE(stick.Ok());
  // The same folder is now reachable through two drives. With CheckFDD off A: is passed over and
  // the stick answers; with CheckFlash off as well nothing is left.
  CheckFDD = false;
  EXPECT_EQ(FindSourceDrive(), stick.Root());
  CheckFlash = false;
  EXPECT_EQ(FindSourceDrive(), L"");

  // Without a tag file the variables are left alone.
  SetEnvVar(L"CDROM", L"kept");
  SourceTagFile.clear();
  EXPECT_EQ(FindSourceDrive(), L"");
  EXPECT_EQ(Env(L"CDROM"), L"kept");
}

TEST_F(ProgramEnvTest, EditorTakesSelfRootAndDriveFromTheProjectFolder) {
  SourceOverride = true;
  SourceOverrideFolder = L"D:\\Projects\\Dist";
  // The tag and the root are given values that would show up if the search or the root setting
  // still counted; the project folder has to win over both.
  SourceTagFile = L"never searched";
  RootInstallDir = L"C:\\elsewhere";
  EXPECT_EQ(FindSourceDrive(), L"D:");
  EXPECT_EQ(InitSelfVar(), L"D:\\Projects\\Dist");
  EXPECT_EQ(InitRootVar(), L"D:\\Projects\\Dist");
  EXPECT_EQ(Env(L"CDROM"), L"D:");
  EXPECT_EQ(Env(L"SELF"), L"D:\\Projects\\Dist");
  EXPECT_EQ(Env(L"ROOT"), L"D:\\Projects\\Dist");
}

TEST_F(ProgramEnvTest, SystemValuesComeFromThe64BitView) {
  const std::wstring key = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  base::TRegistry r64(HKEY_LOCAL_MACHINE, base::TRegView::View64),
      r32(HKEY_LOCAL_MACHINE, base::TRegView::View32);
  ASSERT_TRUE(r64.OpenKey(key, false));
  ASSERT_TRUE(r32.OpenKey(key, false));
  std::wstring old64, old32;
  r64.ReadString(L"RegisteredOrganization", old64);
  r32.ReadString(L"RegisteredOrganization", old32);
  r64.WriteString(L"RegisteredOrganization", L"Org of the 64-bit view");
  r32.WriteString(L"RegisteredOrganization", L"Org of the 32-bit view");
  std::wstring back32;
  r32.ReadString(L"RegisteredOrganization", back32);
  InitProgramEnvironment();
  // Taken before the old values go back, and the checks follow only after that, so a failed check
  // cannot leave the test strings in the registry.
  std::wstring seen = Env(L"RegOrg");
  r64.WriteString(L"RegisteredOrganization", old64);
  r32.WriteString(L"RegisteredOrganization", old32);
  if (back32 != L"Org of the 32-bit view") GTEST_SKIP() << "the two views share this key here";
  EXPECT_EQ(seen, L"Org of the 64-bit view");
  EXPECT_TRUE(Is64BitOS);
  EXPECT_EQ(Env(L"Bits"), L"x64");
}

TEST_F(ProgramEnvTest, ConfigFileIsFoundBesideTheInstaller) {
  cfgtest::TScratch dir(L"locate");
  std::wstring here = cfgtest::ThisFolder();
  std::wstring sub = L"zcfg_locate";
  // A relative /ini name is resolved against the folder of the running exe, so the file has to be
  // placed there and not in the scratch folder.
  base::ForceDirectories(here + L"\\" + sub);
  base::WriteTextFile(here + L"\\" + sub + L"\\set.ini", L"[Setup]\r\n", base::TTextEncoding::Ansi);
  std::wstring abs = dir.Write(L"abs.ini", L"[Setup]\r\n");
  SetEnvVar(L"ZCFG_DIR", dir.Dir());
  struct {
    const wchar_t* commandLine;
    std::wstring expected;
  } cases[] = {
      {L"x.exe /ini:zcfg_locate\\set.ini", here + L"\\zcfg_locate\\set.ini"},  // not the current folder
      {L"x.exe /ini:|%ZCFG_DIR%\\abs.ini", abs},
      {L"x.exe /ini:%ZCFG_DIR%\\abs.ini", abs},
      {L"x.exe /ini:zcfg_locate\\missing.ini", L""},
      {L"x.exe", L""},  // no ZELVAR.INI beside the tests
  };
  // The current folder is moved to the scratch folder, which has no zcfg_locate, so a lookup
  // relative to it would fail the first row.
  SetCurrentDirectoryW(dir.Dir().c_str());
  for (auto& c : cases) {
    base::SetCommandLineForTest(c.commandLine);
    EXPECT_EQ(GetConfigFileName(), c.expected) << base::WideToUtf8(c.commandLine);
  }
  // These lie outside the scratch folder and are removed by hand, the file first because
  // RemoveDirectoryW refuses a folder with contents.
  DeleteFileW((here + L"\\" + sub + L"\\set.ini").c_str());
  RemoveDirectoryW((here + L"\\" + sub).c_str());
}

TEST_F(ProgramEnvTest, LogFileFromSwitchOrSet) {
  cfgtest::TScratch dir(L"log");
  SetEnvVar(L"ZCFG_LOGDIR", dir.Dir());
  std::wstring on =
      dir.Write(L"on.ini", L"[Setup]\r\nLogFile=%ZCFG_LOGDIR%\\install.txt\r\nDetaliseLog=0\r\n");
  std::wstring off = dir.Write(L"off.ini", L"[Setup]\r\nLogInstall=0\r\n");
  std::wstring plain = dir.Write(L"plain.ini", L"[Setup]\r\n");

  base::SetCommandLineForTest(L"x.exe /ini:" + on);
  EXPECT_EQ(GetLogFileName(), dir.Dir() + L"\\install.txt");
  EXPECT_FALSE(DetailedLog);
  base::SetCommandLineForTest(L"x.exe /ini:" + off);
  EXPECT_EQ(GetLogFileName(), L"");
  base::SetCommandLineForTest(L"x.exe /ini:" + plain);
  EXPECT_EQ(GetLogFileName(), ExpandEnvStr(L"%SystemDrive%\\InstallLog.txt"));
  base::SetCommandLineForTest(L"x.exe /ini:missing.ini");
  EXPECT_EQ(GetLogFileName(), L"");

  // The switch wins and turns on detailed logging, which the set's
  // DetaliseLog=0 does not turn off again.
  base::SetCommandLineForTest(L"x.exe /ini:" + on + L" /logfile:%ZCFG_LOGDIR%\\switch.txt");
  EXPECT_EQ(GetLogFileName(), dir.Dir() + L"\\switch.txt");
  EXPECT_TRUE(DetailedLog);
  ASSERT_TRUE(ReadCommonConfig(on, false));
  // Two separate flags: loading the set writes DetaliseLog, while DetailedLog keeps what the
  // switch turned on.
  EXPECT_FALSE(DetaliseLog);
  EXPECT_TRUE(DetailedLog);
}

TEST_F(ProgramEnvTest, AnswersFileTempFolderAndElevation) {
  ConfigFileName = L"C:\\dist\\MySet.ini";
  // Only the base name comes from the set: C:\dist\MySet.ini gives MySet.SET in the folder of the
  // tests, and no name at all gives ZELVAR.SET.
  EXPECT_EQ(FindAnswersFile(), cfgtest::ThisFolder() + L"\\MySet.SET");
  ConfigFileName.clear();
  EXPECT_EQ(FindAnswersFile(), cfgtest::ThisFolder() + L"\\ZELVAR.SET");

  cfgtest::TScratch dir(L"temp");
  TempDir = dir.Dir() + L"\\a\\b";
  // The check creates the missing levels a and b itself and leaves no test file behind.
  EXPECT_TRUE(TempDirWritable());
  EXPECT_TRUE(base::DirectoryExists(dir.Dir() + L"\\a\\b"));
  EXPECT_FALSE(base::FileExists(dir.Dir() + L"\\a\\b\\$tq_install$.test"));
  dir.Write(L"file", L"x");
  // A folder cannot be created below a plain file, whatever rights the process has, so this
  // failure is certain.
  TempDir = dir.Path(L"file") + L"\\below";
  EXPECT_FALSE(TempDirWritable());

  // Wine runs every process as administrator: no restart, whatever is asked.
  base::SetCommandLineForTest(L"x.exe /asadmin");
  EXPECT_FALSE(NeedsAdminRestart());
}
