/*
 * Defines the process-wide settings, constant-initialised so that no other static initialiser can
 * see them unset, and resets them in place, which keeps the two references valid.
 */
#include "settings/settings_globals.h"

constinit SysConfig g_SysConfig{};
constinit SoftConfig g_SoftConfig{};
constinit ProjectParams g_ProjectParams{};
constinit UserOriginBlock& g_UserOrigin = g_ProjectParams.UserOrigin;
constinit ArrayParamBlock& g_ArrayParam = g_ProjectParams.ArrayParam;
constinit std::array<LayerParam, kLayerCount> g_LayerTable{};

void ResetAllSettingsToDefaults()
{
    g_SysConfig = SysConfig{};
    g_SoftConfig = SoftConfig{};
    g_ProjectParams = ProjectParams{};
    g_LayerTable.fill(LayerParam{});
}
