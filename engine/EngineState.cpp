/*
 * Returns the engine to its starting state within a running process by calling the units' own
 * reset routines in one fixed sequence.
 */
#include "engine/EngineState.h"

#include "engine/ConfigReader.h"
#include "engine/ConfigSettings.h"
#include "engine/GlobalConst.h"
#include "engine/InstallProc.h"
#include "engine/InstallRun.h"
#include "engine/LogEngine.h"
#include "engine/ProgramEnv.h"
#include "engine/ResumeReg.h"
#include "engine/SelectModel.h"
#include "engine/SkinLoader.h"
#include "engine/SkinMessage.h"
#include "engine/SkinTexts.h"
#include "engine/Skinsets.h"
#include "engine/SoftwareTree.h"
#include "engine/StubInterface.h"
#include "engine/StubInterfaceCommand.h"
#include "engine/UserFunc.h"
#include "engine/WaitPump.h"

void ResetEngineState() {
  // The log and the stub channel first: nothing below writes to them.
  ResetLogState();
  ResetStubChannelState();
  ResetRunState();
  ResetConfigSettings();
  // This lets go of the image list handles before clearing the groups, so the window's lists are
  // neither trimmed nor emptied. Clearing the groups first would remove pictures from them.
  ResetInstallModel();
  ResetConfigReaderState();
  ResetSelectState();
  ResetSoftwareTreeState();
  ResetProgramEnvState();
  ResetInstallRunState();
  ResetResumeRegState();
  ResetCommandState();
  ResetUserFuncState();
  ResetWaitPumpState();
  ResetSkinTexts();
  ResetSkinState();
  ResetSkinsetState();
  ResetSkinMessageState();
}
