// DXF drawings (the text form) in one pass over the bytes: the HEADER
// variables, the LAYER table and the entities of every ENTITIES section.
// Each entity becomes ring objects as it is read, kept on its layer until
// the end, when they are linked into colour groups (numbered by DXF colour)
// and moved so that the drawing's minimum corner lies at (0, 0).
//
// Read: POINT, LINE, XLINE, POLYLINE (2D and 3D), LWPOLYLINE, ARC, CIRCLE, ELLIPSE, SPLINE, MLINE,
// and INSERT with the blocks of the BLOCKS section, expanded once the whole
// file is read. Passed over: every other entity type.
#pragma once

#include "dxf_blocks.h"
#include "dxf_layers.h"
#include "dxf_names.h"
#include "dxf_pairs.h"
#include "ring_builder.h"

#include <cstdint>
#include <span>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fennick {

// The HEADER variables the import keeps, with the defaults of a file
// without them.
struct DxfHeader {
    std::string version = "AC1014";
    std::string codePage = "ANSI_1252";
    int splineType = 6;
    int splineSegments = 8;
    double extMinX = 0.0, extMinY = 0.0;
    double extMaxX = 1000.0, extMaxY = 1000.0;
    double angleBase = 0.0;
    int angleDirection = 0;
    int angleUnits = 0; // kept only: stored angles are degrees whatever it says
    int measurement = 1;
    int insertionUnits = 4;
    double lineTypeScale = 0.0;
};

struct DxfDrawing {
    LayerRing groups;
    // What the move to the origin took off every x and y.
    double offsetX = 0.0;
    double offsetY = 0.0;
};

// One reader reads one drawing.
class CDxfReader {
public:
    // Reading gives up (nothing is returned) beyond maxSegments segments.
    explicit CDxfReader(std::size_t maxSegments = kMaxSegments) : maxSegments_(maxSegments) {}

    // The drawing's groups; none for a binary DXF, a drawing without
    // convertible entities or one larger than the segment budget. May throw
    // std::bad_alloc; nothing is held then.
    DxfDrawing Read(std::span<const std::uint8_t> data);

    const DxfHeader& Header() const { return header_; }
    const DxfLayers& Layers() const { return layers_; }
    // Splines flattened so far: one per SPLINE read, and one per block
    // spline and scale of its copies other than 1.
    std::size_t SplineFlattenings() const { return splineFlattenings_; }

private:
    struct Entity; // the groups every entity type shares
    struct Vertex {
        double x = 0.0, y = 0.0, bulge = 0.0;
    };

    // Sections and tables.
    void ReadSection(std::string_view name);
    void ReadHeader();
    void ReadHeaderVariable(std::string_view name);
    void ReadTables();
    void ReadLayerTable();
    void ReadLayerEntry();
    void ReadEntities();
    void ReadBlocks();
    void ReadBlock();
    // True at the end of a section: its (0, ENDSEC), or the next (0, SECTION),
    // which is left to be read again.
    bool EndsSection(const DxfPair& pair);
    // Reads pairs up to the end of the section (or of the table).
    void SkipSection();
    void SkipTable();
    void SkipEntity();
    void SkipEntityPairs();
    bool NextInEntity(DxfPair& pair);

    // Entities.
    void ReadEntity(std::string_view type);
    bool ReadCommon(const DxfPair& pair, Entity& entity);
    void ReadPoint();
    void ReadLine(bool infinite);
    void ReadArc(bool full);
    void ReadLwPolyline();
    void ReadPolyline();
    bool ReadVertex();
    void ReadInsert();
    void ReadEllipse();
    void ReadSpline();
    void ReadMLine();
    // The block item made, when the entity went into a block.
    DxfBlockItem* Keep(const Entity& entity, DxfEntityType type, OwnedObject objects);
    OwnedObject SplinePolyline(const SplineData& spline, double tolerance, bool counted);

    // Inserts.
    bool ExpandInserts();
    void Expand(const DxfInsert& insert, const DxfAffine& outer, int colour, int depth);
    const PathObject* BlockSplineAt(const DxfBlockItem& item, const DxfAffine& map);
    int ResolvedColour(int colour, int layer, int blockColour) const;
    int LayerZero();

    // Geometry.
    double Coordinate(std::string_view value) const;
    OwnedObject ConvertPolylineRecord(std::vector<Vertex>& vertices, bool closed, bool mirrored);
    void CountSegments(std::size_t count);
    // Gives up when count more segments would pass the budget (nothing counted).
    void NeedSegments(std::size_t count) const;
    int LayerOf(std::string_view rawName);

    DxfPairReader* pairs_ = nullptr;
    DxfHeader header_;
    DxfNameDecoder names_;
    DxfLayers layers_;
    double scale_ = 1.0;
    int currentLayer_ = -1;
    std::string lastRawLayer_;
    int lastLayer_ = -1;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> layerOfRaw_;
    std::vector<Vertex> vertices_;
    DxfBlocks blocks_;
    DxfBlock* block_ = nullptr; // the block being read
    std::vector<DxfInsert> inserts_; // of the ENTITIES sections, in file order
    std::vector<char> onPath_;       // blocks being expanded
    int layerZero_ = -1;
    std::size_t segments_ = 0;
    std::size_t maxSegments_;
    std::size_t splineFlattenings_ = 0;
    struct ScaledSplineKey {
        const DxfBlockItem* item;
        double scale;
        bool operator==(const ScaledSplineKey&) const = default;
    };
    struct ScaledSplineHash {
        std::size_t operator()(const ScaledSplineKey& key) const noexcept
        {
            return std::hash<const void*>{}(key.item) ^ (std::hash<double>{}(key.scale) * 31);
        }
    };
    std::unordered_map<ScaledSplineKey, OwnedObject, ScaledSplineHash> scaledSplines_;
};

} // namespace fennick
