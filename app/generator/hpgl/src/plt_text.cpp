/*
 * Builds the plotter text in one string: the header, then for each pen its selection and the moves
 * of its shapes, then the deselection. A writer object carries the text, the scale and a failure
 * flag through these steps. A number out of range sets the flag, and the formatter checks it after
 * each pen and drops the text.
 */
#include "hpgl/plt_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr const char kHeader[] =
    "IN;\nVS32,1;\nVS32,2;\nVS32,3;\nVS32,4;\nVS32,5;\nVS32,6;\nVS32,7;\nVS32,8;\n"
    "WU0;\nPW0.350,1;\nPW0.350,2;\nPW0.350,3;\nPW0.350,4;\nPW0.350,5;\nPW0.350,6;\nPW0.350,7;\nPW0.350,8;\n";

constexpr float kFlatness = 0.05f;

class PltWriter {
public:
    // The factor is 1 / 25.4, so a pltUnit of 1016 per inch gives 40 units per mm.
    PltWriter(float height, float pltUnit) : height_(height), perMm_(pltUnit * 0.03937007874015748) {}

    std::string& Text() { return text_; }
    bool Ok() const { return ok_; }

    void Move(const char* command, qm::PointF p)
    {
        text_ += command;
        Number(perMm_ * p.x);
        text_ += ' ';
        Number(perMm_ * (static_cast<double>(height_) - p.y));
        text_ += ";\n";
    }

    void Number(double value)
    {
        const double t = std::trunc(value);
        // Written as a negated range test so that NaN fails as well. Converting a value outside
        // the range to int32 would be undefined behaviour.
        if (!(t >= std::numeric_limits<std::int32_t>::min() && t <= std::numeric_limits<std::int32_t>::max())) {
            ok_ = false;
            return;
        }
        char buffer[16];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int32_t>(t));
        text_.append(buffer, result.ptr);
    }

    void Shape(const qm::Path& source)
    {
        // Flatten changes the path it is called on, so it works on a copy and the document keeps
        // its curves.
        qm::Path path = source;
        path.Flatten(kFlatness);
        const auto points = path.Points();
        if (points.size() < 2)
            return;
        text_ += "LT;\n";
        for (const qm::FigureSpan& figure : path.Figures()) {
            if (figure.count == 0)
                continue;
            const qm::PointF first = points[figure.first];
            Move("PU", first);
            for (std::size_t i = 1; i < figure.count; ++i)
                Move("PD", points[figure.first + i]);
            const qm::PointF last = points[figure.first + figure.count - 1];
            // A two-point figure would just be drawn back over itself, and a last point equal to
            // the first needs no further move.
            if (figure.closed && figure.count > 2 && (first.x != last.x || first.y != last.y))
                Move("PD", first);
        }
    }

private:
    std::string text_;
    float height_;
    double perMm_;
    bool ok_ = true;
};

} // namespace

std::optional<std::string> FormatPltText(std::span<const PltPen> pens, float height, float pltUnit)
{
    PltWriter writer(height, pltUnit);
    writer.Text() = kHeader;
    int pen = 0;
    for (const PltPen& shapes : pens) {
        writer.Text() += "SP";
        // Pens count from 1, and a pen without shapes is still selected, so numbers keep matching
        // the order of the pens passed in.
        writer.Number(++pen);
        writer.Text() += ";\n";
        for (const qm::Path* path : shapes)
            writer.Shape(*path);
        if (!writer.Ok())
            return std::nullopt;
    }
    writer.Text() += "SP0;";
    return std::move(writer.Text());
}
