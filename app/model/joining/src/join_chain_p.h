// The outline of one shape as it grows by joining, kept as a sequence of the
// input paths it is made of, each forwards or reversed, so that appending,
// prepending and reversing cost no copy of the points. The path is built
// once, at the end.
//
// For paths without closed figures, reversing the joined path equals
// joining the reversed pieces in reverse order, and reversing twice gives
// the path back, so the sequence builds exactly the path that joining the
// real paths step by step would give. A piece with a closed figure breaks
// that (its reversal adds the closing edge), so a chain that holds one works
// on a real path, step by step.
#pragma once

#include "path2d/path.h"

#include <optional>
#include <vector>

namespace joining {

class JoinChain {
public:
    // A chain of just `path`, which must outlive the chain.
    explicit JoinChain(const qm::Path& path);

    qm::PointF First() const { return first_; }
    qm::PointF Last() const { return last_; }
    // True once the chain differs from the path it began with.
    bool Changed() const { return changed_; }

    void Reverse();
    // This then `other` (reversed when asked); `other` is used up.
    void Append(JoinChain& other, bool reverseOther);
    // `other` then this; `other` is used up.
    void Prepend(JoinChain& other);

    // The joined path, with the fill mode of the path the chain began with.
    qm::Path Build() const;

private:
    struct Piece {
        const qm::Path* path;
        bool reversed;
    };

    std::size_t Count() const { return front_.size() + back_.size(); }
    // Pieces in path order, with the chain's flip applied.
    Piece At(std::size_t i) const;
    void PushBack(Piece piece);
    void PushFront(Piece piece);
    void Flip();
    bool IsStepwise() const { return stepwise_.has_value(); }
    void MakeStepwise();
    void AppendPieces(JoinChain& other, bool reverseOther);
    void PrependPieces(JoinChain& other);
    // Reads the ends back after a change.
    void UpdateEnds();

    // Pieces in stored order: front_ reversed, then back_. When flipped_ the
    // path runs through them backwards, each piece reversed.
    std::vector<Piece> front_;
    std::vector<Piece> back_;
    bool flipped_ = false;
    bool changed_ = false;
    qm::FillMode fillMode_;
    qm::PointF first_;
    qm::PointF last_;
    std::optional<qm::Path> stepwise_;
};

// True when some figure of `path` is closed.
bool HasClosedFigure(const qm::Path& path);

} // namespace joining
