// The BLOCKS section and the expansion of inserts: CDxfReader keeps each
// block's entities in block coordinates and, once the whole file is read,
// places a copy of them for every INSERT, nested inserts included.
#include "dxf_reader.h"

#include "dxf_colours.h"
#include "number_text.h"

#include <algorithm>
#include <cmath>

namespace fennick {

namespace {

bool IsEnd(const DxfPair& pair, std::string_view value)
{
    return pair.code == 0 && pair.value == value;
}

} // namespace

// Blocks come from the BLOCK entries present (R12 files included, which have
// no block records). A block ends at ENDBLK, at the next BLOCK or at the end
// of the section.
void CDxfReader::ReadBlocks()
{
    DxfPair pair;
    while (pairs_->Next(pair)) {
        if (EndsSection(pair))
            return;
        if (IsEnd(pair, "BLOCK"))
            ReadBlock();
    }
}

void CDxfReader::ReadBlock()
{
    std::string_view rawName;
    double baseX = 0.0, baseY = 0.0;
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (pair.code == 2 || (pair.code == 3 && rawName.empty()))
            rawName = pair.value;
        else if (pair.code == 10)
            baseX = Coordinate(pair.value);
        else if (pair.code == 20)
            baseY = Coordinate(pair.value);
    }
    DxfBlock& block = blocks_.Add(names_.Decode(rawName));
    block.baseX = std::isfinite(baseX) ? baseX : 0.0;
    block.baseY = std::isfinite(baseY) ? baseY : 0.0;
    // Block geometry counts once per copy, at expansion.
    const std::size_t outside = segments_;
    segments_ = 0;
    block_ = &block;
    while (pairs_->Next(pair)) {
        if (IsEnd(pair, "ENDBLK")) {
            SkipEntityPairs();
            break;
        }
        if (IsEnd(pair, "BLOCK") || IsEnd(pair, "ENDSEC") || IsEnd(pair, "SECTION")) {
            pairs_->Unread();
            break;
        }
        if (pair.code == 0)
            ReadEntity(pair.value);
    }
    block_ = nullptr;
    block.ownSegments = segments_;
    segments_ = outside;
}

int CDxfReader::LayerZero()
{
    if (layerZero_ < 0)
        layerZero_ = layers_.FindOrAddLayer("0");
    return layerZero_;
}

// The group colour of a block entity: BYBLOCK takes the insert's resolved
// colour; BYLAYER takes its layer's colour.
int CDxfReader::ResolvedColour(int colour, int layer, int blockColour) const
{
    if (colour == kDxfByBlock)
        return blockColour;
    return ResolveEntityColour(colour, layers_.Layer(layer).colour);
}

// False when the expansion would pass the segment budget, which is known
// from the blocks' sizes before any copy is made.
bool CDxfReader::ExpandInserts()
{
    if (inserts_.empty())
        return true;
    const std::vector<std::size_t> sizes = blocks_.ExpandedSizes();
    std::size_t total = segments_;
    for (const DxfInsert& insert : inserts_) {
        const int index = blocks_.IndexOf(insert.blockKey);
        if (index < 0)
            continue;
        const std::size_t size = sizes[static_cast<std::size_t>(index)];
        if (size > maxSegments_ - std::min(total, maxSegments_))
            return false;
        total += size;
    }
    onPath_.assign(static_cast<std::size_t>(blocks_.Count()), 0);
    for (const DxfInsert& insert : inserts_)
        Expand(insert, DxfAffine{}, ResolvedColour(insert.colour, insert.layer, 7), 1);
    return true;
}

// One copy of the insert's block under outer; colour is the insert's
// resolved colour. Entities on layer "0" take the insert's layer. A block
// already on the expansion path, or one deeper than the nesting limit, adds
// nothing.
void CDxfReader::Expand(const DxfInsert& insert, const DxfAffine& outer, int colour, int depth)
{
    const int index = blocks_.IndexOf(insert.blockKey);
    if (index < 0 || depth > kMaxInsertDepth || onPath_[static_cast<std::size_t>(index)])
        return;
    const DxfBlock& block = blocks_.At(index);
    DxfAffine toBase;
    toBase.tx = -block.baseX;
    toBase.ty = -block.baseY;
    const DxfAffine map = Compose(outer, Compose(insert.map, toBase));
    if (!map.Usable())
        return;
    onPath_[static_cast<std::size_t>(index)] = 1;
    for (const DxfBlockItem& item : block.items) {
        const int layer = item.layer == LayerZero() ? insert.layer : item.layer;
        const int itemColour = ResolvedColour(item.colour, layer, colour);
        if (!item.objects) {
            DxfInsert nested = item.insert;
            nested.layer = layer;
            Expand(nested, map, itemColour, depth + 1);
            continue;
        }
        std::size_t segments = 0;
        OwnedObject copy = MapObjects(item.spline ? BlockSplineAt(item, map) : item.objects.get(), map, segments);
        CountSegments(segments);
        layers_.Add(layer, DXF_INSERT, itemColour, std::move(copy));
    }
    onPath_[static_cast<std::size_t>(index)] = 0;
}

namespace {

// The largest factor by which m stretches a length (its largest singular
// value), rounded to 30 significant bits so that copies at one scale share
// a key.
double StretchKey(const DxfAffine& m)
{
    const double sum = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    const double det = m.Determinant();
    const double stretch = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4.0 * det * det))) / 2.0);
    int exponent = 0;
    const double mantissa = std::frexp(stretch, &exponent);
    return std::ldexp(std::nearbyint(std::ldexp(mantissa, 30)), exponent - 30);
}

} // namespace

// A block spline's polyline for a copy through map, within the spline
// tolerance after the map: the one read at scale 1, or one flattened once
// per other scale.
const PathObject* CDxfReader::BlockSplineAt(const DxfBlockItem& item, const DxfAffine& map)
{
    const double key = StretchKey(map);
    if (key == 1.0 || !(key > 0.0) || !std::isfinite(key))
        return item.objects.get();
    auto found = scaledSplines_.find({&item, key});
    if (found == scaledSplines_.end())
        found = scaledSplines_.emplace(ScaledSplineKey{&item, key}, SplinePolyline(*item.spline, kSplineTolerance / key, false)).first;
    return found->second ? found->second.get() : item.objects.get();
}

} // namespace fennick
