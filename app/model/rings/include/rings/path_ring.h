// Work-path rings: the geometry shared by the main program, the import library
// and the path library. Records are linked into circular doubly linked rings;
// a ring is a pointer to its head, an empty ring is null, and the tail is the
// head's previous record. Every record is a separate allocation made with
// plain `new`, so any module of the process can free any record.
//
// The records cross module boundaries only by pointer inside one process, so
// the layout is the natural one of this build; the field order and meaning are
// fixed. Coordinates are millimetres, angles degrees.
#pragma once

#include <cstdint>

// Kind of a PathObject.
enum PathObjectKind : std::int32_t {
    PATH_POLYLINE = 0, // straight pieces from start to end; consecutive pieces meet
    PATH_ELLIPSE = 2,  // one segment: opposite corners of the unturned ellipse's box
    PATH_BEZIER = 3,   // segments in threes: control polygons of cubics
    PATH_ARC = 4,      // one segment: opposite corners of the circle's square
};

struct PathSegment {
    std::int16_t runFlag = 0;    // 1: graded engraving run with the two levels below
    std::int16_t startLevel = 0; // grey level at the start of a graded run, 0..255
    std::int16_t endLevel = 0;   // grey level at its end
    std::int16_t reserved = 0;
    double startX = 0.0;
    double startY = 0.0;
    double startAngle = 0.0; // kinds 2 and 4 only
    double endX = 0.0;
    double endY = 0.0;
    double sweep = 0.0; // kinds 2 and 4 only; its sign is the direction of travel
    PathSegment* prev = this;
    PathSegment* next = this;
};

struct PathObject {
    // 1 closed, 0 open (set by the cut-overlap step). Import results also use
    // it: 1 marks a point object there, and such a point's segment carries
    // 255 in both level fields. The drawing converter reads neither.
    std::int32_t closed = 0;
    std::int32_t kind = PATH_POLYLINE;
    double minX = 0.0;
    double minY = 0.0;
    double rotation = 0.0; // kind 2: turn of the major axis about the box centre
    double maxX = 0.0;
    double maxY = 0.0;
    std::uint8_t reserved[8] = {};
    PathSegment* segments = nullptr; // head of the segment ring
    std::int32_t reservedWord = 0;   // left untouched by every operation here
    PathObject* prev = this;
    PathObject* next = this;
};

struct PathLayer {
    std::int16_t layer = 0; // group number 1..n of an import, or layer-table index
    std::uint8_t reserved[42] = {};
    PathObject* objects = nullptr; // head of the object ring
    PathLayer* prev = this;
    PathLayer* next = this;
};

// Bounds. A null ring leaves the outputs untouched. Objects without segments
// are skipped (their boxes are left as they were).
void GetPathSegmentsBounds(const PathSegment* ring, double* minX, double* minY, double* maxX, double* maxY);
void GetPathObjectsBounds(PathObject* ring, double* minX, double* minY, double* maxX, double* maxY);
void GetPathLayersBounds(PathLayer* ring, double* minX, double* minY, double* maxX, double* maxY);
void RecalcPathObjectBoxes(PathObject* ring);

// x' = sx*x + ox, y' = sy*y + oy for box corners and segment end points.
// Angles are unchanged and boxes are not re-sorted. A null ring does nothing.
void TransformPathObjects(PathObject* ring, double sx, double sy, double ox, double oy);

// Deep copies in the same order; a null ring gives a null copy.
void CopyPathSegments(const PathSegment* ring, PathSegment** copy);
void CopyPathObjects(const PathObject* ring, PathObject** copy);

// Release a ring and everything it owns; a null ring is a no-op.
void FreePathSegments(PathSegment* ring);
void FreePathObjects(PathObject* ring);
void FreePathLayers(PathLayer* ring);

// Link one record in at the tail (before the head); an empty ring gets it as head.
void AppendPathSegment(PathSegment** head, PathSegment* segment);
void AppendPathObject(PathObject** head, PathObject* object);
void AppendPathLayer(PathLayer** head, PathLayer* layer);
// As AppendPathObject, then the object becomes the head.
void PrependPathObject(PathObject** head, PathObject* object);
// Splices a second ring in at the tail and returns the joined ring's head;
// a null second ring leaves the first as it is.
PathObject* AppendPathObjects(PathObject** head, PathObject* ring);

// Reverses an object's segment order and swaps each segment's start and end.
void ReversePathObject(PathObject* object);

// The dot pattern of engraving over scan-line objects; the source is unchanged.
// Each segment is taken as a horizontal line at its start y; rows of dots of
// the given radius lie at pitch P = 2*radius + gap from the start y of the
// object's first segment, odd rows shifted by P/2, and the offset moves the
// grid only for lines running in the direction of its sign. keepInside keeps
// the parts of the lines inside the dots, otherwise the parts between them.
// Objects whose cut is empty are left out; copies keep the source's box.
// With enable false, a radius not above 0, a pitch below 0.001 mm or any
// value not finite, the result is a plain copy of the source. Lines whose
// position cannot be placed on the grid (not finite) count as missing every
// row. No piece of zero length is made from a line of non-zero length.
void ApplyDotPattern(const PathObject* source, PathObject** result, bool enable, bool keepInside,
                     double radius, double gap, double offset);
