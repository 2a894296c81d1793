/*
 * Grows an outline by moving small piece records between two vectors and leaves the points alone
 * until Build walks the pieces in path order. Reversing just toggles a flag, which At and the push
 * methods account for. As soon as either side of a join holds a real path, the result becomes one
 * too and stays so. Each public change ends by reading the two end points back, since the caller
 * picks the next join by them.
 */
#include "join_chain_p.h"

#include "curves/path_nodes.h"

namespace joining {

bool HasClosedFigure(const qm::Path& path)
{
    // All the types ORed together: with no early way out, the compiler
    // takes the loop many bytes at a time.
    std::uint8_t flags = 0;
    for (std::uint8_t t : path.Types())
        flags |= t;
    return qm::ClosesFigure(flags);
}

// `path` needs at least one point, because UpdateEnds reads its front and back.
JoinChain::JoinChain(const qm::Path& path) : fillMode_(path.GetFillMode())
{
    // Room for the piece a join adds.
    back_.reserve(2);
    back_.push_back({&path, false});
    if (HasClosedFigure(path))
        stepwise_ = path;
    UpdateEnds();
}

// With A, B in front_ and C in back_, the stored order is B, A, C. Flipped, At(0) maps to k = 2
// and gives C with its direction inverted, then come A and B.
JoinChain::Piece JoinChain::At(std::size_t i) const
{
    const std::size_t n = Count();
    const std::size_t k = flipped_ ? n - 1 - i : i;
    Piece p = k < front_.size() ? front_[front_.size() - 1 - k] : back_[k - front_.size()];
    p.reversed = p.reversed != flipped_;
    return p;
}

void JoinChain::PushBack(Piece piece)
{
    // Stored relative to the flip, so that At, which applies the flip again, returns the direction
    // passed in.
    piece.reversed = piece.reversed != flipped_;
    (flipped_ ? front_ : back_).push_back(piece);
}

void JoinChain::PushFront(Piece piece)
{
    piece.reversed = piece.reversed != flipped_;
    (flipped_ ? back_ : front_).push_back(piece);
}

void JoinChain::Flip() { flipped_ = !flipped_; }

void JoinChain::UpdateEnds()
{
    if (IsStepwise()) {
        first_ = stepwise_->Points().front();
        last_ = stepwise_->Points().back();
        return;
    }
    const Piece head = At(0), tail = At(Count() - 1);
    first_ = head.reversed ? head.path->Points().back() : head.path->Points().front();
    last_ = tail.reversed ? tail.path->Points().front() : tail.path->Points().back();
}

void JoinChain::MakeStepwise()
{
    if (!IsStepwise())
        stepwise_ = Build();
}

void JoinChain::Reverse()
{
    changed_ = true;
    if (IsStepwise())
        ReversePathFigures(*stepwise_);
    else
        Flip();
    UpdateEnds();
}

void JoinChain::Append(JoinChain& other, bool reverseOther)
{
    AppendPieces(other, reverseOther);
    UpdateEnds();
}

void JoinChain::Prepend(JoinChain& other)
{
    PrependPieces(other);
    UpdateEnds();
}

void JoinChain::AppendPieces(JoinChain& other, bool reverseOther)
{
    changed_ = true;
    if (IsStepwise() || other.IsStepwise()) {
        MakeStepwise();
        qm::Path added = other.Build();
        if (reverseOther)
            ReversePathFigures(added);
        stepwise_->AddPath(added, true);
        return;
    }
    if (reverseOther)
        other.Flip();
    // The side with fewer pieces is moved: joining one piece to a chain of five costs one push,
    // whichever side is `other`. The fill mode stays ours even when the vectors are taken over.
    if (Count() >= other.Count()) {
        for (std::size_t i = 0; i < other.Count(); ++i)
            PushBack(other.At(i));
        return;
    }
    // Move the shorter run of pieces: ours go in front of other's.
    for (std::size_t i = Count(); i-- > 0;)
        other.PushFront(At(i));
    // The flag must come along with the vectors, as the stored directions are relative to it.
    front_ = std::move(other.front_);
    back_ = std::move(other.back_);
    flipped_ = other.flipped_;
}

void JoinChain::PrependPieces(JoinChain& other)
{
    changed_ = true;
    if (IsStepwise() || other.IsStepwise()) {
        // The joined path is other's then ours, in our path object.
        qm::Path joined = other.Build();
        joined.AddPath(IsStepwise() ? *stepwise_ : Build(), true);
        // `joined` began as other's path, so the points go into a path made with our own fill
        // mode.
        qm::Path result(fillMode_);
        result.AddPath(joined, true);
        stepwise_ = std::move(result);
        return;
    }
    if (Count() >= other.Count()) {
        // Runs from the last piece to the first: pushing Y, then X, in front of P gives X, Y, P.
        for (std::size_t i = other.Count(); i-- > 0;)
            PushFront(other.At(i));
        return;
    }
    for (std::size_t i = 0; i < Count(); ++i)
        other.PushBack(At(i));
    front_ = std::move(other.front_);
    back_ = std::move(other.back_);
    flipped_ = other.flipped_;
}

qm::Path JoinChain::Build() const
{
    if (IsStepwise())
        return *stepwise_;
    qm::Path out(fillMode_);
    // Appending keeps every point of every piece.
    std::size_t total = 0;
    for (std::size_t i = 0; i < Count(); ++i)
        total += At(i).path->PointCount();
    out.ReserveExactly(total);
    for (std::size_t i = 0; i < Count(); ++i) {
        const Piece p = At(i);
        if (!p.reversed) {
            out.AddPath(*p.path, true);
            continue;
        }
        // Reversed on a copy, since the piece points at an input path the chain does not own.
        qm::Path reversed = *p.path;
        reversed.Reverse();
        out.AddPath(reversed, true);
    }
    return out;
}

} // namespace joining
