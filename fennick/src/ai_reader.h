// Illustrator files in their PostScript-based text form: the path data of the
// lines between the layer markers, one group per fill or stroke colour, with
// the table of those colours. Coordinates stay in points.
#pragma once

#include "ring_builder.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fennick {

inline constexpr std::size_t kMaxAiColours = 300;
inline constexpr std::size_t kMaxAiNumbersPerLine = 1000;
// Points to millimetres.
inline constexpr double kAiPointToMm = 0.35277848333474443;

struct AiDrawing {
    LayerRing groups;                 // layer number = colour index (0..300)
    std::vector<std::uint32_t> colours; // COLORREF per colour index
};

class CAiReader {
public:
    // Reading gives up (nothing is returned) beyond maxSegments segments.
    explicit CAiReader(std::size_t maxSegments = kMaxSegments) : maxSegments_(maxSegments) {}

    AiDrawing Read(std::span<const std::uint8_t> data);

private:
    enum class NodeType { MoveTo, LineTo, Curve };
    struct Node {
        NodeType type = NodeType::MoveTo;
        bool firstFromCurrent = false;
        double x[3] = {};
        double y[3] = {};
    };
    struct Point {
        double x;
        double y;
    };

    void RunLine(std::string_view line);
    void RunOperator(std::string_view op, const std::vector<double>& numbers);
    bool SetColour(std::string_view op, const std::vector<double>& numbers);
    void AddPathNode(std::string_view op, const std::vector<double>& numbers);
    void BuildPending(bool close);
    void MoveTo(Point p);
    void LineTo(Point p);
    void CurveTo(Point c1, Point c2, Point end);
    void CloseSubpath();
    void StartObject(PathObjectKind kind);
    void AddSegmentToObject(Point from, Point to);
    void FinishObject();
    Point LastPoint() const;
    void UseColour(std::uint32_t colour);

    int colourIndex_ = 0;
    std::vector<std::uint32_t> colours_;
    std::vector<Node> pending_;
    OwnedObject object_;
    int objectColour_ = 0;
    bool haveSubpathStart_ = false;
    Point subpathStart_{0.0, 0.0};
    GroupRing groups_;
    std::size_t segments_ = 0;
    bool overBudget_ = false;
    std::vector<double> numbers_;
    std::size_t maxSegments_;
};

} // namespace fennick
