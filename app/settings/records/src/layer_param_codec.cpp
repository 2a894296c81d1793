/*
 * Converts one layer record between its struct and a packed image of kLayerParamSize bytes, field
 * by field through qm::ByteWriter and qm::ByteReader. WriteLayerParam and ReadLayerParam handle
 * the leading and trailing fields themselves and call a pair of helpers for each parameter block:
 * cut, engrave, grade, then hole. The order of the calls is the format, so a write and its
 * matching read must keep the same position and width. EncodeLayerParam and DecodeLayerParam wrap
 * the two for a single record in memory. The reserved arrays carry bytes that have no named field,
 * so they come back unchanged.
 */
#include "settings/layer_param_codec.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

// The array's own length decides how many bytes go out, so resizing a reserved array in the struct
// shifts the fields written after it.
template <std::size_t N>
void WriteBytes(qm::ByteWriter& out, const std::array<std::uint8_t, N>& bytes)
{
    out.bytes(bytes.data(), N);
}

template <std::size_t N>
void ReadBytes(qm::ByteReader& in, std::array<std::uint8_t, N>& bytes)
{
    in.bytes(bytes.data(), N);
}

// The number in a reserved name is its offset inside the block: six doubles and BlowMode take 49
// bytes, so reserved49 comes next and fills up to 56, where DelayBeforeOpen starts.
void WriteCut(qm::ByteWriter& out, const LayerCutParam& p)
{
    out.f64(p.CutSpeed);
    out.f64(p.CutPower1);
    out.f64(p.CornerPower1);
    out.f64(p.CutPower2);
    out.f64(p.CornerPower2);
    out.f64(p.CutOverlap);
    out.u8(p.BlowMode);
    WriteBytes(out, p.reserved49);
    out.f64(p.DelayBeforeOpen);
    out.f64(p.DelayAfterOpen);
    out.f64(p.DelayBeforeClose);
    out.f64(p.DelayAfterClose);
    WriteBytes(out, p.reserved88);
}

void ReadCut(qm::ByteReader& in, LayerCutParam& p)
{
    p.CutSpeed = in.f64();
    p.CutPower1 = in.f64();
    p.CornerPower1 = in.f64();
    p.CutPower2 = in.f64();
    p.CornerPower2 = in.f64();
    p.CutOverlap = in.f64();
    p.BlowMode = in.u8();
    ReadBytes(in, p.reserved49);
    p.DelayBeforeOpen = in.f64();
    p.DelayAfterOpen = in.f64();
    p.DelayBeforeClose = in.f64();
    p.DelayAfterClose = in.f64();
    ReadBytes(in, p.reserved88);
}

void WriteEngrave(qm::ByteWriter& out, const LayerEngraveParam& p)
{
    out.f64(p.EngraveSpeed);
    out.f64(p.EngravePower1);
    out.f64(p.EngravePower2);
    out.f64(p.EngraveStepLen);
    WriteBytes(out, p.reserved32);
    out.i32(p.DoubleDir);
    out.i32(p.Blow);
    out.i32(p.CircAdd);
    out.i32(p.OppoEngrave);
    out.f64(p.CirRadius);
    out.f64(p.CircularDistance);
    WriteBytes(out, p.reserved72);
}

void ReadEngrave(qm::ByteReader& in, LayerEngraveParam& p)
{
    p.EngraveSpeed = in.f64();
    p.EngravePower1 = in.f64();
    p.EngravePower2 = in.f64();
    p.EngraveStepLen = in.f64();
    ReadBytes(in, p.reserved32);
    p.DoubleDir = in.i32();
    p.Blow = in.i32();
    p.CircAdd = in.i32();
    p.OppoEngrave = in.i32();
    p.CirRadius = in.f64();
    p.CircularDistance = in.f64();
    ReadBytes(in, p.reserved72);
}

// Seven doubles take 56 bytes, hence reserved56; it ends at 64, and the two integers after it lead
// to reserved72.
void WriteGrade(qm::ByteWriter& out, const LayerGradeParam& p)
{
    out.f64(p.GradeSpeed);
    out.f64(p.GradePower1);
    out.f64(p.GradePower2);
    out.f64(p.GradeMinPower1);
    out.f64(p.GradeMinPower2);
    out.f64(p.GradeLength);
    out.f64(p.GradeStepLength);
    WriteBytes(out, p.reserved56);
    out.i32(p.DoubleDir);
    out.i32(p.Blow);
    WriteBytes(out, p.reserved72);
}

void ReadGrade(qm::ByteReader& in, LayerGradeParam& p)
{
    p.GradeSpeed = in.f64();
    p.GradePower1 = in.f64();
    p.GradePower2 = in.f64();
    p.GradeMinPower1 = in.f64();
    p.GradeMinPower2 = in.f64();
    p.GradeLength = in.f64();
    p.GradeStepLength = in.f64();
    ReadBytes(in, p.reserved56);
    p.DoubleDir = in.i32();
    p.Blow = in.i32();
    ReadBytes(in, p.reserved72);
}

void WriteHole(qm::ByteWriter& out, const LayerHoleParam& p)
{
    out.f64(p.HolePower1);
    out.f64(p.HolePower2);
    out.f64(p.Interval);
    out.f64(p.LaserTime);
    out.i32(p.HoleCenter);
    out.i32(p.Blow);
    WriteBytes(out, p.reserved40);
}

void ReadHole(qm::ByteReader& in, LayerHoleParam& p)
{
    p.HolePower1 = in.f64();
    p.HolePower2 = in.f64();
    p.Interval = in.f64();
    p.LaserTime = in.f64();
    p.HoleCenter = in.i32();
    p.Blow = in.i32();
    ReadBytes(in, p.reserved40);
}

} // namespace

void WriteLayerParam(qm::ByteWriter& out, const LayerParam& layer)
{
    // The writer may already hold earlier data, so the size check at the end measures from here.
    // With NDEBUG the assert disappears and start has no other use.
    [[maybe_unused]] const std::size_t start = out.size();
    out.i32(layer.InUse);
    out.u32(layer.Color);
    out.i32(layer.OrderKey);
    out.i32(layer.Output);
    out.i32(layer.WorkMode);
    WriteBytes(out, layer.reserved20);
    WriteCut(out, layer.CutParam);
    WriteEngrave(out, layer.EngraveParam);
    WriteGrade(out, layer.GradeParam);
    WriteHole(out, layer.HoleParam);
    out.i32(layer.Times);
    WriteBytes(out, layer.reserved548);
    WriteBytes(out, layer.reserved552);
    assert(out.size() - start == kLayerParamSize);
}

bool ReadLayerParam(qm::ByteReader& in, LayerParam& layer)
{
    if (!in.has(kLayerParamSize))
        return in.skip(kLayerParamSize); // fails the reader without moving it

    // Fields go into a local record first, so a failure part way cannot leave the caller with a
    // half-read layer.
    LayerParam read;
    read.InUse = in.i32();
    read.Color = in.u32();
    read.OrderKey = in.i32();
    read.Output = in.i32();
    read.WorkMode = in.i32();
    ReadBytes(in, read.reserved20);
    ReadCut(in, read.CutParam);
    ReadEngrave(in, read.EngraveParam);
    ReadGrade(in, read.GradeParam);
    ReadHole(in, read.HoleParam);
    read.Times = in.i32();
    ReadBytes(in, read.reserved548);
    ReadBytes(in, read.reserved552);
    // The field reads return plain values, so a failed one shows only in the reader's state.
    if (!in.ok())
        return false;
    layer = read;
    return true;
}

std::array<std::uint8_t, kLayerParamSize> EncodeLayerParam(const LayerParam& layer)
{
    std::vector<std::uint8_t> buffer;
    buffer.reserve(kLayerParamSize);
    qm::ByteWriter out(buffer);
    WriteLayerParam(out, layer);
    std::array<std::uint8_t, kLayerParamSize> bytes{};
    // The count is fixed, so this relies on WriteLayerParam having put a whole record into the
    // buffer.
    std::copy_n(buffer.begin(), kLayerParamSize, bytes.begin());
    return bytes;
}

// Input longer than one record is accepted and the rest ignored; shorter input returns false with
// layer untouched.
bool DecodeLayerParam(std::span<const std::uint8_t> bytes, LayerParam& layer)
{
    qm::ByteReader in(bytes);
    return ReadLayerParam(in, layer);
}
