// Illustrator files in their text form, written for the tests: unit squares
// side by side, each filled in a colour of its own or with no colour
// operator at all.
#pragma once

#include "platform/win_types.h"

#include <cstdio>
#include <string>

namespace convert_test {

// The colour of square k (from 0) of AiSquares: red and green steps from 1.
inline qm::COLORREF AiSquareColour(int k)
{
    const int c = k + 1;
    return static_cast<qm::COLORREF>(c % 200) | static_cast<qm::COLORREF>(c / 200) << 8;
}

inline std::string AiSquares(int count, bool coloured)
{
    std::string text = "%!PS-Adobe-3.0\n%%Creator: test\n%AI5_BeginLayer\n";
    char line[96];
    for (int k = 0; k < count; ++k) {
        if (coloured) {
            const qm::COLORREF c = AiSquareColour(k);
            std::snprintf(line, sizeof line, "%.6f %.6f 0 Xa\n", ((c & 0xFF) + 0.5) / 255.0,
                          ((c >> 8 & 0xFF) + 0.5) / 255.0);
            text += line;
        }
        const int x = 2 * k;
        std::snprintf(line, sizeof line, "%d 0 m\n%d 0 L\n%d 1 L\n%d 1 L\nf\n", x, x + 1, x + 1, x);
        text += line;
    }
    return text + "%AI5_EndLayer\n";
}

} // namespace convert_test
