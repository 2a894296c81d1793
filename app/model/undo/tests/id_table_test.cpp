// The step's id table against a plain map: random insertions (first id
// wins), look-ups and erasures, with ids in runs, spread out and clashing
// on the table size, growing past the room asked for. The step index, flat
// for close ids and hashed for spread ones, against the same map.
#include "../src/id_table_p.h"
#include "../src/step_index_p.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

TEST(IdTable, AgreesWithAPlainMap)
{
    const unsigned base = 8128;
    for (unsigned k = 0; k < 24; ++k) {
        const unsigned seed = base + k;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const int pick = static_cast<int>(k % 3);
        auto id = [&] {
            const int n = static_cast<int>(rng() % 400);
            return pick == 0 ? 1000 + n : pick == 1 ? static_cast<int>(rng()) : n * 4096 - 3;
        };
        IdTable<int> table(k % 2 == 0 ? 300 : 0);
        std::map<int, int> want;
        for (int op = 0; op < 4000; ++op) {
            const int key = id();
            switch (rng() % 3) {
            case 0: {
                const bool fresh = want.emplace(key, op).second;
                ASSERT_EQ(table.insert(key, op), fresh) << "insert " << key;
                break;
            }
            case 1:
                want.erase(key);
                table.erase(key);
                break;
            default: {
                const auto it = want.find(key);
                const int* got = table.find(key);
                ASSERT_EQ(got != nullptr, it != want.end()) << "find " << key;
                if (got != nullptr) {
                    ASSERT_EQ(*got, it->second) << "find " << key;
                }
            }
            }
        }
        for (const auto& [key, value] : want) {
            const int* got = table.find(key);
            ASSERT_NE(got, nullptr) << key;
            EXPECT_EQ(*got, value) << key;
        }
    }
}

// Places made and found at random, for ranges the index keeps flat and
// ranges it hashes, reset between rounds so no place outlives its step.
TEST(StepIndex, FlatAndHashedAgreeWithAPlainMap)
{
    const unsigned seed = 4711;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    StepIndex index;
    char marks[4] = {};
    for (int round = 0; round < 12; ++round) {
        const bool spread = round % 2 == 1;
        const int low = static_cast<int>(rng() % 1000) - 500;
        const int span = spread ? 1'000'000 : 300;
        const int high = low + span - 1;
        index.Reset(low, high, 100, 400);
        std::map<int, char*> want;
        for (int op = 0; op < 400; ++op) {
            // Mostly inside the range, a few just outside it.
            const int id = low - 2 + static_cast<int>(rng() % static_cast<unsigned>(spread ? 150 : span + 4)) *
                                         (spread ? span / 150 : 1);
            const bool inside = id >= low && id <= high;
            if (rng() % 2 == 0) {
                IdPlace* place = index.Place(id);
                ASSERT_EQ(place != nullptr, inside) << "place " << id;
                if (place != nullptr) {
                    ASSERT_EQ(place->waiting, 0u);
                    ASSERT_EQ(place->follower, IdPlace::kNoFollower);
                    place->at = reinterpret_cast<POSITION>(&marks[op % 4]);
                    want[id] = &marks[op % 4];
                }
            } else {
                const IdPlace* place = index.Find(id);
                const auto it = want.find(id);
                const char* got = place == nullptr ? nullptr : reinterpret_cast<const char*>(place->at);
                ASSERT_EQ(got, it == want.end() ? nullptr : it->second) << "find " << id;
            }
        }
    }
}

} // namespace
