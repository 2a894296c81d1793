/*
 * Keeps, per colour, how many times the document holds objects of that colour, with a matching
 * count inside each object. Add and Remove change both sides together, and Recolor moves an
 * object's share to another colour. A shared generation number tells whether an object's own count
 * is still valid, so Clear needs no walk over the objects.
 */
#include "document_layer_use_p.h"

// Starts at 1 because a new object carries generation 0 and must read as not counted.
std::uint64_t DocumentLayerUse::generation_ = 1;

std::unordered_map<qm::COLORREF, int>& DocumentLayerUse::Counts()
{
    static std::unordered_map<qm::COLORREF, int> counts;
    return counts;
}

void DocumentLayerUse::Add(LayerClient& object)
{
    object.ForEachLayerMember([](LayerClient& member) {
        if (member.useGeneration_ != generation_) {
            member.useGeneration_ = generation_;
            member.useCount_ = 0;
        }
        ++member.useCount_;
        ++Counts()[member.color_];
    });
}

void DocumentLayerUse::Remove(LayerClient& object)
{
    object.ForEachLayerMember([](LayerClient& member) {
        // Going on for an uncounted member would take away a count that belongs to another object
        // of the same colour.
        if (CountOf(member) == 0)
            return;
        --member.useCount_;
        auto it = Counts().find(member.color_);
        if (it != Counts().end() && --it->second <= 0)
            Counts().erase(it);
    });
}

void DocumentLayerUse::Clear()
{
    // Raising the generation makes every member's stored count read as 0; Add resets it when the
    // member is next counted.
    ++generation_;
    Counts().clear();
}

void DocumentLayerUse::Recolor(LayerClient& member, qm::COLORREF from, qm::COLORREF to)
{
    // The whole share moves at once: with a member counted twice and 5 counts on `from`, 3 stay
    // there and `to` gains 2.
    const int n = CountOf(member);
    if (n == 0 || from == to)
        return;
    auto it = Counts().find(from);
    if (it != Counts().end() && (it->second -= n) <= 0)
        Counts().erase(it);
    Counts()[to] += n;
}

int DocumentLayerUse::UsersOf(qm::COLORREF color)
{
    // A find and not operator[], so that asking about an unused colour adds no entry.
    auto it = Counts().find(color);
    return it == Counts().end() ? 0 : it->second;
}

int DocumentLayerUse::CountOf(const LayerClient& member)
{
    return member.useGeneration_ == generation_ ? member.useCount_ : 0;
}
