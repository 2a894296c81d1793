/*
 * Converts the project parameters to and from a packed block of kProjectParamsSize bytes.
 * WriteProjectParams and ReadProjectParams work on a stream and must list the fields in the same
 * order and widths; the Encode and Decode functions wrap them for a block held in memory.
 */
#include "settings/project_params_codec.h"

#include <algorithm>
#include <cassert>
#include <vector>

void WriteProjectParams(qm::ByteWriter& out, const ProjectParams& params)
{
    [[maybe_unused]] const std::size_t start = out.size();
    out.i32(params.LaserHeadPos);
    out.i32(params.UserOrigin.UserOriginSet);
    out.f64(params.UserOrigin.UserOriginX);
    out.f64(params.UserOrigin.UserOriginY);
    out.f64(params.ArrayParam.ArrayOffsetX);
    out.f64(params.ArrayParam.ArrayOffsetY);
    out.i32(params.ArrayParam.ArrayNumX);
    out.i32(params.ArrayParam.ArrayNumY);
    // Four 4-byte integers and four doubles make 16 + 32 = 48 bytes, counted from start because
    // the writer may already hold other data.
    assert(out.size() - start == kProjectParamsSize);
}

bool ReadProjectParams(qm::ByteReader& in, ProjectParams& params)
{
    if (!in.has(kProjectParamsSize))
        return in.skip(kProjectParamsSize); // fails the reader without moving it

    // Filled completely before it is assigned to params, so a failed read changes nothing for the
    // caller.
    ProjectParams read;
    read.LaserHeadPos = in.i32();
    read.UserOrigin.UserOriginSet = in.i32();
    read.UserOrigin.UserOriginX = in.f64();
    read.UserOrigin.UserOriginY = in.f64();
    read.ArrayParam.ArrayOffsetX = in.f64();
    read.ArrayParam.ArrayOffsetY = in.f64();
    read.ArrayParam.ArrayNumX = in.i32();
    read.ArrayParam.ArrayNumY = in.i32();
    if (!in.ok())
        return false;
    params = read;
    return true;
}

std::array<std::uint8_t, kProjectParamsSize> EncodeProjectParams(const ProjectParams& params)
{
    std::vector<std::uint8_t> buffer;
    buffer.reserve(kProjectParamsSize);
    qm::ByteWriter out(buffer);
    WriteProjectParams(out, params);
    std::array<std::uint8_t, kProjectParamsSize> bytes{};
    std::copy_n(buffer.begin(), kProjectParamsSize, bytes.begin());
    return bytes;
}

// Bytes after the first block are ignored.
bool DecodeProjectParams(std::span<const std::uint8_t> bytes, ProjectParams& params)
{
    qm::ByteReader in(bytes);
    return ReadProjectParams(in, params);
}
