// The layers of a DXF drawing and the objects read on them: each layer keeps
// one bucket per entity type, holding the type's objects in file order with
// the raw colour number of each entity. ConvertToRings links them into
// colour groups at the end: layers in order, then entity types in order,
// then file order.
#pragma once

#include "ring_builder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fennick {

// Entity types in the order their objects are gathered.
enum DxfEntityType : int {
    DXF_POINT = 0,
    DXF_LINE = 1,
    DXF_XLINE = 2,
    DXF_MLINE = 3,
    DXF_POLY = 4, // a polyline already flattened to points
    DXF_POLYLINE = 5, // POLYLINE and LWPOLYLINE
    DXF_SPLINE = 6,
    DXF_ARC = 7,
    DXF_CIRCLE = 8,
    DXF_ELLIPSE = 9,
    DXF_INSERT = 13,
};
inline constexpr int kDxfTypeCount = 16;

struct DxfLayer {
    std::string name;
    int colour = 0;        // the LAYER table's colour number, made positive
    bool on = true;        // false when the table gave a negative colour
    bool fromTable = false;
};

class DxfLayers {
public:
    // The index of the layer of this (decoded) name; a new layer has colour 0 and is on.
    int FindOrAddLayer(const std::string& name);

    // A LAYER table entry: the first entry of a name sets its colour and on flag.
    void AddTableLayer(const std::string& name, int colour);

    int Count() const { return static_cast<int>(layers_.size()); }
    const DxfLayer& Layer(int index) const { return layers_[static_cast<std::size_t>(index)]->layer; }

    // Keeps an object (or ring of objects) of an entity with its raw colour number.
    void Add(int layer, DxfEntityType type, int colour, OwnedObject objects);

    // Links every kept object of the layers that are on into colour groups
    // numbered by colour (1..255). Missing groups are inserted in ascending
    // order for points, lines and flattened polylines and at the tail for
    // the rest. The objects are moved by (-offsetX, -offsetY), the minimum
    // corner of their boxes, which is stored through the two outputs (0 when
    // nothing was kept, and the result is null).
    LayerRing ConvertToRings(double& offsetX, double& offsetY);

private:
    struct ColourRun {
        int colour = 0;
        std::uint32_t count = 0;
    };
    struct Bucket {
        OwnedObject objects;
        std::vector<ColourRun> runs;
    };
    struct Entry {
        DxfLayer layer;
        std::array<Bucket, kDxfTypeCount> buckets;
        bool any = false;
        double minX = 0.0, minY = 0.0; // of the kept objects' boxes
    };

    std::vector<std::unique_ptr<Entry>> layers_;
    std::unordered_map<std::string, int> byName_;
};

} // namespace fennick
