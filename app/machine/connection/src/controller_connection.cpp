/*
 * Closes the open controller handle and clears it, so a repeated disconnect does nothing and
 * returns 0.
 */
#include "machine/controller_connection.h"

ControllerHandle g_ControllerHandle = nullptr;

int DisconnectController()
{
    if (g_ControllerHandle != nullptr) {
        QMXClose(g_ControllerHandle);
        g_ControllerHandle = nullptr;
    }
    return 0;
}

bool IsControllerConnected() { return g_ControllerHandle != nullptr; }
