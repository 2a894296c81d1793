// A generated PLT drawing of about `bytes` bytes: pen-down strokes to
// pseudo-random points, a pen change every 1000 moves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qm::bench {

inline void WriteGeneratedPlt(const std::filesystem::path& path, std::size_t bytes)
{
    std::string text = "IN;";
    text.reserve(bytes + 64);
    std::uint32_t state = 1;
    for (int move = 0; text.size() < bytes; ++move) {
        if (move % 1000 == 0)
            text += "SP" + std::to_string(1 + (move / 1000) % 8) + ";PU0,0;";
        state = state * 1664525u + 1013904223u;
        text += "PD" + std::to_string(state >> 20) + "," + std::to_string((state >> 8) & 0xFFF) + ";";
    }
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace qm::bench
