/*
 * Turns the shapes, layer records and placement block into one byte vector and back; Save and Load
 * add the disk access around that. Decoding reads the version from the end first, because the
 * record readers depend on it through a global that ReadScope sets and restores. Shapes gather in
 * a TempList and settings in a local, and both reach the caller after the last check, so a refusal
 * can return at once without cleanup.
 */
#include "document/project_file.h"

#include "config/config_sanitise.h"
#include "groups/project_objects.h"
#include "layers/layer_table.h"
#include "profile/file_bytes.h"
#include "settings/layer_param_codec.h"
#include "settings/project_params_codec.h"
#include "shape/project_file_version.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <string_view>

namespace {

constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kVersionBytes = 4;
// 4 + 4 + 48 + 4 = 60 bytes. The layer records are not counted here; they are checked as they are
// read.
constexpr std::size_t kEmptyProjectBytes = kCountBytes + kCountBytes + kProjectParamsSize + kVersionBytes;

ProjectFileResult Fail(ProjectFileStatus status, std::size_t offset, std::int32_t object = 0,
                       RecordResult record = {})
{
    return {status, offset, object, record};
}

ProjectFileStatus ObjectsFailure(ObjectsStatus status)
{
    switch (status) {
    case ObjectsStatus::BadCount:
        return ProjectFileStatus::BadObjectCount;
    case ObjectsStatus::BadType:
        return ProjectFileStatus::BadObjectType;
    case ObjectsStatus::BadRecord:
        return ProjectFileStatus::BadObject;
    case ObjectsStatus::SectionMisfit:
    // Listed to keep the switch complete; the caller asks only after a failure.
    case ObjectsStatus::Ok:
        break;
    }
    return ProjectFileStatus::BadLayerSection;
}

// Pass counts, work modes and use flags within their ranges, every value
// within the limits of the layer dialogs.
void NormaliseLayer(LayerParam& layer)
{
    layer.Times = ClampLayerTimes(layer.Times);
    // An unknown mode or flag does not refuse the file: the mode becomes cutting, and the flag
    // becomes 0, not in use.
    if (layer.WorkMode < WORK_MODE_CUT || layer.WorkMode > WORK_MODE_HOLE)
        layer.WorkMode = WORK_MODE_CUT;
    if (layer.InUse != 0 && layer.InUse != 1)
        layer.InUse = 0;
    SanitiseLayerParam(layer);
}

// The globals that reading records touches, put back when the read ends.
class ReadScope {
public:
    explicit ReadScope(std::int32_t version)
        : version_(g_ProjectFileVersion), arrayGroup_(g_NextArrayGroup)
    {
        g_ProjectFileVersion = version;
        // Starting from 1 makes the value after the read depend on this file alone, not on the
        // open drawing.
        g_NextArrayGroup = 1;
    }
    // Runs on every return from the decoder, so a refused file leaves both globals as they were.
    ~ReadScope()
    {
        g_ProjectFileVersion = version_;
        g_NextArrayGroup = arrayGroup_;
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    std::int32_t version_;
    int arrayGroup_;
};

struct TempList {
    CShapeList list;
    // Deletes the shapes read before a failure; after a success the list has already been emptied.
    ~TempList() { list.DeleteAll(); }
};

} // namespace

std::vector<std::uint8_t> EncodeProjectFile(const CShapeList& shapes, std::span<const LayerParam> layers,
                                            const ProjectParams& params)
{
    std::vector<std::uint8_t> bytes;
    qm::ByteWriter out(bytes);
    // Holds the place of the object count, which is known only after the loop and patched in at
    // offset 0.
    out.i32(0);
    std::int32_t count = 0;
    for (const CShape* shape : shapes) {
        out.u8(static_cast<std::uint8_t>(shape->GetType()));
        shape->SaveLoad(out);
        ++count;
    }
    out.patch(0, static_cast<std::uint32_t>(count), kCountBytes);
    // The decoder accepts exactly kLayerCount records, so a caller must pass that many for the
    // file to open again.
    out.i32(static_cast<std::int32_t>(layers.size()));
    for (const LayerParam& layer : layers)
        WriteLayerParam(out, layer);
    WriteProjectParams(out, params);
    // Files get the current version even when the drawing came from an old one.
    out.i32(PROJECT_FILE_MAGIC);
    return bytes;
}

ProjectFileResult DecodeProjectFile(std::span<const std::uint8_t> bytes, CShapeList& shapes,
                                    ProjectSettings& settings)
{
    if (bytes.size() < kEmptyProjectBytes)
        return Fail(ProjectFileStatus::TooShort, 0);
    qm::ByteReader trailer(bytes.subspan(bytes.size() - kVersionBytes));
    const std::int32_t version = trailer.i32();
    if (version != PROJECT_FILE_MAGIC && version != PROJECT_FILE_MAGIC_OLD)
        return Fail(ProjectFileStatus::BadVersion, bytes.size() - kVersionBytes);

    // Must stand before the objects are read, since the version decides the length of their
    // records.
    ReadScope scope(version);
    qm::ByteReader in(bytes);
    const std::int32_t count = in.i32();
    TempList read;
    const ObjectsResult objects = ReadProjectObjects(in, count, read.list);
    if (!objects.ok())
        return Fail(ObjectsFailure(objects.status), objects.offset, objects.index, objects.record);

    // Noted before the read, so that the reported offset points at the count itself.
    const std::size_t layersAt = in.offset();
    if (in.i32() != static_cast<std::int32_t>(kLayerCount))
        return Fail(ProjectFileStatus::BadLayerCount, layersAt);
    ProjectSettings loaded;
    for (LayerParam& layer : loaded.layers) {
        if (!ReadLayerParam(in, layer))
            return Fail(ProjectFileStatus::BadLayerSection, in.offset());
        NormaliseLayer(layer);
    }
    // The block is read first, then exactly the four version bytes must remain; surplus bytes are
    // refused like missing ones.
    if (!ReadProjectParams(in, loaded.params) || in.remaining() != kVersionBytes)
        return Fail(ProjectFileStatus::BadLayerSection, in.offset());
    SanitiseProjectParams(loaded.params);
    loaded.version = version;
    // Has to be copied before scope ends and puts the old group number back.
    loaded.highestArrayGroup = g_NextArrayGroup;

    shapes.AddTailList(&read.list);
    // Without this, TempList would delete the shapes the caller has just received.
    read.list.RemoveAll();
    settings = loaded;
    return {};
}

ProjectFileResult SaveProjectFile(const std::string& path, const CShapeList& shapes,
                                  std::span<const LayerParam> layers, const ProjectParams& params)
{
    // The whole file is built in memory before the disk is touched.
    const std::vector<std::uint8_t> bytes = EncodeProjectFile(shapes, layers, params);
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!qm::WriteFileAtomically(path, data))
        return Fail(ProjectFileStatus::CannotWrite, 0);
    return {};
}

ProjectFileResult LoadProjectFile(const std::string& path, CShapeList& shapes, ProjectSettings& settings)
{
    std::string bytes;
    if (qm::ReadFileBytes(path, bytes) != qm::ReadStatus::Ok)
        return Fail(ProjectFileStatus::CannotOpen, 0);
    // The length is passed along because the data may contain zero bytes; the view is valid while
    // the string lives, which covers this call.
    return DecodeProjectFile({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, shapes, settings);
}
