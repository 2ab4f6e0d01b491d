#pragma once
// The whole engine back to the state of a fresh process, one reset per unit.
// The process environment and the command line belong to the process and
// stay as they are.

void ResetEngineState();
