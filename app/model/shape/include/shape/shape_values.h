// Value types and counters of drawing objects.
#pragma once

#include <atomic>
#include <cstdint>

// The class of a drawing object; its type byte in the project file.
enum ShapeType : std::int32_t {
    SHAPE_VECTOR = 1,    // CShape
    SHAPE_IMAGE = 2,     // CImageShape
    SHAPE_COMPOSITE = 3, // CCompositeShape
};

// The next object id; New and Open set it back to 1. Atomic: previews make
// shapes on their own thread.
extern std::atomic<int> g_NextShapeId;
// The next array-copy group number; raised while a project file is read.
extern int g_NextArrayGroup;

// A rectangle in device units.
struct RectI {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const RectI&, const RectI&) = default;
};

// A shape's own lead-in and lead-out settings (lengths in mm, angles in
// degrees), copied from the machine's lead settings by the selection.
struct ShapeLead {
    int Valid = 0;               // leads switched on
    int InType = 0;              // 1 arc, else a straight line
    double InLineLength = 0.0;   // line length or arc radius
    double InAngle = 0.0;        // of a line lead-in
    int OutType = 0;             // 1 arc, else a straight line
    double OutLineLength = 0.0;
    double OutAngle = 0.0;
    int StartDirType = 0;        // the side both leads turn to (0 or 1)
    double CloseType = 0.0;      // 0.0 overlap at the start, 1.0 gap at the end
    double CloseLength = 0.0;    // length of the overlap or gap

    friend bool operator==(const ShapeLead&, const ShapeLead&) = default;
};
