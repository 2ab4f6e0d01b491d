#include "editor/EditExtendetMenu.h"

#include "base/GdiHandle.h"

namespace editor {

const std::array<const wchar_t*, 5> BuiltInVarNames = {L"%SELF%", L"%SOURCE%", L"%CDROM%", L"%ROOT%",
                                                       L"%FOLDER%"};
const std::array<const wchar_t*, 16> SystemVarNames = {
    L"%ALLUSERSPROFILE%", L"%APPDATA%",      L"%ProgramFiles%", L"%CommonProgramFiles%",
    L"%SystemDrive%",     L"%SystemRoot%",   L"%windir%",       L"%HOMEDRIVE%",
    L"%HOMEPATH%",        L"%COMPUTERNAME%", L"%USERDOMAIN%",   L"%USERNAME%",
    L"%USERPROFILE%",     L"%TEMP%",         L"%TMP%",          L"%ComSpec%"};

namespace {

constexpr wchar_t kUndo[] = L"Отменить";
constexpr wchar_t kCut[] = L"Вырезать";
constexpr wchar_t kCopy[] = L"Копировать";
constexpr wchar_t kInsert[] = L"Вставить";
constexpr wchar_t kDelete[] = L"Удалить";
constexpr wchar_t kSelAll[] = L"Выделить все";
constexpr wchar_t kSysVar[] = L"Вставить переменную";

// Command ids: the edit commands from 1, the variables from 1000.
constexpr UINT kSysVarBase = 1000;

// A separator gets id 0, yet it still occupies an index in its list, so the ids of the items after
// it keep matching their positions.
void Append(HMENU menu, const TEditExtendetMenu::TItem& item, UINT id) {
  if (item.Caption == L"-") {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  AppendMenuW(menu, MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED), id, item.Caption.c_str());
}

}  // namespace

TEditExtendetMenu::TEditExtendetMenu() {
  Items = {{kUndo, true, [this] { Send(EM_UNDO); }},
           {L"-"},
           {kCut, true, [this] { Send(WM_CUT); }},
           {kCopy, true, [this] { Send(WM_COPY); }},
           {kInsert, true, [this] { Send(WM_PASTE); }},
           {kDelete, true, [this] { Send(WM_CLEAR); }},
           {L"-"},
           {kSelAll, true, [this] { Send(EM_SETSEL, 0, -1); }},
           {L"-"}};
  AddHeading(L"Внутренние переменные:");
  // The handler captures only the pointer; that holds because the names are string literals, which
  // live as long as the program.
  for (const wchar_t* v : BuiltInVarNames) SysVarItems.push_back({v, true, [this, v] { SysVarMiClick(v); }});
  AddHeading(L"Системные переменные:");
  for (const wchar_t* v : SystemVarNames) SysVarItems.push_back({v, true, [this, v] { SysVarMiClick(v); }});
}

// A heading is a disabled item without an action, followed by a separator, so it takes two
// positions in the submenu.
void TEditExtendetMenu::AddHeading(const wchar_t* caption) {
  SysVarItems.push_back({caption, false, nullptr});
  SysVarItems.push_back({L"-"});
}

TEditExtendetMenu::TItem* TEditExtendetMenu::Find(const std::wstring& caption) {
  for (auto* list : {&Items, &SysVarItems})
    for (TItem& i : *list)
      if (i.Caption == caption) return &i;
  return nullptr;
}

// Without an edit, or before its window exists, the command is dropped silently.
void TEditExtendetMenu::Send(UINT msg, WPARAM w, LPARAM l) {
  if (edit_ && edit_->HandleAllocated()) SendMessageW(edit_->Handle(), msg, w, l);
}

void TEditExtendetMenu::EditExtendetMenuPopup() {
  bool has = edit_ && edit_->HandleAllocated();
  DWORD start = 0, end = 0;
  if (has) SendMessageW(edit_->Handle(), EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
  bool selection = has && end > start;
  // The results of Find are used unchecked here, so these captions must stay in Items.
  Find(kUndo)->Enabled = has && SendMessageW(edit_->Handle(), EM_CANUNDO, 0, 0) != 0;
  Find(kCut)->Enabled = selection;
  Find(kCopy)->Enabled = selection;
  Find(kDelete)->Enabled = selection;
  Find(kInsert)->Enabled = has && IsClipboardFormatAvailable(CF_UNICODETEXT);
  // Greyed when the selection already spans the whole text, which includes an empty edit: 0 - 0
  // equals size 0.
  Find(kSelAll)->Enabled = has && (end - start) != (DWORD)edit_->Text().size();
}

void TEditExtendetMenu::PopupFor(ui::TEdit& edit, int x, int y) {
  edit_ = &edit;
  EditExtendetMenuPopup();
  base::TMenuHandle menu(CreatePopupMenu());
  HMENU sub = CreatePopupMenu();  // owned by menu once appended
  // The id is the index plus 1, because TrackPopupMenu returns 0 when nothing was chosen.
  // "Вырезать" at index 2 gets id 3; in the submenu %SELF% follows a heading and a separator, so
  // it gets 1002.
  for (size_t i = 0; i < Items.size(); ++i) Append(menu.get(), Items[i], (UINT)i + 1);
  for (size_t i = 0; i < SysVarItems.size(); ++i) Append(sub, SysVarItems[i], kSysVarBase + (UINT)i);
  AppendMenuW(menu.get(), MF_POPUP | MF_STRING, (UINT_PTR)sub, kSysVar);
  // TRUE selects by position: the last entry, the variables submenu, is the default one.
  SetMenuDefaultItem(menu.get(), GetMenuItemCount(menu.get()) - 1, TRUE);
  UINT id = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, edit.Handle(), nullptr);
  TItem* chosen = nullptr;
  if (id >= kSysVarBase && id - kSysVarBase < SysVarItems.size()) {
    chosen = &SysVarItems[id - kSysVarBase];
  } else if (id >= 1 && id <= Items.size()) {
    chosen = &Items[id - 1];
  }
  if (chosen && chosen->Enabled && chosen->OnClick) chosen->OnClick();
}

void TEditExtendetMenu::SysVarMiClick(const std::wstring& variable) {
  // TRUE lets the user undo the insertion.
  Send(EM_REPLACESEL, TRUE, (LPARAM)variable.c_str());
}

void TEditExtendetMenu::Attach(ui::TEdit& edit) {
  edit.OnContextPopup = [this, &edit](POINT p) { PopupFor(edit, p.x, p.y); };
}

}  // namespace editor
