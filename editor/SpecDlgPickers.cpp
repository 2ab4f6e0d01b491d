#include "editor/SpecDlg.h"

#include "editor/CommandLineEdit.h"
#include "editor/PathPickers.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace editor {

namespace {

HWND DialogOwner() {
  if (ui::TForm* f = ui::Application.MainForm(); f && f->HandleAllocated()) return f->Handle();
  return GetActiveWindow();
}

template <class TDialog>
std::wstring PickedFile(const std::wstring& root, const std::wstring& folder, const TDialog& dialog) {
  return PickedFilePath(root, folder, dialog.Settings.FileName, dialog.IsRelFilePath);
}

}  // namespace

bool EditCommandLine(const std::wstring& root, const std::wstring& folder, std::wstring& commandLine) {
  TEditedCommand command = SplitEditedCommand(commandLine);
  TMyCmdDialog dialog;
  dialog.Settings.Title = L"Открыть файл программы";
  dialog.Settings.Filter =
      L"Исполняемые файлы (*.exe; *.com)|*.exe;*.com|Коммандные файлы (*.cmd; *.bat)|*.cmd;*.bat|"
      L"Все файлы (*.*)|*.*";
  dialog.Settings.NoValidate = true;
  dialog.Settings.InitialDir = PickerStartFolder(root, folder, command.StartValue);
  dialog.Settings.FileName = command.Program;
  dialog.CmdParam = command.Params;
  dialog.CmdPrefix = command.Prefix;
  dialog.IsRelFilePath = PickerStartsRelative(command.StartValue);
  dialog.ShowParamBox = true;
  if (!dialog.Execute(DialogOwner())) return false;
  std::wstring file = dialog.Settings.Kept ? command.Program : PickedFile(root, folder, dialog);
  commandLine = RebuildCommandLine(dialog.CmdPrefix, file, dialog.CmdParam);
  return true;
}

bool SelectRegFile(const std::wstring& root, const std::wstring& folder, std::wstring& file) {
  TMyCmdDialog dialog;
  dialog.Settings.Title = L"Открыть файл реестра";
  dialog.Settings.Filter = L"Файлы реестра (*.reg)|*.reg|Все файлы (*.*)|*.*";
  dialog.Settings.InitialDir = PickerStartFolder(root, folder, file);
  dialog.Settings.FileName = file;
  dialog.IsRelFilePath = PickerStartsRelative(file);
  dialog.ShowParamBox = false;
  if (!dialog.Execute(DialogOwner())) return false;
  if (!dialog.Settings.Kept) file = PickedFile(root, folder, dialog);
  return true;
}

bool SelectFile(const std::wstring& root, const std::wstring& folder, std::wstring& value, bool showParams,
                const std::wstring& title, const std::wstring& filter) {
  std::wstring file, params;
  SplitFileValue(value, file, params);
  TMyCmdDialog dialog;
  dialog.Settings.Title = title;
  dialog.Settings.Filter = filter;
  dialog.Settings.InitialDir = PickerStartFolder(root, folder, file);
  dialog.Settings.FileName = file;
  dialog.CmdParam = params;
  dialog.IsRelFilePath = PickerStartsRelative(file);
  dialog.ShowParamBox = showParams;
  if (!dialog.Execute(DialogOwner())) return false;
  if (dialog.Settings.Kept && !showParams) return true;
  std::wstring chosen = dialog.Settings.Kept ? file : PickedFile(root, folder, dialog);
  value = showParams ? JoinFileValue(chosen, dialog.CmdParam) : chosen;
  return true;
}

bool SelectPictureFile(const std::wstring& root, const std::wstring& folder, std::wstring& file) {
  TMyOpenPictureDialog dialog;
  dialog.Settings.Title = L"Открыть файл изображения";
  dialog.Settings.InitialDir = PickerStartFolder(root, folder, file);
  dialog.Settings.FileName = file;
  dialog.IsRelFilePath = PickerStartsRelative(file);
  if (!dialog.Execute(DialogOwner())) return false;
  if (!dialog.Settings.Kept) file = PickedFile(root, folder, dialog);
  return true;
}

}  // namespace editor
