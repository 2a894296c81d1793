// The layer records of one feed band of a double-head program: per layer in
// output order its header, the outputs of its shapes divided between the
// heads (dual outputs of array groups, then single outputs per head), and
// its end, all repeated for the layer's passes.
#pragma once

#include "builder/output_paths.h"
#include "builder/program_writer.h"
#include "path2d/geometry.h"

#include <vector>

class CShape;

// What a double-head build carries from band to band.
struct DoubleHeadState {
    int head = 2;              // the current head: 1 left, 2 right
    bool wroteWork = false;    // some output has written its paths
    bool widthReported = false; // the width message was shown
};

struct DoubleHeadBand {
    bool first = true;
    qm::RectF drawing; // the output rectangle of the first band
    double g = 0.0;    // band offset in mm
    std::vector<const CShape*> shapes; // in list order; not changed
};

// Appends the band's layer records. A shape wider than the heads' overlap
// (RangeX - HeaderDistance) writes nothing for the band and marks the job
// aborted (the message once per build). False when the build was cancelled.
bool BuildDoubleHeadLayers(ProgramWriter& writer, const DoubleHeadBand& band, DoubleHeadState& state,
                           OutputPaths& paths, WorkerServices& services);
