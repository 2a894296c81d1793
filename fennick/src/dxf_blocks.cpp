/*
 * Stores blocks by index, finds them by upper-cased name and works out how many segments each
 * would expand to. Lookups go through IndexOf, which hides the space blocks, so these are counted
 * as starting points but never as something inserted. The size count walks the inserts with its
 * own stack instead of recursion, so deep nesting cannot exhaust the call stack.
 */
#include "dxf_blocks.h"

#include <limits>

namespace fennick {

namespace {

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::size_t SaturatingAdd(std::size_t x, std::size_t y)
{
    // Compares against the room left, since x + y itself would wrap round.
    return x > std::numeric_limits<std::size_t>::max() - y ? std::numeric_limits<std::size_t>::max() : x + y;
}

// Expects a key already upper-cased by Key; the prefix test also takes in numbered paper spaces.
bool IsSpaceBlock(const std::string& key)
{
    return key == "*MODEL_SPACE" || key.starts_with("*PAPER_SPACE");
}

} // namespace

std::string DxfBlocks::Key(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        c = Upper(c);
    return key;
}

// The returned reference holds only until the next Add, which may move the blocks.
DxfBlock& DxfBlocks::Add(const std::string& decodedName)
{
    std::string key = Key(decodedName);
    blocks_.emplace_back();
    DxfBlock& block = blocks_.back();
    block.insertable = !IsSpaceBlock(key);
    // emplace leaves an existing entry alone, so the first block of a name keeps it.
    byKey_.emplace(std::move(key), Count() - 1);
    return block;
}

int DxfBlocks::IndexOf(const std::string& key) const
{
    auto found = byKey_.find(key);
    if (found == byKey_.end() || !blocks_[static_cast<std::size_t>(found->second)].insertable)
        return -1;
    return found->second;
}

const DxfBlock* DxfBlocks::Find(const std::string& key) const
{
    const int index = IndexOf(key);
    return index < 0 ? nullptr : &At(index);
}

// Sizes by depth-first walks with the blocks on the current path marked; a
// block's size is kept once it is known whole. The depth limit is not
// applied here (which can only over-count); inside a cycle a block entered
// from elsewhere may count less than its expansion gives, which the
// expansion's own count still catches.
std::vector<std::size_t> DxfBlocks::ExpandedSizes() const
{
    // One below the largest value, so that a saturated size is not mistaken for one still to be
    // found.
    constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max() - 1;
    std::vector<std::size_t> sizes(blocks_.size(), kUnknown);
    std::vector<char> onPath(blocks_.size(), 0);
    struct Frame {
        int block;
        std::size_t item;
        std::size_t total;
    };
    std::vector<Frame> stack;
    for (int root = 0; root < Count(); ++root) {
        if (sizes[static_cast<std::size_t>(root)] != kUnknown)
            continue;
        stack.push_back({root, 0, At(root).ownSegments});
        onPath[static_cast<std::size_t>(root)] = 1;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const DxfBlock& block = At(frame.block);
            if (frame.item == block.items.size()) {
                sizes[static_cast<std::size_t>(frame.block)] = frame.total;
                onPath[static_cast<std::size_t>(frame.block)] = 0;
                // Copied out because pop_back destroys the frame.
                const std::size_t total = frame.total;
                stack.pop_back();
                if (!stack.empty())
                    stack.back().total = SaturatingAdd(stack.back().total, total);
                continue;
            }
            // The position advances before a child is pushed: the push may move the frames and
            // leave this reference dangling, and the parent must resume at its next item.
            const DxfBlockItem& item = block.items[frame.item++];
            // Objects add nothing here, as the frame's total began with ownSegments.
            if (item.objects)
                continue;
            const int child = IndexOf(item.insert.blockKey);
            if (child < 0 || onPath[static_cast<std::size_t>(child)])
                continue;
            // A finished block is added without a second walk. If A has 10 segments and inserts B,
            // with 5, twice, the first insert walks B and makes 15, and the second reads the
            // stored 5 and makes 20.
            if (sizes[static_cast<std::size_t>(child)] != kUnknown) {
                frame.total = SaturatingAdd(frame.total, sizes[static_cast<std::size_t>(child)]);
                continue;
            }
            onPath[static_cast<std::size_t>(child)] = 1;
            stack.push_back({child, 0, At(child).ownSegments});
        }
    }
    return sizes;
}

} // namespace fennick
