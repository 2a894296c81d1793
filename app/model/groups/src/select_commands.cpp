// Group, break, align and lead settings on the selection's members. A
// member's innermost group id is the last one on its stack; 0 stands for
// none (group ids start at 1).
#include "groups/select_shape.h"

#include "settings/settings_globals.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// A result of 0 cannot be confused with a real group, since Group increments the counter before
// using it.
int InnermostId(const CShape& shape) { return shape.GroupIds().empty() ? 0 : shape.GroupIds().back(); }

// The move that puts a unit with bounds b on (x, y) in `mode`.
qm::PointF AlignMove(const qm::RectF& b, float x, float y, int mode)
{
    // For bounds x 10, width 30 and a target x of 100, ALIGN_LEFT moves by 90, ALIGN_RIGHT by 60
    // and ALIGN_CENTER_HORZ by 75. An unknown mode moves nothing.
    const float dxCentre = x - (b.x + b.width / 2);
    const float dyCentre = y - (b.y + b.height / 2);
    switch (mode) {
    case ALIGN_LEFT:
        return {x - b.x, 0.0f};
    case ALIGN_RIGHT:
        return {x - (b.x + b.width), 0.0f};
    case ALIGN_TOP:
        return {0.0f, y - b.y};
    case ALIGN_BOTTOM:
        return {0.0f, y - (b.y + b.height)};
    case ALIGN_CENTER_HORZ:
        return {dxCentre, 0.0f};
    case ALIGN_CENTER_VERT:
        return {0.0f, dyCentre};
    case ALIGN_CENTER:
        return {dxCentre, dyCentre};
    default:
        return {0.0f, 0.0f};
    }
}

} // namespace

// Refuses only when grouping would add nothing: fewer than two members, or all already sharing one
// innermost group. Innermost ids 5, 5, 5 give false; 5, 5, 7 and 0, 0 give true.
bool CSelectShape::CanGroup() const
{
    const CShapeList& members = GetChildren();
    if (members.GetCount() < 2)
        return false;
    const int first = InnermostId(*members.GetHead());
    if (first == 0)
        return true;
    for (const CShape* member : members)
        if (InnermostId(*member) != first)
            return true;
    return false;
}

void CSelectShape::Group()
{
    // One id serves the whole call. It goes on top of the ids a member already has, so Break
    // brings the earlier grouping back.
    const int id = ++g_NextGroupId;
    for (CShape* member : GetChildren())
        member->GroupIds().push_back(id);
}

bool CSelectShape::CanBreak() const
{
    // Counts runs of equal innermost ids, and a second run ends the search. Ids 4, 4 make one run
    // and give true; 4, 4, 0 make two and give false. An empty selection has no run and gives
    // false.
    int changes = 0;
    int value = 0;
    for (const CShape* member : GetChildren()) {
        const int id = InnermostId(*member);
        if (changes == 0 || id != value) {
            ++changes;
            value = id;
        }
        if (changes > 1)
            return false;
    }
    return changes == 1 && value != 0;
}

void CSelectShape::Break()
{
    for (CShape* member : GetChildren())
        if (!member->GroupIds().empty())
            member->GroupIds().pop_back();
}

void CSelectShape::Align(float x, float y, int mode)
{
    // Collected before anything moves, so the first member met of a group can bring in all the
    // others.
    std::unordered_map<int, std::vector<CShape*>> groups;
    for (CShape* member : GetChildren())
        if (const int id = InnermostId(*member); id != 0)
            groups[id].push_back(member);

    std::unordered_set<int> movedGroups;
    for (CShape* member : GetChildren()) {
        const int id = InnermostId(*member);
        // insert reports false for an id already seen, so a group is moved once, at its first
        // member.
        if (id != 0 && !movedGroups.insert(id).second)
            continue;
        // A temporary list without the selection's callbacks, so adding members here leaves their
        // parent and selected flag alone.
        CShapeList unit;
        if (id == 0)
            unit.AddTail(member);
        else
            for (CShape* shape : groups[id])
                unit.AddTail(shape);
        // One move from the bounds of the whole unit keeps grouped shapes in place relative to
        // each other.
        const qm::PointF move = AlignMove(unit.GetBoundsF(), x, y, mode);
        for (CShape* shape : unit)
            shape->Offset(move.x, move.y);
    }
    // The members were moved directly, not through CSelectShape::Offset, so the cached bounds are
    // stale until this call.
    RecalcBounds();
}

void CSelectShape::ApplyLeadInOut()
{
    const AddInOutLeadConfig& c = g_SysConfig.AddInOutLead;
    ShapeLead lead;
    lead.Valid = c.Valid;
    lead.InType = c.InType;
    lead.OutType = c.OutType;
    lead.StartDirType = c.StartDirType;
    lead.InLineLength = c.InLineLength;
    lead.InAngle = c.InAngle;
    lead.OutLineLength = c.OutLineLength;
    lead.OutAngle = c.OutAngle;
    lead.CloseLength = c.CloseLength;
    lead.CloseType = static_cast<double>(c.CloseType);
    for (CShape* member : GetChildren())
        member->SetLead(lead);
}
