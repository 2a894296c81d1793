// The stored form of ProjectParams: 48 bytes, little-endian, fixed offsets.
// Values are not range-checked.
#pragma once

#include "platform/byte_io.h"
#include "settings/project_params.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr std::size_t kProjectParamsSize = 48;

// Appends the block's kProjectParamsSize bytes.
void WriteProjectParams(qm::ByteWriter& out, const ProjectParams& params);

// Reads one block at the reader's position. When fewer than
// kProjectParamsSize bytes remain, the reader fails, nothing is consumed and
// params is unchanged.
bool ReadProjectParams(qm::ByteReader& in, ProjectParams& params);

std::array<std::uint8_t, kProjectParamsSize> EncodeProjectParams(const ProjectParams& params);

// Decodes the block at the start of bytes; false, with params unchanged, when
// bytes is shorter than kProjectParamsSize.
bool DecodeProjectParams(std::span<const std::uint8_t> bytes, ProjectParams& params);
