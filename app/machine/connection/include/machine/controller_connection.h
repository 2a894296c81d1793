// The main program's one controller connection.
#pragma once

#include "zentrac/zentrac.h"

// The open link, or null when no controller is connected.
extern ControllerHandle g_ControllerHandle;

// Closes the open link, if any; g_ControllerHandle becomes null. Returns 0.
int DisconnectController();

bool IsControllerConnected();
