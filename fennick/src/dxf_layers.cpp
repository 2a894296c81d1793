/*
 * Collects converted objects by layer and entity type, then regroups them by resolved colour into
 * a single ring of groups. Add takes an index from FindOrAddLayer and stores the colour
 * unresolved, so a layer's table entry may still arrive after its objects. ConvertToRings comes
 * last: it moves the objects out of the layers that are on and shifts them by a common offset.
 */
#include "dxf_layers.h"

#include "dxf_colours.h"

#include <algorithm>

namespace fennick {

namespace {

// Decides where a colour's group goes when it is first created; a group that already exists keeps
// its place whatever type asks for it.
bool CreatesGroupsSorted(int type)
{
    return type == DXF_POINT || type == DXF_LINE || type == DXF_XLINE || type == DXF_POLY || type == DXF_SPLINE;
}

// Unlinks the first object of a circular ring and passes its ownership to the caller as a ring of
// one. The ring then starts at the next object, or is empty if there was no other.
PathObject* TakeHead(OwnedObject& ring)
{
    PathObject* head = ring.release();
    if (head == nullptr)
        return nullptr;
    if (head->next == head)
        return head;
    PathObject* rest = head->next;
    head->prev->next = rest;
    rest->prev = head->prev;
    head->prev = head;
    head->next = head;
    ring.reset(rest);
    return head;
}

// Colour groups keyed 1..255 over one ring.
class ColourGroups {
public:
    // The colour is used directly as an array index, so it must lie within 0..255. The table only
    // borrows its pointers; ring_ owns the groups.
    PathLayer* Find(int colour, bool sorted)
    {
        PathLayer*& group = byColour_[static_cast<std::size_t>(colour)];
        if (group == nullptr)
            group = sorted ? InsertGroupSorted(colour) : InsertAtTail(colour);
        return group;
    }
    LayerRing Take() { return std::move(ring_); }

private:
    std::unique_ptr<PathLayer> NewGroup(int colour)
    {
        auto group = std::make_unique<PathLayer>();
        group->layer = static_cast<std::int16_t>(colour);
        return group;
    }
    PathLayer* InsertAtTail(int colour)
    {
        std::unique_ptr<PathLayer> group = NewGroup(colour);
        PathLayer* head = ring_.release();
        AppendPathLayer(&head, group.get());
        ring_.reset(head);
        return group.release();
    }
    // Before the first group, from the head, whose number is not smaller.
    PathLayer* InsertGroupSorted(int colour)
    {
        PathLayer* head = ring_.get();
        PathLayer* before = nullptr;
        if (head != nullptr) {
            PathLayer* g = head;
            do {
                if (g->layer >= colour) {
                    before = g;
                    break;
                }
                g = g->next;
            } while (g != head);
        }
        if (before == nullptr)
            return InsertAtTail(colour);
        PathLayer* group = NewGroup(colour).release();
        group->prev = before->prev;
        group->next = before;
        before->prev->next = group;
        before->prev = group;
        // In a circular ring, a group linked before the head is also the last one, so the head has
        // to move to it. The release comes first because reset would otherwise delete the old
        // head, which is still linked.
        if (before == head) {
            ring_.release();
            ring_.reset(group);
        }
        return group;
    }

    LayerRing ring_;
    std::array<PathLayer*, 256> byColour_{};
};

} // namespace

int DxfLayers::FindOrAddLayer(const std::string& name)
{
    if (auto found = byName_.find(name); found != byName_.end())
        return found->second;
    auto entry = std::make_unique<Entry>();
    entry->layer.name = name;
    const int index = Count();
    layers_.push_back(std::move(entry));
    byName_.emplace(name, index);
    return index;
}

void DxfLayers::AddTableLayer(const std::string& name, int colour)
{
    DxfLayer& layer = layers_[static_cast<std::size_t>(FindOrAddLayer(name))]->layer;
    // The first table entry for a name wins, but a layer created earlier by an entity still takes
    // its values from the table.
    if (layer.fromTable)
        return;
    layer.fromTable = true;
    layer.on = colour >= 0;
    // A negative colour marks a layer that is off, so -3 means off with colour 3. INT32_MIN has no
    // positive counterpart and becomes 0.
    layer.colour = colour >= 0 ? colour : (colour == INT32_MIN ? 0 : -colour);
}

void DxfLayers::Add(int layer, DxfEntityType type, int colour, OwnedObject objects)
{
    if (!objects)
        return;
    Entry& entry = *layers_[static_cast<std::size_t>(layer)];
    Bucket& bucket = entry.buckets[static_cast<std::size_t>(type)];
    std::uint32_t count = 0;
    PathObject* o = objects.get();
    do {
        ++count;
        entry.minX = entry.any ? std::min(entry.minX, o->minX) : o->minX;
        entry.minY = entry.any ? std::min(entry.minY, o->minY) : o->minY;
        entry.any = true;
        o = o->next;
    } while (o != objects.get());
    // Runs follow the order of the object ring: three objects of colour 1 and then two of colour 5
    // are stored as {1, 3}, {5, 2}.
    if (bucket.runs.empty() || bucket.runs.back().colour != colour)
        bucket.runs.push_back({colour, 0});
    bucket.runs.back().count += count;
    PathObject* head = bucket.objects.release();
    AppendPathObjects(&head, objects.release());
    bucket.objects.reset(head);
}

LayerRing DxfLayers::ConvertToRings(double& offsetX, double& offsetY)
{
    bool any = false;
    offsetX = 0.0;
    offsetY = 0.0;
    // The minimum over the visible layers has to be complete before any object moves, as all of
    // them share one shift. With nothing visible, both offsets stay 0.
    for (const auto& entry : layers_) {
        if (!entry->layer.on || !entry->any)
            continue;
        offsetX = any ? std::min(offsetX, entry->minX) : entry->minX;
        offsetY = any ? std::min(offsetY, entry->minY) : entry->minY;
        any = true;
    }
    ColourGroups groups;
    for (auto& entry : layers_) {
        if (!entry->layer.on)
            continue;
        for (int type = 0; type < kDxfTypeCount; ++type) {
            Bucket& bucket = entry->buckets[static_cast<std::size_t>(type)];
            for (const ColourRun& run : bucket.runs) {
                PathLayer* group = groups.Find(ResolveEntityColour(run.colour, entry->layer.colour),
                                               CreatesGroupsSorted(type));
                // Taking exactly count objects from the head keeps the ring in step with the runs,
                // so each object lands in the group of its own colour.
                for (std::uint32_t i = 0; i < run.count; ++i) {
                    PathObject* object = TakeHead(bucket.objects);
                    TransformPathObjects(object, 1.0, 1.0, -offsetX, -offsetY);
                    AppendPathObject(&group->objects, object);
                }
            }
            bucket.runs.clear();
        }
    }
    return groups.Take();
}

} // namespace fennick
