// The engrave and grade-engrave passes of a layer, written from its scan
// lines (already in machine coordinates around the datum): packed (run, gap)
// pairs along the scan axis, and for grade engraving one record a run with
// the powers of its grey level and the lead lengths at the outline's edges.
#pragma once

#include "builder/program_writer.h"
#include "rings/path_ring.h"
#include "settings/layer_param.h"
#include "settings/sys_config.h"

// The motion values of the EngraveParams record.
struct EngraveSpeedValues {
    double AccLen = 20.0;
    double XStartSpeed = 20.0;
    double XAcc = 6000.0;
    double YSpeed = 30.0;
    double YAcc = 1000.0;
    friend bool operator==(const EngraveSpeedValues&, const EngraveSpeedValues&) = default;
};

// The first of the table's rows in use whose speed range holds `speed`
// (bounds included), else the fixed fallback values. A row count beyond the
// table reads only the table's rows; a negative one reads none.
EngraveSpeedValues SelectSpeedRow(const EngraveConfig& config, double speed);
// The EngraveParams record of the values: AccLen as a length, the rest as
// floats.
void AppendEngraveParams(ProgramWriter& writer, const EngraveSpeedValues& values);

// Shortens every scan segment at both ends along its object's scan axis (Y
// when the object's first segment is vertical, else X): by half of `length`
// when the segment is longer than twice `length`, else by a quarter of its
// own length. A length of 0 changes nothing.
void ShortenScanLines(PathObject* objects, double length);

// Engrave header: mode, speed, powers, gas blow and speed row.
void WriteEngraveHeader(ProgramWriter& writer, const LayerEngraveParam& engrave, const EngraveConfig& config);
// The scan lines of the objects, shortened first by `shortenLength` (in
// place): packed pairs of XGrave (or YGrave for vertical segments), one move
// before each line.
void WriteEngraveObjects(ProgramWriter& writer, double shortenLength, PathObject* objects);
// End of an engrave or grade-engrave layer: LaserOff, then BlowOff when the
// layer's gas blow is on.
void WriteEngraveEnd(ProgramWriter& writer, std::int32_t blow);

// Engrave pass: mode, speed, powers and speed row, then every scan line as
// packed pairs of XGrave (or YGrave for vertical segments), one move before
// each line. The scan lines are shortened first by `shortenLength`.
void WriteEngravePass(ProgramWriter& writer, const LayerEngraveParam& engrave, const EngraveConfig& config,
                      double shortenLength, PathObject* objects);

// Grade-engrave header: mode, speed, gas blow, speed row and grade
// parameters.
void WriteGradeHeader(ProgramWriter& writer, const LayerGradeParam& grade, const EngraveConfig& config);
// One record a run: XGrade/YGrade with the powers of the run's grey level
// and the lead lengths at the outline's edges, or XGraveLine/YGrave for
// levels of 254 and above.
void WriteGradeObjects(ProgramWriter& writer, const LayerGradeParam& grade, const PathObject* objects);
// The runs of a double-head output: XGrade/YGrade both in the short layout
// (run, gap, the four powers) without lead lengths, and packed XGrave/YGrave
// pairs for levels of 254 and above.
void WriteDoubleHeadGradeObjects(ProgramWriter& writer, const LayerGradeParam& grade, const PathObject* objects);

// Grade-engrave pass: mode, speed, speed row and grade parameters, then one
// record a run: XGrade/YGrade with the powers of the run's grey level, or
// XGraveLine/YGrave for levels of 254 and above.
void WriteGradePass(ProgramWriter& writer, const LayerGradeParam& grade, const EngraveConfig& config,
                    const PathObject* objects);

// The first two points recorded on one side of an outline (a scan line's
// start or end); later points are not needed.
struct EdgePoints {
    int count = 0; // points recorded, at most 2 kept
    double x[2] = {0.0, 0.0};
    double y[2] = {0.0, 0.0};
    void Add(double px, double py)
    {
        if (count < 2) {
            x[count] = px;
            y[count] = py;
            ++count;
        }
    }
};

// Lead length of a graded line at an edge whose first two points are
// (x0, y0) and (x1, y1), with line step `step`: the distance along the line
// through (x0, y0) from that point to the circle through both points and
// (x0, y0 - step), grown by `gradeLength`. `gradeLength` itself for fewer
// than two points, a vertical edge, a zero step, or whenever the geometry
// gives no finite length.
double EdgeLead(const EdgePoints& side, double gradeLength, double step);
