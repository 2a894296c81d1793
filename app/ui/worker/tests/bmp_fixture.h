// A 10 x 5 pixel 24-bit bitmap file's bytes, for job-list tests.
#pragma once

#include <string>

namespace worker_test {

inline std::string TinyBmp()
{
    // Ten pixels of three bytes make 30, and bitmap rows are padded to a multiple of four: 32.
    const int w = 10, h = 5, row = 32;
    std::string b;
    auto u16 = [&](int v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](int v) {
        u16(v & 0xFFFF);
        u16((v >> 16) & 0xFFFF);
    };
    b += "BM";
    // The headers take 14 + 40 = 54 bytes and the pixels 5 * 32 = 160, so the file has 214.
    u32(54 + row * h);
    u32(0);
    u32(54);
    for (int v : {40, w, h})
        u32(v);
    u16(1);
    u16(24);
    for (int v : {0, row * h, 2835, 2835, 0, 0})
        u32(v);
    // One value for every byte gives a uniform grey, so row order and padding do not matter.
    b.append(static_cast<std::size_t>(row * h), '\x40');
    return b;
}

} // namespace worker_test
