// The stored form of LayerParam: 608 bytes, little-endian, every field at its
// fixed offset and every reserved byte kept. Values are not range-checked.
#pragma once

#include "platform/byte_io.h"
#include "settings/layer_param.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr std::size_t kLayerParamSize = 608;

// Appends the record's kLayerParamSize bytes.
void WriteLayerParam(qm::ByteWriter& out, const LayerParam& layer);

// Reads one record at the reader's position. When fewer than kLayerParamSize
// bytes remain, the reader fails, nothing is consumed and layer is unchanged.
bool ReadLayerParam(qm::ByteReader& in, LayerParam& layer);

std::array<std::uint8_t, kLayerParamSize> EncodeLayerParam(const LayerParam& layer);

// Decodes the record at the start of bytes; false, with layer unchanged, when
// bytes is shorter than kLayerParamSize.
bool DecodeLayerParam(std::span<const std::uint8_t> bytes, LayerParam& layer);
