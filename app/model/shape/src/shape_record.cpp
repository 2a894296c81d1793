// The project-file record of a shape, field by field, little-endian.
#include "shape/project_file_version.h"
#include "shape/shape.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kPointBytes = 8; // two float32
constexpr std::size_t kTypeBytes = 1;

RecordResult Fail(RecordStatus status, std::size_t offset) { return {status, offset}; }

struct LeadFields {
    std::int32_t arrayGroup = 0;
    std::int32_t arrayRow = 0;
    std::int32_t arrayColumn = 0;
    ShapeLead lead;
};

// Covers the four floating-point values of the record; the integer fields need no such test.
bool LeadIsFinite(const ShapeLead& lead)
{
    return std::isfinite(lead.InLineLength) && std::isfinite(lead.InAngle) && std::isfinite(lead.OutLineLength) &&
           std::isfinite(lead.OutAngle);
}

// The order of the reads is the file format and must match the writer below.
void ReadLead(qm::ByteReader& in, LeadFields& f)
{
    f.arrayGroup = in.i32();
    f.arrayRow = in.i32();
    f.arrayColumn = in.i32();
    f.lead.Valid = in.i32();
    f.lead.InType = in.i32();
    f.lead.InLineLength = in.f64();
    f.lead.InAngle = in.f64();
    f.lead.OutType = in.i32();
    f.lead.OutLineLength = in.f64();
    f.lead.OutAngle = in.f64();
    f.lead.StartDirType = in.i32();
}

} // namespace

// Coordinates come first as pairs, then all type bytes in one block. With the colour and the 60
// bytes of array and lead fields, a record takes 68 + 9n bytes, so 104 for 4 points.
void CShape::SaveLoad(qm::ByteWriter& out) const
{
    const auto points = path_.Points();
    const auto types = path_.Types();
    out.i32(static_cast<std::int32_t>(points.size()));
    for (const qm::PointF& p : points) {
        out.f32(p.x);
        out.f32(p.y);
    }
    for (std::uint8_t t : types)
        out.u8(t);
    out.u32(GetColor());
    out.i32(arrayGroup_);
    out.i32(arrayRow_);
    out.i32(arrayColumn_);
    const ShapeLead& lead = Lead();
    out.i32(lead.Valid);
    out.i32(lead.InType);
    out.f64(lead.InLineLength);
    out.f64(lead.InAngle);
    out.i32(lead.OutType);
    out.f64(lead.OutLineLength);
    out.f64(lead.OutAngle);
    out.i32(lead.StartDirType);
}

// Reads everything into locals and checks it before touching the shape, so a failed record leaves
// the shape as it was. A failure carries the offset it refers to.
RecordResult CShape::SaveLoad(qm::ByteReader& in)
{
    const std::size_t start = in.offset();
    const std::int32_t count = in.i32();
    if (!in.ok())
        return Fail(RecordStatus::Truncated, start);
    const std::size_t n = static_cast<std::size_t>(count);
    // Checked before any allocation, and by division so that a huge count cannot overflow: 90
    // bytes left allow at most 10 points.
    if (count < 0 || n > in.remaining() / (kPointBytes + kTypeBytes))
        return Fail(RecordStatus::BadPointCount, start);

    const std::size_t pointsAt = in.offset();
    std::vector<qm::PointF> points(n);
    for (qm::PointF& p : points) {
        p.x = in.f32();
        p.y = in.f32();
        // Both coordinates are already read, so stepping back 8 bytes gives the start of the bad
        // point.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return Fail(RecordStatus::BadCoordinate, in.offset() - kPointBytes);
    }
    const std::size_t typesAt = in.offset();
    std::vector<std::uint8_t> types(n);
    if (n > 0)
        in.bytes(types.data(), n);

    qm::Path path;
    if (qm::Path::FromArrays(points, types, path) != qm::PathStatus::Ok)
        return Fail(RecordStatus::BadPointTypes, n > 0 ? typesAt : pointsAt);

    const qm::COLORREF color = in.u32();
    LeadFields fields;
    // In the old format the record ends after the colour, and the array place and lead of the
    // shape stay untouched.
    const bool shortForm = g_ProjectFileVersion == PROJECT_FILE_MAGIC_OLD;
    const std::size_t leadAt = in.offset();
    if (!shortForm)
        ReadLead(in, fields);
    // Comes before the finite test so that a short record is reported as Truncated and not as a
    // bad lead value.
    if (!in.ok())
        return Fail(RecordStatus::Truncated, in.offset());
    if (!LeadIsFinite(fields.lead))
        return Fail(RecordStatus::BadLeadValue, leadAt);

    EditPath() = std::move(path);
    StoreLayerColor(color);
    if (!shortForm) {
        // Takes the column before the row, whereas the record stores the row first.
        SetArrayPlace(fields.arrayGroup, fields.arrayColumn, fields.arrayRow);
        // Only ever raised, so loading a lower group number does not set the counter back.
        if (fields.arrayGroup > g_NextArrayGroup)
            g_NextArrayGroup = fields.arrayGroup;
        ShapeLead lead = fields.lead;
        // The closing values are not part of the record and are set to zero.
        lead.CloseType = 0.0;
        lead.CloseLength = 0.0;
        SetLead(lead);
    }
    return {};
}
