#include "editor/SavePage.h"

#include "editor/Config.h"
#include "editor/ProjectFile.h"
#include "editor/ProjectPage.h"

namespace editor {

namespace {

void Place(ui::TControl& c, ui::TWinControl& parent, int x, int y, int w, int h,
           const std::wstring& caption) {
  c.SetBounds(x, y, w, h);
  c.SetCaption(caption);
  c.SetParent(&parent);
}

}  // namespace

// ResetChoice comes after PlaceControls because CheckRadio clears the other buttons through their
// common parent.
TSavePage::TSavePage(TQuenbyFm& form) : TWizardPage(form, L"Готово") {
  Frame.SetCaption(L" Сохранение проекта ");
  PlaceControls();
  // One handler serves the three buttons: for Next it matters that a choice was made, not which
  // one.
  for (ui::TRadioButton* r : {&SaveProjectRb, &SaveProjectAsRb, &SaveProjectScipRb})
    r->OnClick = [this] { SaveProjectRbClick(); };
  ResetChoice();
}

void TSavePage::PlaceControls() {
  Place(LogMemoLb, Frame, 16, 24, 300, 14, L"Параметры проекта:");
  LogMemo.SetReadOnly(true);
  LogMemo.ScrollBars = ui::ssVertical;
  Place(LogMemo, Frame, 16, 42, 590, 170, L"");
  Label41.SetAutoSize(false);
  Label41.SetWordWrap(true);
  Place(Label41, Frame, 16, 222, 590, 30,
        L"Выберите, как поступить с проектом, и нажмите «Готово». Перед записью поверх "
        L"существующего файла рядом с ним сохраняется его резервная копия (*.bak).");
  Place(SaveProjectRb, Frame, 32, 258, 560, 18, L"Сохранить проект с прежним именем и в то же место");
  Place(SaveProjectAsRb, Frame, 32, 282, 560, 18, L"Сохранить проект с другим именем или в другое место");
  Place(SaveProjectScipRb, Frame, 32, 306, 560, 18, L"Не сохранять сделанные в проекте изменения");
  Place(SaveProjectdefaultHideRb, Frame, 32, 330, 20, 18, L"");
  SaveProjectdefaultHideRb.SetVisible(false);
  // The hidden button must not take the focus when the user tabs through the choices.
  SaveProjectdefaultHideRb.TabStop = false;
  // Declared as a check box, so it is set independently of the save choice above it.
  Place(ReturnToFirstPageRb, Frame, 16, 342, 590, 18, L"После сохранения вернутся к первой странице мастера");
  Place(SaveOnlyNonDefaultCb, Frame, 16, 366, 590, 18, L"Сохранять только отличные от умолчания поля");
  Place(RunTestAfterSaveCb, Frame, 16, 390, 590, 18,
        L"После сохранения запустить Zelvar Installer для тестирования проекта");
  Place(SaveAsUnicodeCb, Frame, 16, 414, 590, 18,
        L"Сохранить проект в формате UNICODE (иначе - в формате ANSI)");
}

void TSavePage::FillPage() {
  ResetChoice();
  FillSummaryPage();
}

// Only the radio buttons are reset; the check boxes keep what the user set on an earlier visit.
void TSavePage::ResetChoice() { CheckRadio(SaveProjectdefaultHideRb); }

void TSavePage::SaveProjectRbClick() { Form.NextBt.SetEnabled(true); }

// The summary is built anew from the current ProjectFileName on each call, replacing the lines
// shown before.
void TSavePage::FillSummaryPage() { LogMemo.SetLines(ProjectSummaryLines(ProjectFileName)); }

}  // namespace editor
