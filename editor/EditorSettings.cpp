#include "editor/EditorSettings.h"

#include "base/Files.h"
#include "base/Str.h"
#include "base/TextFile.h"

namespace editor {

// The names also serve as the keys under ControlState, so a renamed entry no longer finds its
// saved state and starts from the default given here.
const std::array<TCollapsibleBoxName, CollapsibleBoxCount> CollapsibleBoxNames = {{
    {L"OemInfoGb", false},
    {L"GlobalPropGb", false},
    {L"InterfacePropGb", true},
    {L"UseeEnvVarGb", true},
    {L"PreInstallGb", false},
    {L"PostInstallGb", false},
    {L"FinishActionGb", true},
    {L"UserButton1Gb", true},
    {L"UserButton2Gb", true},
    {L"UserButton3Gb", true},
    {L"PresetGb", false},
    {L"PresetPageGb", false},
    {L"PrgItemPropGb", false},
    {L"PrgItemExtPropGb", false},
    {L"PrgItemExDpGb", true},
    {L"PrgItemCommandGb", true},
    {L"PrgItemRegGb", true},
    {L"PrgItemCheckTagGb", true},
}};

int CollapsibleBoxIndex(const std::wstring& name) {
  for (int i = 0; i < CollapsibleBoxCount; ++i)
    if (name == CollapsibleBoxNames[i].Name) return i;
  return -1;
}

TEditorSettings::TEditorSettings() {
  for (int i = 0; i < CollapsibleBoxCount; ++i) BoxCollapsed[i] = CollapsibleBoxNames[i].Collapsed;
}

std::wstring EditorSettingsFile() { return base::ChangeFileExt(base::ModuleFileName(), L".cfg"); }

namespace {

constexpr wchar_t kProjects[] = L"Projects";
constexpr wchar_t kFormState[] = L"FormState";
constexpr wchar_t kControlState[] = L"ControlState";
// Marks a key the file lacks: no profile value holds it.
constexpr wchar_t kAbsent[] = L"\x01";

// kAbsent is passed as the default answer: when it comes back the key is missing, and out stays as
// it was. A key that is present but empty gives true and an empty string. A value longer than 4095
// characters is cut there, as the buffer also holds the closing NUL.
bool ReadRaw(const std::wstring& file, const wchar_t* section, const wchar_t* key, std::wstring& out) {
  std::wstring buf(4096, L'\0');
  DWORD n = GetPrivateProfileStringW(section, key, kAbsent, buf.data(), (DWORD)buf.size(), file.c_str());
  buf.resize(n);
  if (buf == kAbsent) return false;
  out = buf;
  return true;
}

void ReadText(const std::wstring& file, const wchar_t* section, const wchar_t* key, std::wstring& value) {
  ReadRaw(file, section, key, value);
}

void ReadInt(const std::wstring& file, const wchar_t* section, const wchar_t* key, int& value) {
  std::wstring text;
  int v;
  if (ReadRaw(file, section, key, text) && base::TryStrToInt(base::Trim(text), v)) value = v;
}

void ReadBool(const std::wstring& file, const wchar_t* section, const wchar_t* key, bool& value) {
  // v starts from the present value, so a missing or unreadable key brings the same state back.
  // Every number except 0 counts as true.
  int v = value ? 1 : 0;
  ReadInt(file, section, key, v);
  value = v != 0;
}

bool Write(const std::wstring& file, const wchar_t* section, const wchar_t* key, const std::wstring& v) {
  return WritePrivateProfileStringW(section, key, v.c_str(), file.c_str()) != FALSE;
}

bool WriteInt(const std::wstring& file, const wchar_t* section, const wchar_t* key, int v) {
  return Write(file, section, key, base::IntToStr(v));
}

// The profile functions write Unicode only into a file that begins with a
// UTF-16 byte-order mark; into any other they write the ANSI code page, which
// loses a folder name outside it. A missing file is made as an empty UTF-16
// one, and one of another encoding (an older editor's ANSI file) is turned
// into UTF-16 with its keys kept.
bool MakeUnicodeFile(const std::wstring& file) {
  std::wstring text;
  base::TTextEncoding encoding = base::TTextEncoding::Ansi;
  if (base::FileExists(file)) {
    if (!base::ReadTextFile(file, text, encoding)) return false;
    if (encoding == base::TTextEncoding::Utf16LE) return true;
  }
  return base::WriteTextFile(file, text, base::TTextEncoding::Utf16LE);
}

}  // namespace

void ReadEditorSettings(const std::wstring& file, TEditorSettings& s) {
  ReadText(file, kProjects, L"LastProject", s.LastProject);
  ReadText(file, kProjects, L"LastRootDir", s.LastRootDir);
  // Read before the bounds, because the value just loaded decides whether they are read at all.
  ReadBool(file, kFormState, L"Maximize", s.Maximize);
  if (!s.Maximize) {
    ReadInt(file, kFormState, L"Left", s.Left);
    ReadInt(file, kFormState, L"Top", s.Top);
    ReadInt(file, kFormState, L"Width", s.Width);
    ReadInt(file, kFormState, L"Height", s.Height);
  }
  for (int i = 0; i < CollapsibleBoxCount; ++i)
    ReadBool(file, kControlState, CollapsibleBoxNames[i].Name, s.BoxCollapsed[i]);
  ReadBool(file, kControlState, L"ReturnToFirstPageRbChecked", s.ReturnToFirstPage);
  ReadBool(file, kControlState, L"RunTestAfterSaveCbChecked", s.RunTestAfterSave);
  ReadBool(file, kControlState, L"SaveAsUnicodeCbChecked", s.SaveAsUnicode);
}

bool WriteEditorSettings(const std::wstring& file, const TEditorSettings& s) {
  bool ok = MakeUnicodeFile(file);
  ok = Write(file, kProjects, L"LastProject", s.LastProject) && ok;
  ok = Write(file, kProjects, L"LastRootDir", s.LastRootDir) && ok;
  if (!s.Maximize) {
    ok = WriteInt(file, kFormState, L"Left", s.Left) && ok;
    ok = WriteInt(file, kFormState, L"Top", s.Top) && ok;
    ok = WriteInt(file, kFormState, L"Width", s.Width) && ok;
    ok = WriteInt(file, kFormState, L"Height", s.Height) && ok;
  }
  ok = WriteInt(file, kFormState, L"Maximize", s.Maximize) && ok;
  for (int i = 0; i < CollapsibleBoxCount; ++i)
    ok = WriteInt(file, kControlState, CollapsibleBoxNames[i].Name, s.BoxCollapsed[i]) && ok;
  ok = WriteInt(file, kControlState, L"ReturnToFirstPageRbChecked", s.ReturnToFirstPage) && ok;
  ok = WriteInt(file, kControlState, L"RunTestAfterSaveCbChecked", s.RunTestAfterSave) && ok;
  ok = WriteInt(file, kControlState, L"SaveAsUnicodeCbChecked", s.SaveAsUnicode) && ok;
  return ok;
}

}  // namespace editor
