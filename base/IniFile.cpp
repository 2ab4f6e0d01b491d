#include "base/IniFile.h"

#include "base/Str.h"

namespace base {

TMemIniFile::TMemIniFile(const std::wstring& fileName) : fileName_(fileName) {
  std::wstring text;
  if (ReadTextFile(fileName, text, encoding_)) {
    loaded_ = true;
    SetText(text);
  }
}

void TMemIniFile::Clear() {
  preamble_.clear();
  sections_.clear();
  index_.clear();
}

void TMemIniFile::SetText(std::wstring_view t) {
  Clear();
  size_t crlf = t.find(L"\r\n");
  size_t lf = t.find(L'\n');
  lineBreak_ = (lf != std::wstring_view::npos && (crlf == std::wstring_view::npos || lf < crlf)) ? L"\n" : L"\r\n";
  finalBreak_ = t.empty() || t.back() == L'\n' || t.back() == L'\r';
  Section* cur = nullptr;
  size_t pos = 0;
  while (pos < t.size()) {
    size_t end = t.find_first_of(L"\r\n", pos);
    if (end == std::wstring_view::npos) end = t.size();
    std::wstring_view raw = t.substr(pos, end - pos);
    pos = end;
    if (pos < t.size() && t[pos] == L'\r') ++pos;
    if (pos < t.size() && t[pos] == L'\n') ++pos;

    std::wstring trimmed = Trim(raw);
    if (trimmed.size() >= 2 && trimmed.front() == L'[' && trimmed.back() == L']') {
      auto s = std::make_unique<Section>();
      s->name = Trim(std::wstring_view(trimmed).substr(1, trimmed.size() - 2));
      s->header = std::wstring(raw);
      cur = s.get();
      index_.try_emplace(UpperCase(s->name), cur);
      sections_.push_back(std::move(s));
      continue;
    }
    if (!cur) {
      preamble_.emplace_back(raw);
      continue;
    }
    Line line;
    line.raw = std::wstring(raw);
    size_t eq = trimmed.find(L'=');
    if (!trimmed.empty() && trimmed[0] != L';' && eq != std::wstring::npos && eq > 0) {
      line.key = TrimRight(std::wstring_view(trimmed).substr(0, eq));
      line.upperKey = UpperCase(line.key);
      line.value = TrimLeft(std::wstring_view(trimmed).substr(eq + 1));
    }
    cur->lines.push_back(std::move(line));
  }
}

std::wstring TMemIniFile::GetText() const {
  std::vector<const std::wstring*> all;
  for (auto& l : preamble_) all.push_back(&l);
  for (auto& s : sections_) {
    all.push_back(&s->header);
    for (auto& l : s->lines) all.push_back(&l.raw);
  }
  std::wstring r;
  for (size_t i = 0; i < all.size(); ++i) {
    r += *all[i];
    if (i + 1 < all.size() || finalBreak_) r += lineBreak_;
  }
  return r;
}

bool TMemIniFile::UpdateFile() {
  if (fileName_.empty()) return false;
  return WriteTextFile(fileName_, GetText(), encoding_);
}

const TMemIniFile::Section* TMemIniFile::Find(std::wstring_view section) const {
  auto it = index_.find(UpperCase(Trim(section)));
  return it == index_.end() ? nullptr : it->second;
}

TMemIniFile::Section* TMemIniFile::Find(std::wstring_view section) {
  auto it = index_.find(UpperCase(Trim(section)));
  return it == index_.end() ? nullptr : it->second;
}

const TMemIniFile::Line* TMemIniFile::FindKey(const Section& s, std::wstring_view key) const {
  std::wstring k = UpperCase(Trim(key));
  for (auto& l : s.lines)
    if (!l.key.empty() && l.upperKey == k) return &l;
  return nullptr;
}

void TMemIniFile::Reindex() {
  index_.clear();
  for (auto& s : sections_) index_.try_emplace(UpperCase(s->name), s.get());
}

bool TMemIniFile::SectionExists(std::wstring_view section) const { return Find(section) != nullptr; }

bool TMemIniFile::ValueExists(std::wstring_view section, std::wstring_view key) const {
  const Section* s = Find(section);
  return s && FindKey(*s, key);
}

std::wstring TMemIniFile::ReadString(std::wstring_view section, std::wstring_view key,
                                     std::wstring_view def) const {
  const Section* s = Find(section);
  const Line* l = s ? FindKey(*s, key) : nullptr;
  return l ? l->value : std::wstring(def);
}

int TMemIniFile::ReadInteger(std::wstring_view section, std::wstring_view key, int def) const {
  const Section* s = Find(section);
  const Line* l = s ? FindKey(*s, key) : nullptr;
  return l ? StrToIntDef(l->value, def) : def;
}

bool TMemIniFile::ReadBool(std::wstring_view section, std::wstring_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  Section* s = Find(section);
  if (!s) {
    auto n = std::make_unique<Section>();
    n->name = Trim(section);
    n->header = L"[" + n->name + L"]";
    s = n.get();
    index_.try_emplace(UpperCase(s->name), s);
    sections_.push_back(std::move(n));
  }
  std::wstring k = Trim(key);
  std::wstring v = Trim(value);
  std::wstring uk = UpperCase(k);
  for (auto& l : s->lines) {
    if (!l.key.empty() && l.upperKey == uk) {
      if (l.value != v) {
        l.value = v;
        l.raw = l.key + L"=" + v;
      }
      return;
    }
  }
  // New keys go after the last non-blank line, before the blank lines that
  // separate this section from the next.
  size_t at = s->lines.size();
  while (at > 0 && Trim(s->lines[at - 1].raw).empty()) --at;
  Line line{k + L"=" + v, k, uk, v};
  s->lines.insert(s->lines.begin() + at, std::move(line));
}

void TMemIniFile::WriteInteger(std::wstring_view section, std::wstring_view key, int value) {
  WriteString(section, key, IntToStr(value));
}

void TMemIniFile::WriteBool(std::wstring_view section, std::wstring_view key, bool value) {
  WriteString(section, key, value ? L"1" : L"0");
}

void TMemIniFile::ReadSections(TStringList& out) const {
  out.Clear();
  for (auto& s : sections_) out.Add(s->name);
}

void TMemIniFile::ReadSection(std::wstring_view section, TStringList& keys) const {
  keys.Clear();
  if (const Section* s = Find(section))
    for (auto& l : s->lines)
      if (!l.key.empty()) keys.Add(l.key);
}

void TMemIniFile::ReadSectionValues(std::wstring_view section, TStringList& lines) const {
  lines.Clear();
  if (const Section* s = Find(section))
    for (auto& l : s->lines)
      if (!l.key.empty()) lines.Add(l.key + L"=" + l.value);
}

void TMemIniFile::EraseSection(std::wstring_view section) {
  std::wstring u = UpperCase(Trim(section));
  bool any = false;
  for (size_t i = sections_.size(); i-- > 0;) {
    if (UpperCase(sections_[i]->name) == u) {
      sections_.erase(sections_.begin() + i);
      any = true;
    }
  }
  if (any) Reindex();
}

void TMemIniFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
  Section* s = Find(section);
  if (!s) return;
  std::wstring k = UpperCase(Trim(key));
  for (size_t i = 0; i < s->lines.size(); ++i) {
    if (!s->lines[i].key.empty() && s->lines[i].upperKey == k) {
      s->lines.erase(s->lines.begin() + i);
      return;
    }
  }
}

void TIniFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  TMemIniFile::WriteString(section, key, value);
  lastWriteOk_ = UpdateFile();
}

void TIniFile::EraseSection(std::wstring_view section) {
  TMemIniFile::EraseSection(section);
  lastWriteOk_ = UpdateFile();
}

void TIniFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
  TMemIniFile::DeleteKey(section, key);
  lastWriteOk_ = UpdateFile();
}

}  // namespace base
