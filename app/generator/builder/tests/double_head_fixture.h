// Double-head programs of real drawing objects through the path library:
// squares laid out as array copies, and record dumps to compare.
#pragma once

#include "builder/double_head_builder.h"
#include "builder_fixture.h"
#include "shape_fixture.h"
#include "../../program/tests/record_dump.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace builder_test {

constexpr qm::COLORREF kCutColor = 0x0000FF;

// Replays a double-head program as the work done on the material: the tool
// point of the current head follows the moves; after MultiLaserDisEdge a
// change of head moves the tool point by the head distance in force; while
// both heads work (MultiLaserOn) every laser-on stretch is cut a second time
// by the other head at the head distance. Cuts are lists of drawing points.
// The machine starts with its home head (HomeDirX).
struct HeadReplay {
    std::vector<Points> cuts;
    std::vector<int> heads; // the head of every cut, 0 for a follower's cut
};

inline HeadReplay ReplayHeads(const BinProgram& program, double headerDistance)
{
    HeadReplay out;
    const std::vector<BinProgramRecord>& records = program.Records();
    RangeCheck check;
    const std::int64_t header = MmToUnits(static_cast<float>(headerDistance), check);
    std::int64_t x = 0, y = 0, fed = 0, distance = header;
    int head = g_SysConfig.WorkBench.HomeDirX != 0 ? 1 : 2;
    bool laser = false, both = false, edge = false;
    std::size_t own = 0, follower = 0; // indices of the cuts in progress
    auto point = [&](std::int64_t px) {
        return std::make_pair(static_cast<double>(px) / 10000.0, -static_cast<double>(y + fed) / 10000.0);
    };
    auto followerX = [&] { return x + (head == 1 ? distance : -distance); };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const BinProgramRecord& r = records[i];
        const int next = i + 1 < records.size() ? records[i + 1].Code : 0;
        switch (r.Code) {
        case CODE_ABS_MOVE: x = WordInt(r.V[0]); y = WordInt(r.V[1]); break;
        case CODE_REL_MOVE:
            if (r.Sub == FORM_BAND_MOVE) {
                fed -= WordInt(r.V[2]);
                break;
            }
            x += WordInt(r.V[0]);
            y += WordInt(r.V[1]);
            if (laser) {
                out.cuts[own].push_back(point(x));
                if (both)
                    out.cuts[follower].push_back(point(followerX()));
            }
            break;
        case CODE_MULTI_LASER_SEL:
            if (next == CODE_MULTI_LASER_DIS || next == CODE_MULTI_LASER_DIS_EDGE)
                break; // the other head, addressed for the distance
            if (edge && WordInt(r.V[0]) != head) {
                x += WordInt(r.V[0]) == 2 ? distance : -distance;
                distance = header;
            } else if (edge) {
                distance = header;
            }
            edge = false;
            head = WordInt(r.V[0]);
            break;
        case CODE_MULTI_LASER_DIS: distance = WordInt(r.V[0]); break;
        case CODE_MULTI_LASER_DIS_EDGE: edge = true; break;
        case CODE_MULTI_LASER_ON: both = true; break;
        case CODE_MULTI_LASER_OFF: both = false; break;
        case CODE_LASER_ON:
            laser = true;
            own = out.cuts.size();
            out.cuts.push_back({point(x)});
            out.heads.push_back(head);
            if (both) {
                follower = out.cuts.size();
                out.cuts.push_back({point(followerX())});
                out.heads.push_back(0);
            }
            break;
        case CODE_LASER_OFF: laser = false; break;
        default: break;
        }
    }
    return out;
}

// The lower-left corner of every cut, rounded to 0.01 mm, sorted.
inline std::vector<std::pair<double, double>> CutCorners(const HeadReplay& replay)
{
    std::vector<std::pair<double, double>> corners;
    for (const Points& cut : replay.cuts) {
        double minX = cut[0].first, minY = cut[0].second;
        for (const auto& [px, py] : cut) {
            minX = std::min(minX, px);
            minY = std::min(minY, py);
        }
        corners.emplace_back(std::round(minX * 100.0) / 100.0, std::round(minY * 100.0) / 100.0);
    }
    std::sort(corners.begin(), corners.end());
    return corners;
}

class DoubleHeadTest : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        g_SysConfig.WorkBench.HeaderDistance = 25.0;
    }

    // A closed 10 mm square with its lower-left corner at (x, y).
    CShape& Square(double x, double y, qm::COLORREF color = kCutColor)
    {
        const auto fx = static_cast<float>(x);
        const auto fy = static_cast<float>(y);
        return drawing.Add(color, {{fx, fy}, {fx + 10, fy}, {fx + 10, fy + 10}, {fx, fy + 10}}, true);
    }

    // An array group of squares at pitch 15: `columns` x `rows` cells from
    // (x, y), columns growing to the right and rows downwards.
    void SquareArray(int group, int columns, int rows, double x, double y)
    {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                Square(x + 15.0 * c, y + 15.0 * r).SetArrayPlace(group, c, r);
        }
    }

    BuildStatus Build()
    {
        program.Clear();
        return BuildDoubleHeadProgramOf(drawing.list, program, services);
    }

    std::vector<std::string> Dump() const { return program_test::DumpProgram(program); }

    TestDrawing drawing;
    BinProgram program;
    RecordingServices services;
};

} // namespace builder_test
