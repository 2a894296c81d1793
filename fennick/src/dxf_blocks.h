// The blocks of a DXF drawing, kept in block coordinates until the inserts
// are expanded: each holds, in file order, ring objects with the layer and
// raw colour of their entity, and the inserts it makes of other blocks.
#pragma once

#include "dxf_affine.h"
#include "dxf_spline.h"
#include "ring_builder.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fennick {

// An INSERT: the block it names, its placement, layer and raw colour.
struct DxfInsert {
    std::string blockKey; // the decoded name, ASCII letters upper-cased
    DxfAffine map;
    int layer = 0;
    int colour = 256;
};

struct DxfBlockItem {
    OwnedObject objects; // null for an insert
    // A spline's curve in block coordinates (objects hold it flattened for
    // a copy at scale 1), flattened again for copies at other scales.
    std::shared_ptr<const SplineData> spline;
    DxfInsert insert;
    int layer = 0;
    int colour = 256;
};

struct DxfBlock {
    double baseX = 0.0, baseY = 0.0;
    bool insertable = true; // false for the model and paper space blocks
    std::vector<DxfBlockItem> items;
    std::size_t ownSegments = 0;
};

class DxfBlocks {
public:
    // The lookup key of a decoded block name.
    static std::string Key(std::string_view name);

    // A new block; a later block of a name already met is kept but never found.
    DxfBlock& Add(const std::string& decodedName);

    // The insertable block of a key, or null.
    const DxfBlock* Find(const std::string& key) const;
    int IndexOf(const std::string& key) const;
    const DxfBlock& At(int index) const { return blocks_[static_cast<std::size_t>(index)]; }
    int Count() const { return static_cast<int>(blocks_.size()); }

    // Segments an expansion of each block gives, nested inserts included,
    // counted bottom-up; an insert that closes a cycle or lies deeper than
    // the nesting limit counts nothing, as it adds nothing. Saturates at
    // the largest size_t.
    std::vector<std::size_t> ExpandedSizes() const;

private:
    std::vector<DxfBlock> blocks_;
    std::unordered_map<std::string, int> byKey_;
};

// Deepest nesting of inserts that is expanded (a top-level insert is depth 1).
inline constexpr int kMaxInsertDepth = 32;

} // namespace fennick
