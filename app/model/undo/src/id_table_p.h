// A table from object ids to values, sized once for a step: open
// addressing with linear probing, so a look-up touches one slot of one
// array, and a table sized for its insertions never rehashes. Erasing
// shifts the following slots back, so no tombstones pile up.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename Value>
class IdTable {
public:
    // Room for `entries` ids at once; more grow the table.
    explicit IdTable(std::size_t entries = 0) { allocate(entries); }

    // Empties the table, keeping its memory when there is room for `entries`.
    void reset(std::size_t entries) { allocate(entries); }

    // Keeps an id already present (the first of equal ids wins): false then.
    bool insert(int id, Value value)
    {
        const auto [i, fresh] = claim(id);
        if (fresh)
            slots_[i].value = value;
        return fresh;
    }

    // The value of id, made with its default when new.
    Value* emplace(int id) { return &slots_[claim(id).first].value; }

    // The value of id, or null.
    const Value* find(int id) const
    {
        const std::size_t i = locate(id);
        return i == kNone ? nullptr : &slots_[i].value;
    }
    Value* find(int id)
    {
        const std::size_t i = locate(id);
        return i == kNone ? nullptr : &slots_[i].value;
    }

    void erase(int id)
    {
        std::size_t hole = locate(id);
        if (hole == kNone)
            return;
        // Moves back every later slot of the run whose home is not between
        // the hole and itself.
        for (std::size_t j = next(hole); slots_[j].full; j = next(j)) {
            const std::size_t h = home(slots_[j].id);
            const bool stays = hole < j ? (h > hole && h <= j) : (h > hole || h <= j);
            if (!stays) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole].full = false;
        --size_;
    }

private:
    struct Slot {
        int id = 0;
        bool full = false;
        Value value{};
    };
    static constexpr std::size_t kNone = ~std::size_t{0};
    static constexpr std::uint32_t kRun = 16;

    void allocate(std::size_t entries)
    {
        const std::size_t wanted = entries * 2 < 4 * kRun ? 4 * kRun : entries * 2;
        slots_.assign(std::bit_ceil(wanted), Slot{});
        shift_ = 64 - std::countr_zero(slots_.size() / kRun);
        size_ = 0;
    }

    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        allocate(old.size());
        for (const Slot& slot : old)
            if (slot.full)
                insert(slot.id, slot.value);
    }

    // Blocks of kRun neighbouring ids keep neighbouring slots, so a walk
    // over a drawing in id order reads the table in order; the blocks
    // themselves are spread by multiplicative hashing.
    std::size_t home(int id) const
    {
        const auto key = static_cast<std::uint32_t>(id);
        const std::uint64_t block = key / kRun;
        const auto spread = static_cast<std::size_t>((block * 0x9E3779B97F4A7C15ull) >> shift_);
        return (spread * kRun + key % kRun) & (slots_.size() - 1);
    }
    // The slot of id, filled with id and a default value when new (true).
    std::pair<std::size_t, bool> claim(int id)
    {
        if (size_ >= slots_.size() / 2)
            grow();
        std::size_t i = home(id);
        for (; slots_[i].full; i = next(i))
            if (slots_[i].id == id)
                return {i, false};
        slots_[i] = {id, true, Value{}};
        ++size_;
        return {i, true};
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    std::size_t locate(int id) const
    {
        for (std::size_t i = home(id); slots_[i].full; i = next(i))
            if (slots_[i].id == id)
                return i;
        return kNone;
    }

    std::vector<Slot> slots_;
    int shift_ = 64;
    std::size_t size_ = 0; // at most half the slots, so every probe ends
};
