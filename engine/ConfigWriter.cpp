#include "engine/ConfigWriter.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Str.h"
#include "base/TextFile.h"
#include "engine/ChkSumm.h"
#include "engine/CommonProc.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/SoftwareTree.h"

namespace {

TSaveFault LastFault;

// Keys in writing order go to a sink. With the non-default option a key at
// its default is not passed on.
class TKeyWriter {
 public:
  explicit TKeyWriter(bool nonDefaultOnly) : nd_(nonDefaultOnly) {}
  virtual ~TKeyWriter() = default;

  void Section(std::wstring_view s) { section_ = s; }
  void Always(std::wstring_view key, std::wstring_view value) { Emit(section_, key, value); }
  void Str(std::wstring_view key, std::wstring_view value) {
    if (!nd_ || !value.empty()) Always(key, value);
  }
  // omitWhen: the value at which the non-default option leaves the key out.
  void Bool(std::wstring_view key, bool value, bool omitWhen) {
    if (!nd_ || value != omitWhen) BoolAlways(key, value);
  }
  void BoolAlways(std::wstring_view key, bool value) { Always(key, value ? L"1" : L"0"); }
  void Int(std::wstring_view key, int value, int omitWhen) {
    if (!nd_ || value != omitWhen) IntAlways(key, value);
  }
  void IntAlways(std::wstring_view key, int value) { Always(key, Digits(value)); }
  // Command1... numbered densely from 1.
  void Commands(const base::TStringList& lines) {
    int n = 1;
    std::wstring key;
    for (const auto& line : lines) {
      if (nd_ && line.empty()) continue;
      key = L"Command";
      key += Digits(n++);
      Always(key, line);
    }
  }
  bool NonDefaultOnly() const { return nd_; }

 protected:
  virtual void Emit(std::wstring_view section, std::wstring_view key, std::wstring_view value) = 0;

 private:
  // Decimal text in a buffer of this writer (valid until the next call).
  std::wstring_view Digits(int v) {
    wchar_t* end = digits_ + sizeof digits_ / sizeof digits_[0];
    wchar_t* p = end;
    unsigned long long u = v < 0 ? -(long long)v : v;
    do *--p = wchar_t(L'0' + u % 10);
    while (u /= 10);
    if (v < 0) *--p = L'-';
    return std::wstring_view(p, end - p);
  }

  bool nd_;
  std::wstring section_;
  wchar_t digits_[24];
};

struct TKeyValue {
  std::wstring section;
  std::wstring key;
  std::wstring value;
};

// Keeps the keys, for an INI object.
class TKeyList : public TKeyWriter {
 public:
  using TKeyWriter::TKeyWriter;
  const std::vector<TKeyValue>& Keys() const { return keys_; }

 protected:
  void Emit(std::wstring_view section, std::wstring_view key, std::wstring_view value) override {
    keys_.push_back({std::wstring(section), std::wstring(key), std::wstring(value)});
  }

 private:
  std::vector<TKeyValue> keys_;
};

bool HasLineBreak(std::wstring_view s) { return s.find_first_of(L"\r\n") != std::wstring_view::npos; }

// Trimmed as base::Trim trims (every control character and the blank).
std::wstring_view TrimView(std::wstring_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= L' ') ++b;
  while (e > b && s[e - 1] <= L' ') --e;
  return s.substr(b, e - b);
}

bool Fail(const TSaveFault& fault) {
  LastFault = fault;
  return false;
}

bool Fail(TSaveFaultKind kind, std::wstring_view a = {}, std::wstring_view b = {}, std::wstring_view c = {}) {
  return Fail(TSaveFault{kind, {std::wstring(a), std::wstring(b), std::wstring(c)}});
}

// A value with a line break would end its line early and the rest would
// be read as lines of their own.
TSaveFault LineBreakFault(std::wstring_view section, std::wstring_view key) {
  return {TSaveFaultKind::ValueLineBreak, {std::wstring(key), std::wstring(section), L""}};
}

bool CheckValues(const std::vector<TKeyValue>& keys, TSaveFault& fault) {
  for (auto& kv : keys)
    if (HasLineBreak(kv.value) || HasLineBreak(kv.key)) {
      fault = LineBreakFault(kv.section, kv.key);
      return false;
    }
  return true;
}

// A key that reads back as itself: not empty, no "=", not a comment or a
// section header, no line break.
bool ValidKey(std::wstring_view key) {
  std::wstring k = base::Trim(key);
  return !k.empty() && k.find(L'=') == std::wstring::npos && k[0] != L';' && k[0] != L'[' && !HasLineBreak(k);
}

// A line of the file, with the blank line that SpaceIniSections puts
// before every line holding "[".
void AppendSpacedLine(std::wstring& out, std::wstring_view line) {
  if (!line.empty() && line.find(L'[') != std::wstring_view::npos) out += L"\r\n";
  out += line;
  out += L"\r\n";
}

// One program's section as TMemIniFile would write it, spaced as
// SpaceIniSections spaces it. The program sections come last, so SaveConfig
// adds them as text: a large set held as INI lines would cost several times
// its size in memory.
class TSectionText : public TKeyWriter {
 public:
  using TKeyWriter::TKeyWriter;
  void Start() {
    text_.clear();
    started_ = false;
  }
  const std::wstring& Text() const { return text_; }
  const TSaveFault& Error() const { return error_; }

 protected:
  void Emit(std::wstring_view section, std::wstring_view key, std::wstring_view value) override {
    if (!started_) {
      line_ = L"[";
      line_ += section;
      line_ += L"]";
      AppendSpacedLine(text_, line_);
      started_ = true;
    }
    if ((HasLineBreak(key) || HasLineBreak(value)) && error_.Kind == TSaveFaultKind::None)
      error_ = LineBreakFault(section, key);
    line_ = TrimView(key);
    line_ += L'=';
    line_ += TrimView(value);
    AppendSpacedLine(text_, line_);
  }

 private:
  std::wstring text_, line_;
  TSaveFault error_;
  bool started_ = false;
};

// The file's bytes, in the encoding of the set: UTF-16LE with its byte-order
// mark, or the ANSI code page, which must hold every character.
class TSetBytes {
 public:
  explicit TSetBytes(base::TTextEncoding enc) : ansi_(enc == base::TTextEncoding::Ansi) {
    if (!ansi_) bytes_ = "\xFF\xFE";
  }
  void Append(std::wstring_view text) {
    if (!ansi_) {
      bytes_.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
      return;
    }
    std::string a = base::WideToAnsi(text);
    if (base::AnsiToWide(a) != text) lossy_ = true;
    bytes_ += a;
  }
  // Room for the whole file, judged from the part written so far.
  void Expect(double fractionDone) {
    if (fractionDone > 0) bytes_.reserve((size_t)(bytes_.size() / fractionDone * 1.05) + 4096);
  }
  bool Lossy() const { return lossy_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  bool ansi_;
  bool lossy_ = false;
  std::string bytes_;
};

void Put(base::TMemIniFile& ini, const std::vector<TKeyValue>& keys) {
  for (auto& kv : keys) ini.WriteString(kv.section, kv.key, kv.value);
}

std::wstring ListValue(const std::vector<int>& list) {
  std::wstring r;
  for (int n : list) r += ItemSectionName(n) + L";";
  return r;
}

void CloseWithSemicolon(std::wstring& presets) {
  if (!presets.empty() && presets.back() != L';') presets += L';';
}

void CollectItem(TKeyWriter& k, TInstallItem& item) {
  k.Section(ItemSectionName(item.Number));
  k.Always(L"Group", item.Group);
  k.Always(L"Caption", item.Caption);
  k.Always(L"Description", item.Description);
  k.Str(L"Publisher", item.Publisher);
  k.Str(L"PublisherURL", item.PublisherURL);
  k.Str(L"Depends", DependsListValue(item));
  k.Str(L"DependsOr", DependsOrListValue(item));
  k.Str(L"Exclude", ExcludeListValue(item));
  k.Str(L"Folder", item.Folder);
  k.Str(L"CheckTagFile", item.CheckTagFile);
  k.Str(L"IconFile", item.IconFileName);
  k.Int(L"IconNumber", item.IconNumber, -1);
  k.Str(L"ScreenShotImage", item.ScreenShotImage);
  k.Str(L"NfoFileName", item.NfoFileName);
  k.Bool(L"MinToTray", item.MinToTray, false);
  k.Str(L"PreRegFile", item.PreRegFile);
  k.Commands(item.Commands);
  k.Str(L"PostRegFile", item.PostRegFile);
  k.Int(L"KillWait", item.KillWait, 0);
  k.Str(L"WinMinVer", item.WinMinVer);
  k.Str(L"WinMaxVer", item.WinMaxVer);
  if (!k.NonDefaultOnly() || item.WinBits != L"ALL") k.Always(L"WinBits", item.WinBits);
  k.Bool(L"RunAsNative64bitApp", item.RunAsNative64bitApp, false);
  k.Bool(L"Default", item.SelectDefault, false);
  CloseWithSemicolon(item.Presets);
  CloseWithSemicolon(item.VisibleInPresets);
  k.Str(L"Presets", item.Presets);
  k.Str(L"VisibleInPresets", item.VisibleInPresets);
  k.Bool(L"Fixed", item.Fixed, false);
  k.Bool(L"Visible", item.Visible, true);
  k.Bool(L"RebootNeed", item.RebootNeed, false);
}

// When the non-default option leaves a common setting out.
enum class TOmit { Never, Empty, Default };

void CollectSetting(TKeyWriter& k, std::wstring_view key, const std::wstring& value, const wchar_t* def,
                    TOmit omit) {
  bool leaveOut = (omit == TOmit::Empty && value.empty()) || (omit == TOmit::Default && value == def);
  if (!k.NonDefaultOnly() || !leaveOut) k.Always(key, value);
}

void CollectSetting(TKeyWriter& k, std::wstring_view key, bool value, int def, TOmit omit) {
  if (!k.NonDefaultOnly() || omit == TOmit::Never || value != (def != 0)) k.BoolAlways(key, value);
}

void CollectSetting(TKeyWriter& k, std::wstring_view key, int value, int def, TOmit omit) {
  if (!k.NonDefaultOnly() || omit == TOmit::Never || value != def) k.IntAlways(key, value);
}

#define ZW_(s) L##s
#define ZW(s) ZW_(s)

// [Common_Info], [Setup], [Preinstall] and [Postinstall].
void CollectCommonSettings(TKeyWriter& k) {
#define CONFIG_SETTING(section, variable, key, type, def, omit) \
  k.Section(ZW(#section));                                      \
  CollectSetting(k, ZW(#key), variable, def, TOmit::omit);
#define CONFIG_CORE_SETTING CONFIG_SETTING
#define CONFIG_COMMANDS(section, list) k.Commands(list);
#include "engine/ConfigSettings.def"
}

void CollectUserButtons(TKeyWriter& k) {
  for (int i = 1; i <= 3; ++i) {
    const TUserFuncItem& u = UserFuncItems[i];
    k.Section(L"UserButton_" + base::IntToStr(i));
#define CONFIG_BUTTON(field, key, type, def, omit) CollectSetting(k, ZW(#key), u.field, def, TOmit::omit);
#include "engine/ConfigSettings.def"
  }
}

void CollectPresetsAndVariables(TKeyWriter& k) {
  k.Section(L"SoftwarePreSets");
  for (auto& p : PresetList)
    if (!k.NonDefaultOnly() || !p.Text.empty()) k.Always(base::IntToStr(p.Number), p.Text);
  k.Section(L"UserEnvironmentVariable");
  for (int i = 0; i < UserEnvVars.Count(); ++i) k.Always(UserEnvVars.Name(i), UserEnvVars.ValueFromIndex(i));
}

// Trimmed as the reader trims the key: a blank between the marker and the
// name would stay in the name read back, and the programs, whose Group is
// trimmed, would no longer find their group.
std::wstring GroupLineName(const TInstallGroup& g) {
  std::wstring name = base::Trim(g.Group);
  if (g.Blocked) return L"#" + name;
  if (g.Expandet) return L"+" + name;
  return name;
}

bool GroupIsWritten(const TInstallGroup& g, bool workOnly, bool keepEmptyGroups) {
  if (g.ItemList.empty()) return keepEmptyGroups && !workOnly;
  return !workOnly || GroupHasWork(g);
}

// The reader takes Command1 to Command99 and the preset keys 1 to 99 only.
constexpr int kMaxListNumber = 99;

int WrittenCommandCount(const base::TStringList& lines, bool nonDefaultOnly) {
  if (!nonDefaultOnly) return lines.Count();
  return (int)std::count_if(lines.begin(), lines.end(), [](const std::wstring& l) { return !l.empty(); });
}

// owner: the section of a command list, or the caption of a program.
bool CommandsFit(const base::TStringList& lines, bool nonDefaultOnly, TSaveFaultKind kind,
                 std::wstring_view owner) {
  if (WrittenCommandCount(lines, nonDefaultOnly) <= kMaxListNumber) return true;
  return Fail(kind, owner);
}

// The command lists and presets that will be written, checked to read back
// as themselves.
bool CheckLists(bool nonDefaultOnly) {
  if (!CommandsFit(PreInstallCommands, nonDefaultOnly, TSaveFaultKind::SectionTooManyCommands,
                   L"Preinstall") ||
      !CommandsFit(PostInstallCommands, nonDefaultOnly, TSaveFaultKind::SectionTooManyCommands,
                   L"Postinstall"))
    return false;
  std::unordered_set<int> numbers;
  for (auto& p : PresetList) {
    if (nonDefaultOnly && p.Text.empty()) continue;
    if (p.Number < 1 || p.Number > kMaxListNumber)
      return Fail(TSaveFaultKind::PresetNumberRange, base::IntToStr(p.Number));
    if (!numbers.insert(p.Number).second)
      return Fail(TSaveFaultKind::PresetsShareNumber, base::IntToStr(p.Number));
  }
  return true;
}

// The groups and programs that will be written, checked to read back as
// themselves.
bool CheckPrograms(bool workOnly, bool nonDefaultOnly, bool keepEmptyGroups, const TKeyList& common) {
  std::unordered_map<int, const TInstallItem*> numbers;
  std::unordered_map<std::wstring, const TInstallGroup*> names;
  for (auto& g : GroupList) {
    if (!GroupIsWritten(*g, workOnly, keepEmptyGroups)) continue;
    std::wstring line = GroupLineName(*g);
    std::wstring name = base::Trim(g->Group);
    bool markerInName = !name.empty() && (name[0] == L'+' || name[0] == L'#');
    if (!ValidKey(line) || (markerInName && line == name)) return Fail(TSaveFaultKind::GroupName, g->Group);
    if (HasLineBreak(g->Description)) return Fail(LineBreakFault(L"SoftwareGroup", line));
    if (!names.emplace(base::UpperCase(base::Trim(g->Group)), g.get()).second)
      return Fail(TSaveFaultKind::GroupNamedTwice, g->Group);
    for (auto& it : g->ItemList) {
      if (workOnly && !ItemHasWork(*it)) continue;
      if (it->Number < 0) return Fail(TSaveFaultKind::ProgramNumber, it->Caption);
      if (!CommandsFit(it->Commands, nonDefaultOnly, TSaveFaultKind::ProgramTooManyCommands, it->Caption))
        return false;
      auto [at, added] = numbers.emplace(it->Number, it.get());
      if (!added)
        return Fail(TSaveFaultKind::ProgramsShareNumber, at->second->Caption, it->Caption,
                    base::IntToStr(it->Number));
    }
  }
  std::unordered_set<std::wstring> variables;
  for (auto& kv : common.Keys()) {
    if (kv.section != L"UserEnvironmentVariable") continue;
    if (!ValidKey(kv.key)) return Fail(TSaveFaultKind::VariableName, kv.key);
    // One key of the INI object holds one line: the second would replace the first.
    if (!variables.insert(base::UpperCase(base::Trim(kv.key))).second)
      return Fail(TSaveFaultKind::VariableNamedTwice, kv.key);
  }
  return true;
}

}  // namespace

const TSaveFaultTexts EnglishSaveFaultTexts = {
    L"",
    L"No file name given.",
    L"The value of %0:s in [%1:s] holds a line break.",
    L"The group name \"%0:s\" cannot be written as a line of [SoftwareGroup].",
    L"Two groups are named \"%0:s\" (letter case aside); their programs would merge.",
    L"The program \"%0:s\" has no valid number.",
    L"The programs \"%0:s\" and \"%1:s\" share the number %2:s; their sections would merge.",
    L"[%0:s] has more than 99 commands; a set holds Command1 to Command99 only.",
    L"The program \"%0:s\" has more than 99 commands; a set holds Command1 to Command99 only.",
    L"The preset number %0:s is outside 1 to 99.",
    L"Two presets share the number %0:s.",
    L"The user variable \"%0:s\" cannot be written as a line of [UserEnvironmentVariable].",
    L"Two user variables are named \"%0:s\" (letter case aside).",
    L"The set holds characters that the ANSI code page cannot hold; save it as UTF-16.",
    L"The file %0:s could not be written (error %1:s).",
};

const TSaveFault& SaveConfigFault() { return LastFault; }

std::wstring SaveFaultText(const TSaveFault& fault, const TSaveFaultTexts& texts) {
  const wchar_t* text = texts[(size_t)fault.Kind];
  const auto& p = fault.Params;
  return SafeFormat(text ? text : L"", {p[0], p[1], p[2]});
}

std::wstring SaveConfigError() { return SaveFaultText(LastFault, EnglishSaveFaultTexts); }

std::wstring ItemSectionName(int number) {
  std::wstring digits = base::IntToStr(number < 0 ? -(long long)number : number);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), L'0');
  return (number < 0 ? L"Installitem_-" : L"Installitem_") + digits;
}

std::wstring DependsListValue(const TInstallItem& item) { return ListValue(item.DependsList); }
std::wstring DependsOrListValue(const TInstallItem& item) { return ListValue(item.DependsOrList); }
std::wstring ExcludeListValue(const TInstallItem& item) { return ListValue(item.ExcludeList); }

bool WriteInstallItem(base::TMemIniFile* ini, TInstallItem* item, bool nonDefaultOnly) {
  if (!ini || !item) return false;
  TKeyList k(nonDefaultOnly);
  CollectItem(k, *item);
  TSaveFault error;
  if (!CheckValues(k.Keys(), error)) return false;
  Put(*ini, k.Keys());
  return true;
}

std::wstring SpaceIniText(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size() + text.size() / 16);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(L"\r\n", pos);
    if (end == std::wstring_view::npos) end = text.size();
    AppendSpacedLine(out, text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == L'\r') ++pos;
    if (pos < text.size() && text[pos] == L'\n') ++pos;
  }
  return out;
}

bool SpaceIniSections(const std::wstring& fileName) {
  std::wstring text;
  base::TTextEncoding enc;
  if (!base::ReadTextFile(fileName, text, enc)) return false;
  return base::WriteTextFile(fileName, SpaceIniText(text), enc);
}

bool SaveConfig(const std::wstring& fileName, bool workOnly, bool nonDefaultOnly, bool keepEmptyGroups) {
  LastFault = {};
  if (fileName.empty()) return Fail(TSaveFaultKind::NoFileName);

  TKeyList common(nonDefaultOnly);
  CollectCommonSettings(common);
  CollectUserButtons(common);
  CollectPresetsAndVariables(common);
  if (!CheckPrograms(workOnly, nonDefaultOnly, keepEmptyGroups, common) || !CheckLists(nonDefaultOnly))
    return false;
  if (!CheckValues(common.Keys(), LastFault)) return false;

  std::unique_ptr<base::TMemIniFile> ini = OpenConfigForWrite(fileName);
  Put(*ini, common.Keys());
  for (auto& g : GroupList)
    if (GroupIsWritten(*g, workOnly, keepEmptyGroups))
      ini->WriteString(L"SoftwareGroup", GroupLineName(*g), g->Description);

  // The blank lines go in before the bytes are made, so that the checksum
  // is that of the file as it lies on disk.
  TSetBytes out(ini->Encoding());
  out.Append(SpaceIniText(ini->GetText()));
  ini.reset();
  size_t total = 0, done = 0;
  for (auto& g : GroupList) total += g->ItemList.size();
  TSectionText section(nonDefaultOnly);
  for (auto& g : GroupList)
    for (auto& it : g->ItemList) {
      ++done;
      if (workOnly && !ItemHasWork(*it)) continue;
      section.Start();
      CollectItem(section, *it);
      if (section.Error().Kind != TSaveFaultKind::None) return Fail(section.Error());
      out.Append(section.Text());
      // Growing a large buffer by doubling would hold it twice for a while.
      if (total >= 1000 && done == total / 20) out.Expect(done / (double)total);
    }
  if (out.Lossy()) return Fail(TSaveFaultKind::AnsiLoss);
  const std::string& bytes = out.Bytes();
  if (!base::WriteFileBytesAtomic(fileName, bytes)) {
    DWORD code = GetLastError();
    return Fail(TSaveFaultKind::FileNotWritten, fileName, base::UIntToStr(code));
  }
  ConfigCrc = UpdateCrc32(0xFFFFFFFFu, bytes.data(), bytes.size()) ^ 0xFFFFFFFFu;
  return true;
}
