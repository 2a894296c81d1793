// The work paths of one output: a list of shape copies worked together on
// one layer. Cut layers get their ordered outlines with the cut overlap, hole
// layers their hole points, engrave and grade-engrave layers the scan lines
// of their joined outlines (with the dot pattern) and of their images. Every
// library result is copied and released at once.
#pragma once

#include "builder/owned_rings.h"
#include "builder/tressle_calls.h"
#include "path2d/geometry.h"
#include "settings/layer_param.h"
#include "worker/worker_services.h"

#include <vector>

class CShape;

// Outlines of an engrave layer closer than this (mm) are joined.
inline constexpr float kEngraveJoinTolerance = 0.8f;

// Where path ordering starts, the side its rows run from and the band
// height; one set serves every output of a band.
struct PathOrdering {
    int side = 1;
    double bandHeight = 0.0;
    double startX = 0.0;
    double startY = 0.0;
};

// The ordering of shapes whose union bounds are `bounds` (LaserHeadPos and
// the cut settings).
PathOrdering GetPathOrdering(const qm::RectF& bounds);

// The shapes of one output, vector and image shapes apart, in list order.
// The shapes are copies that the path building may change (leads of
// engraved outlines).
struct OutputShapes {
    std::vector<CShape*> vectors;
    std::vector<CShape*> images;
    bool joined = false; // vectors already joined for engraving
};

class OutputPaths {
public:
    // The simulation takes every mode but engrave and grade engrave as cut
    // without overlap, and scans at least 0.1 mm apart without back-lash or
    // grey steps.
    OutputPaths(float flatness, bool simulation, WorkerServices& services,
                const TressleCalls& tressle = LibraryTressleCalls());

    // The objects of the output on the layer at `slot`, or null when it
    // gives none. A work mode outside 0..3 gives none.
    ObjectRing Objects(int slot, const LayerParam& layer, const OutputShapes& shapes, const PathOrdering& order);

    // True once a cancel was seen; the objects built since are null.
    bool Cancelled();

private:
    ObjectRing OrderedOutlines(const OutputShapes& shapes, const PathOrdering& order);
    ObjectRing CutObjects(const LayerParam& layer, const OutputShapes& shapes, const PathOrdering& order);
    ObjectRing HoleObjects(const LayerParam& layer, const OutputShapes& shapes, const PathOrdering& order);
    ObjectRing EngraveObjects(int slot, const LayerParam& layer, const OutputShapes& shapes);

    struct EngraveSettings {
        std::int32_t doubleDir = 0;
        std::int32_t engraveDir = 0;
        double lineStep = 0.0;
        double levelStep = 0.0;
        double reverseOffset = 0.0;
    };
    EngraveSettings EngraveSettingsOf(int slot, const LayerParam& layer) const;
    ObjectRing VectorScanLines(const LayerParam& layer, const std::vector<CShape*>& outlines,
                               const EngraveSettings& e);
    ObjectRing ImageScanLines(const std::vector<CShape*>& images, const EngraveSettings& e);
    // Work paths of the shapes appended to the ring; image records are
    // released at once.
    void AppendWorkPaths(const std::vector<CShape*>& shapes, ObjectRing& ring);

    bool simulation_;
    float flatness_;
    WorkerServices& services_;
    const TressleCalls& tressle_;
    bool checkOpen_ = true;
    bool cancelled_ = false;
};
