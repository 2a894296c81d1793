#include "graded_rows.h"

namespace tressle {
namespace {

// Walks the row in one direction. Column col covers x from col to col + 1;
// `dir` is +1 left to right, -1 right to left, and a pixel's near edge is the
// one met first. A piece goes out when it can grow no more.
class GradedRowScanner {
public:
    GradedRowScanner(double y, int dir, ScanSink& out) : y_(y), dir_(dir), out_(out) {}

    void Pixel(std::int32_t col, int v) {
        if (!inRun_) {
            if (v != 0) StartPiece(col, v);
            return;
        }
        if (!growing_) {
            if (v > 0) {
                growing_ = true;
                pieceEnd_ = FarEdge(col);
                pieceStartLevel_ = level_;
                step_ = v - level_;
                level_ = v;
            } else {
                Emit(pieceStart_, NearEdge(col), level_, level_);
                inRun_ = false;
            }
            return;
        }
        if (v - level_ == step_) {
            pieceEnd_ = FarEdge(col);
            level_ = v;
            return;
        }
        EmitGrown();
        if (v == 0)
            inRun_ = false;
        else
            StartPiece(col, v);
    }

    // The piece still growing, or one begun at the last pixel of the walk.
    void Finish() {
        if (!inRun_) return;
        if (growing_)
            EmitGrown();
        else
            Emit(pieceStart_, pieceStart_ + dir_, level_, level_);
    }

private:
    double NearEdge(std::int32_t col) const { return dir_ > 0 ? col : col + 1; }
    double FarEdge(std::int32_t col) const { return dir_ > 0 ? col + 1 : col; }

    void StartPiece(std::int32_t col, int v) {
        inRun_ = true;
        growing_ = false;
        pieceStart_ = NearEdge(col);
        level_ = v;
    }

    void EmitGrown() {
        Emit(pieceStart_, pieceEnd_, pieceStartLevel_, level_);
        growing_ = false;
    }

    void Emit(double x0, double x1, int l0, int l1) {
        out_.Add(x0, x1, y_, 1, static_cast<std::int16_t>(l0), static_cast<std::int16_t>(l1));
    }

    double y_;
    int dir_;
    ScanSink& out_;
    bool inRun_ = false;
    bool growing_ = false; // a piece of two pixels or more is being grown
    double pieceStart_ = 0.0;
    double pieceEnd_ = 0.0;
    int pieceStartLevel_ = 0;
    int level_ = 0;
    int step_ = 0;
};

} // namespace

void ScanGradedRowForward(const std::uint8_t* row, std::int32_t width, double y, ScanSink& out) {
    GradedRowScanner scan(y, +1, out);
    for (std::int32_t c = 0; c < width; ++c) scan.Pixel(c, row[c]);
    scan.Finish();
}

void ScanGradedRowBackward(const std::uint8_t* row, std::int32_t width, double y, ScanSink& out) {
    GradedRowScanner scan(y, -1, out);
    for (std::int32_t c = width - 1; c >= 0; --c) scan.Pixel(c, row[c]);
    scan.Finish();
}

} // namespace tressle
