#include "editor/DependsFm.h"

namespace editor {

namespace {

// Rows go in entry order because a row's index is later used as an index into Entries. The
// selection comes last, since Clear has removed the rows it referred to.
void FillListBox(ui::TListBox& box, const TDependsList& list) {
  box.Clear();
  for (const TDependsEntry& e : list.Entries) box.Add(e.Caption, e.Number);
  box.SetItemIndex(list.Selected);
}

}  // namespace

TDependsFm::TDependsFm(HWND owner) {
  SetupDialogForm(*this, owner, L"Редактор зависимостей и исключений", 484, 513);
  PlaceItemNameLabel(ItemNameLb, *this, L"Item name");
  const int left = 8, right = 258, listWidth = 150, rightWidth = 218, listHeight = 116;
  PlaceControl(Label1, *this, left, 32, listWidth, 14, L"Все программы (не выбранные)");
  PlaceControl(AllPrgListBox, *this, left, 48, listWidth, 397);
  struct TRow {
    ui::TLabel& label;
    const wchar_t* text;
    ui::TListBox& box;
    ui::TButton& add;
    ui::TButton& remove;
  } rows[] = {
      {Label2, L"Зависит от выбора программ (всех)", DependsPrgListBox, DepAddBt, DepRemBt},
      {Label4, L"Зависит от выбора программ (любой)", DependsOrPrgListBox, DepOrAddBt, DepOrRemBt},
      {Label3, L"Исключает выбор программ", ExcludePrgListBox, ExclAddBt, ExclRemBt},
  };
  int top = 48;
  for (TRow& row : rows) {
    PlaceControl(row.label, *this, right, top - 16, rightWidth, 14, row.text);
    PlaceControl(row.box, *this, right, top, rightWidth, listHeight);
    PlaceControl(row.add, *this, 166, top + 28, 84, 25, L"Добавить >");
    PlaceControl(row.remove, *this, 166, top + 62, 84, 25, L"< Удалить");
    // A step of 116 + 24 = 140 puts the boxes at 48, 188 and 328; the last one ends at 444, about
    // level with the left box's 445.
    top += listHeight + 24;
  }
  PlaceControl(Bevel1, *this, 8, 462, 468, 2);
  Bevel1.TopBevel = true;
  PlaceOkCancel(*this, OkBt, CancelBt);
  DepAddBt.OnClick = [this] { DepAddBtClick(); };
  DepOrAddBt.OnClick = [this] { DepOrAddBtClick(); };
  ExclAddBt.OnClick = [this] { ExclAddBtClick(); };
  DepRemBt.OnClick = [this] { DepRemBtClick(); };
  DepOrRemBt.OnClick = [this] { DepOrRemBtClick(); };
  ExclRemBt.OnClick = [this] { ExclRemBtClick(); };
}

void TDependsFm::ShowLists() {
  FillListBox(AllPrgListBox, Lists.All);
  FillListBox(DependsPrgListBox, Lists.Depends);
  FillListBox(DependsOrPrgListBox, Lists.DependsOr);
  FillListBox(ExcludePrgListBox, Lists.Exclude);
}

// A click on a row changes only the box, so this must run before each move; otherwise the move
// would use the selection of the last refill.
void TDependsFm::TakeSelections() {
  Lists.All.Selected = AllPrgListBox.ItemIndex();
  Lists.Depends.Selected = DependsPrgListBox.ItemIndex();
  Lists.DependsOr.Selected = DependsOrPrgListBox.ItemIndex();
  Lists.Exclude.Selected = ExcludePrgListBox.ItemIndex();
}

void TDependsFm::AddTo(TDependsList& target) {
  TakeSelections();
  AddDependsEntry(Lists, target);
  ShowLists();
}

void TDependsFm::RemoveFrom(TDependsList& source) {
  TakeSelections();
  RemoveDependsEntry(Lists, source);
  ShowLists();
}

bool EditDepends(HWND owner, TInstallItem& item) {
  TDependsFm form(owner);
  form.Lists = FillDependsLists(item);
  form.ItemNameLb.SetCaption(item.Caption);
  form.ShowLists();
  // OK answers true even when nothing was moved, and storing then still drops numbers that matched
  // no program.
  if (form.ShowModal() != ui::mrOk) return false;
  StoreDependsLists(form.Lists, item);
  return true;
}

}  // namespace editor
