#pragma once
// The main window's run state: what its creation decided, what kind of run it
// is, how far the program list is. The window owns one; Reset() starts it
// afresh.
#include <cstdint>
#include <string>

namespace installer {

// Where the program list stands, and whether a preview page is being built.
// Reading the list and building a preview both pump messages: a preview
// asked for meanwhile waits for neither, and a run never starts on a
// half-read list.
enum TSelectionState : uint8_t {
  ssNotRead,         // the programs are not read yet
  ssReading,         // PrepareSelection reads them
  ssRead,            // read: a run may start on them
  ssPreviewNotRead,  // ShowDemoStage builds a page; the list is not read
  ssPreviewReading,  // the page being built has PrepareSelection read them
  ssPreviewRead,     // ShowDemoStage builds a page on the read list
};

struct TInstallRunState {
  // Set by the window's creation.
  int DemoStage = 0;
  bool LiveEditEnabled = false;
  bool FullScreen = false;  // the window covers the whole reference area
  std::wstring CurrentSkinset;

  TSelectionState Selection = ssNotRead;
  bool CountdownActive = false;
  bool ResumeRun = false;
  bool AnswersRun = false;
  bool StateRestored = false;
  bool LicensePageEnabled = false;
  // An unattended run without EnableUserInput: nothing in the window may skip a
  // program or end the run.
  bool UserInputLocked = false;
  // The question whether to continue an unfinished run is open: closing now
  // keeps that run for the next start.
  bool ResumeQuestionOpen = false;
  // The run asked the system for the reboot or power-off it now carries out.
  bool ShutdownRequested = false;

  void Reset() { *this = TInstallRunState{}; }

  bool SelectionPrepared() const { return Selection == ssRead || Selection == ssPreviewRead; }
  bool PreparingSelection() const { return Selection == ssReading || Selection == ssPreviewReading; }
  bool PreviewBusy() const { return Selection != ssNotRead && Selection != ssRead; }

  // PrepareSelection's start; false when the list is read or being read.
  bool BeginReading() {
    if (SelectionPrepared() || PreparingSelection()) return false;
    Selection = Selection == ssPreviewNotRead ? ssPreviewReading : ssReading;
    return true;
  }
  // A preview that asked for the list stays busy until its page is built.
  void EndReading() { Selection = Selection == ssPreviewReading ? ssPreviewRead : ssRead; }
  // ShowDemoStage's start; false while a page is built or the list read.
  bool BeginPreview() {
    if (PreviewBusy()) return false;
    Selection = SelectionPrepared() ? ssPreviewRead : ssPreviewNotRead;
    return true;
  }
  void EndPreview() { Selection = SelectionPrepared() ? ssRead : ssNotRead; }
};

}  // namespace installer
