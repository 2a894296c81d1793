/*
 * Loads and saves the global layer table as one fixed-size binary block, with the records in table
 * order. A load decodes into a copy that replaces the table only if the file has the exact size
 * and all records read well. The table is normalised afterwards in either case. A save encodes in
 * memory first and then replaces the file atomically.
 */
#include "config/config_files.h"

#include "config/config_sanitise.h"
#include "platform/byte_io.h"
#include "profile/file_bytes.h"
#include "settings/layer_param_codec.h"
#include "settings/settings_globals.h"

#include <memory>
#include <vector>

static_assert(kLayerFileSize == kLayerCount * kLayerParamSize);

namespace {

// Use, output flags and pass counts start fresh at every start.
void NormaliseLoadedLayers()
{
    for (LayerParam& layer : g_LayerTable) {
        layer.InUse = 0;
        layer.Output = 1;
        layer.Times = 1;
        if (layer.WorkMode < WORK_MODE_CUT || layer.WorkMode > WORK_MODE_HOLE)
            layer.WorkMode = WORK_MODE_CUT;
        SanitiseLayerParam(layer);
    }
}

} // namespace

void LoadLayerFile(const std::string& path)
{
    std::string bytes;
    if (qm::ReadFileBytes(path, bytes) == qm::ReadStatus::Ok && bytes.size() == kLayerFileSize) {
        auto table = std::make_unique<std::array<LayerParam, kLayerCount>>(g_LayerTable);
        qm::ByteReader in(bytes.data(), bytes.size());
        bool ok = true;
        for (LayerParam& layer : *table)
            ok = ReadLayerParam(in, layer) && ok;
        if (ok)
            g_LayerTable = *table;
    }
    // Runs after a refused or missing file too, so InUse is cleared even when the old table stays.
    NormaliseLoadedLayers();
}

bool SaveLayerFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kLayerFileSize);
    qm::ByteWriter out(bytes);
    for (const LayerParam& layer : g_LayerTable)
        WriteLayerParam(out, layer);
    // The loader takes no other length, so a block of another size is not written.
    if (bytes.size() != kLayerFileSize)
        return false;
    return qm::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
