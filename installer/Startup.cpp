#include "installer/Startup.h"

#include "base/Handle.h"
#include "controls/CommonCtrl.h"
#include "controls/MyDialogs.h"
#include "controls/MyHintWindow.h"
#include "engine/CommonProc.h"
#include "engine/ProgramEnv.h"
#include "engine/SkinLoader.h"
#include "engine/SkinTexts.h"
#include "engine/StubInterface.h"
#include "engine/UserFunc.h"
#include "installer/InstallForm.h"
#include "ui/Application.h"

namespace installer {

using namespace controls;

const wchar_t* const InstallerCaption = L"Zelvar Installer";
const wchar_t* const InstallerHelpCaption = L"Zelvar Installer help";
// Without a "Global\" prefix the name belongs to the current Windows session, so installers in two
// sessions do not see each other.
const wchar_t* const InstallerMutexName = L"ZELVAR_INSTALLER";

// Display text only: no switch is parsed from it, so a new or changed switch needs its line edited
// here by hand.
const wchar_t* const SwitchHelpText =
    L"Программа поддерживает следующие ключи командной строки\r\n"
    L"\r\n"
    L"/test - тестовый режим: команды и reg-файлы только проверяются на наличие\r\n"
    L"/force - автоматическая установка по файлу ответов\r\n"
    L"/config - мастер настройки: файл ответов или сокращённый дистрибутив\r\n"
    L"Размер и положение окна:\r\n"
    L"/h:xxx - высота окна (только вместе с /w:)\r\n"
    L"/w:xxx - ширина окна (только вместе с /h:)\r\n"
    L"/l:xxx - левый край окна (вместе с /t:, /w: и /h:)\r\n"
    L"/t:xxx - верхний край окна (вместе с /l:, /w: и /h:)\r\n"
    L"/ini:<INIFILENAME> - файл конфигурации\r\n"
    L"/cfg:<CFGSETDIR> - папка файла ответов (для внутреннего использования)\r\n"
    L"/rest - продолжение после перезагрузки (для внутреннего использования)\r\n"
    L"/asadmin - перезапуск с правами администратора\r\n"
    L"/writepos - записать положение всех элементов окна в файл скина\r\n"
    L"/nocrc - не проверять контрольные суммы файла ответов и файла состояния\r\n"
    L"/nopreinst - не выполнять команды перед установкой\r\n"
    L"/nopostinst - не выполнять команды после установки\r\n"
    L"/logfile:<имя файла лога> - файл журнала установки\r\n"
    L"\r\n"
    L"/nopostinst - также не предлагать перезагрузку и выключение\r\n"
    L"/demo:N - показать страницу N (от 1 до 15) без установки\r\n"
    L"/border - показать границы элементов окна\r\n"
    L"/skinedit - редактор скина\r\n"
    L"/cmd - показать командную строку\r\n"
    L"/liveedit - в демо-режиме кнопка справки двигает элементы окна\r\n"
    L"\r\n"
    L"Подробности в файле readme.rtf";

// These two may stay null; the matching switch then ends the program without opening a window.
TRunWindowFunc RunSkinEditorWindow = nullptr;
TRunWindowFunc RunConfigWizardWindow = nullptr;
// Called without a null test, unlike the two above, so a replacement must be a real function.
TNeedsAdminRestartFunc NeedsAdminRestartCheck = NeedsAdminRestart;
TRestartAsAdminFunc RestartAsAdminRun = RestartAsAdmin;

namespace {

void ErrorBox(const std::wstring& text, const wchar_t* caption) {
  MyMessageDlg(text, caption, mtError, MsgDlgBtn(mbOK));
}

void InitApplication() {
  ui::Application.Initialize();
  ui::Application.Title = InstallerCaption;
  ConnectEngineWaits();
  HintTipBitmap();
}

// The checks before any window: a false answer ends the program.
bool SurroundingsAccepted() {
  if (!LoadSkinAndStrings()) return false;
  if (!StubExists()) {
    ErrorBox(HalvikNotFoundErrorMsg, InstallerCaption);
    return false;
  }
  return true;
}

// False when the switches end the program here.
bool CommandLineGoesOn() {
  // This switch only displays the command line and the start goes on, whereas the help switches
  // end it.
  if (HasSwitch(L"/cmd")) ErrorBox(GetCommandLineW(), InstallerHelpCaption);
  if (HasSwitch(L"/help") || HasSwitch(L"/?")) {
    ErrorBox(SwitchHelpText, InstallerHelpCaption);
    return false;
  }
  return true;
}

void RunElevatedCopy() {
  // The result of the restart becomes this process's own exit code. A 7 also brings up the message
  // about missing rights and is still returned.
  ExitCode = static_cast<int>(RestartAsAdminRun());
  if (ExitCode == 7) ErrorBox(NoAdminRightsMsg, NoAdminRightsCaption.c_str());
}

// The single-instance mutex, held until the process ends.
base::THandle InstanceMutex;

// False when another installer holds the mutex.
bool TakeInstanceMutex() {
  HANDLE h = CreateMutexW(nullptr, TRUE, InstallerMutexName);
  // Read right after the creation, before another call can overwrite the thread's last error.
  const DWORD error = GetLastError();
  InstanceMutex.reset(h);
  // An existing mutex still yields a valid handle, which is why it is released before returning
  // false. If creation fails altogether, the run goes on without the lock.
  if (InstanceMutex && error == ERROR_ALREADY_EXISTS && !HasSwitch(L"/nomutex")) {
    ErrorBox(MultipleRunErrorMsg, InstallerCaption);
    InstanceMutex.reset();
    return false;
  }
  return true;
}

// The form lives on the stack for the whole message loop. An exit code set during the run wins;
// the quit code is used only while ExitCode is still 0.
void RunInstallWindow() {
  TInstallFm form;
  form.FormCreate();
  ui::Application.SetMainForm(&form);
  ui::Application.Run();
  // A quit posted from outside the window's own closing carries the code to end with.
  if (ExitCode == 0) ExitCode = ui::Application.QuitCode();
}

}  // namespace

int InstallerMain() {
  ExitCode = 0;
  InitApplication();
  if (!SurroundingsAccepted() || !CommandLineGoesOn()) return ExitCode;
  // Comes before the mutex, so this process does not hold it while the elevated copy starts and
  // takes it.
  if (NeedsAdminRestartCheck()) {
    RunElevatedCopy();
    return ExitCode;
  }
  if (HasSwitch(L"/skinedit")) {
    if (RunSkinEditorWindow) RunSkinEditorWindow();
    return ExitCode;
  }
  if (HasSwitch(L"/config")) {
    if (RunConfigWizardWindow) RunConfigWizardWindow();
    return ExitCode;
  }
  // Taken only for the install window, so the help text, the skin editor and the wizard can open
  // beside a running installer.
  if (!TakeInstanceMutex()) return ExitCode;
  RunInstallWindow();
  return ExitCode;
}

}  // namespace installer
