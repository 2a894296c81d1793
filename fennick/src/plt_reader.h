// HPGL plot files: SP, PU, PD and PA, one group per pen, polylines in
// plotter units (integers, y up). Everything else in the file is skipped.
#pragma once

#include "ring_builder.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace fennick {

// Pens outside this range are taken as its nearest end.
inline constexpr int kMaxPltPen = 255;

class CPltReader {
public:
    // Reading gives up (nothing is returned) beyond maxSegments segments.
    explicit CPltReader(std::size_t maxSegments = kMaxSegments) : maxSegments_(maxSegments) {}

    // The group ring with the pen number in each group's layer number; null
    // when nothing was drawn or the drawing is larger than the segment budget.
    LayerRing Read(std::span<const std::uint8_t> data);

private:
    struct Point {
        int x = 0;
        int y = 0;
    };

    void RunCommand(std::string_view command);
    void SelectPen(char second, std::string_view args);
    void PenUp(std::string_view args);
    void PenDown(std::string_view args);
    void PlotAbsolute(std::string_view args);
    void LineTo(Point to);
    void FinishObject();

    // Runs action on every complete coordinate pair of args; an odd last number is ignored.
    template <typename Action> void ForEachPair(std::string_view args, Action action);

    int pen_ = 0;
    Point current_;
    OwnedObject object_;
    GroupRing groups_;
    std::size_t segments_ = 0;
    bool overBudget_ = false;
    std::size_t maxSegments_;
};

} // namespace fennick
