#include "graded_rows.h"

namespace tressle {
namespace {

// Walks the row in one direction. Column col covers x from col to col + 1;
// `dir` is +1 left to right, -1 right to left, and a pixel's near edge is the
// one met first.
class GradedRowScanner {
public:
    GradedRowScanner(double y, int dir, SegmentRing& out) : y_(y), dir_(dir), out_(out) {}

    void Pixel(std::int32_t col, int v) {
        if (!inRun_) {
            if (v != 0) StartPiece(col, v);
            return;
        }
        if (piece_ == nullptr) {
            if (v > 0) {
                piece_ = Emit(pieceStart_, FarEdge(col), level_, v);
                step_ = v - level_;
                level_ = v;
            } else {
                Emit(pieceStart_, NearEdge(col), level_, level_);
                inRun_ = false;
            }
            return;
        }
        if (v - level_ == step_) {
            piece_->endX = FarEdge(col);
            piece_->endLevel = static_cast<std::int16_t>(v);
            level_ = v;
        } else if (v == 0) {
            inRun_ = false;
        } else {
            StartPiece(col, v);
        }
    }

    // A piece begun at the last pixel of the walk.
    void Finish() {
        if (inRun_ && piece_ == nullptr) Emit(pieceStart_, pieceStart_ + dir_, level_, level_);
    }

private:
    double NearEdge(std::int32_t col) const { return dir_ > 0 ? col : col + 1; }
    double FarEdge(std::int32_t col) const { return dir_ > 0 ? col + 1 : col; }

    void StartPiece(std::int32_t col, int v) {
        inRun_ = true;
        piece_ = nullptr;
        pieceStart_ = NearEdge(col);
        level_ = v;
    }

    PathSegment* Emit(double x0, double x1, int l0, int l1) {
        return out_.Add(x0, x1, y_, 1, static_cast<std::int16_t>(l0), static_cast<std::int16_t>(l1));
    }

    double y_;
    int dir_;
    SegmentRing& out_;
    bool inRun_ = false;
    PathSegment* piece_ = nullptr; // the piece being grown, null before its second pixel
    double pieceStart_ = 0.0;
    int level_ = 0;
    int step_ = 0;
};

} // namespace

void ScanGradedRowForward(const std::uint8_t* row, std::int32_t width, double y, SegmentRing& out) {
    GradedRowScanner scan(y, +1, out);
    for (std::int32_t c = 0; c < width; ++c) scan.Pixel(c, row[c]);
    scan.Finish();
}

void ScanGradedRowBackward(const std::uint8_t* row, std::int32_t width, double y, SegmentRing& out) {
    GradedRowScanner scan(y, -1, out);
    for (std::int32_t c = width - 1; c >= 0; --c) scan.Pixel(c, row[c]);
    scan.Finish();
}

} // namespace tressle
