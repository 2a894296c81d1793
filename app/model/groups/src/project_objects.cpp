/*
 * Loads the counted objects into a private list, checks that the bytes left have the size of one
 * layer section, and only then moves the objects to the caller's list. Each early return reports a
 * status, an offset and an index through Fail.
 */
#include "groups/project_objects.h"

#include "groups/composite_shape.h"
#include "imageshape/image_shape.h"
#include "settings/layer_param_codec.h"
#include "settings/project_params_codec.h"

#include <memory>

namespace {

// A type byte and the smallest shape record (a point count and a colour).
constexpr std::size_t kMinObjectBytes = 1 + 4 + 4;
constexpr std::size_t kTrailerBytes = 4;

ObjectsResult Fail(ObjectsStatus status, std::size_t offset, std::int32_t index, RecordResult record = {})
{
    return {status, offset, index, record};
}

// The rest of the file is exactly one layer section.
bool LayerSectionFits(const qm::ByteReader& in)
{
    // Probing a copy leaves the caller's reader at the layer count.
    qm::ByteReader probe = in;
    const std::int32_t layers = probe.i32();
    if (!probe.ok() || layers < 0)
        return false;
    // The sizes are unsigned, so the minimum is checked before subtracting; a short rest would
    // otherwise wrap to a huge value.
    const std::size_t rest = probe.remaining();
    if (rest < kProjectParamsSize + kTrailerBytes)
        return false;
    const std::size_t recordBytes = rest - kProjectParamsSize - kTrailerBytes;
    return recordBytes % kLayerParamSize == 0 && recordBytes / kLayerParamSize == static_cast<std::size_t>(layers);
}

} // namespace

CShape* CreateObjectOfType(std::uint8_t type)
{
    if (type == SHAPE_COMPOSITE)
        return new CCompositeShape();
    return CreateShapeByType(type);
}

ObjectsResult ReadProjectObjects(qm::ByteReader& in, std::int32_t count, CShapeList& out)
{
    // Dividing avoids an overflowing product: 30 bytes left allow 30 / 9 = 3 objects, so a count
    // of 4 is refused.
    if (count < 0 || static_cast<std::size_t>(count) > in.remaining() / kMinObjectBytes)
        return Fail(ObjectsStatus::BadCount, in.offset(), 0);
    // Owner deletes the objects read so far on each early return; after success the list is
    // already empty.
    CShapeList read;
    struct Owner {
        CShapeList& list;
        ~Owner() { list.DeleteAll(); }
    } owner{read};
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = in.offset();
        const std::uint8_t type = in.u8();
        // A failed read of the type byte is not judged here; it ends as BadRecord below.
        if (in.ok() && (type < SHAPE_VECTOR || type > SHAPE_COMPOSITE))
            return Fail(ObjectsStatus::BadType, at, i);
        std::unique_ptr<CShape> object(CreateObjectOfType(type));
        const RecordResult record = object->SaveLoad(in);
        if (!in.ok() || !record.ok())
            return Fail(ObjectsStatus::BadRecord, at, i, record);
        read.AddTail(object.release());
    }
    if (!LayerSectionFits(in))
        return Fail(ObjectsStatus::SectionMisfit, in.offset(), count);
    while (!read.IsEmpty())
        out.AddTail(read.RemoveHead());
    return {};
}
