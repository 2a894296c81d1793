// The step's id table against a plain map: random insertions (first id
// wins), look-ups and erasures, with ids in runs, spread out and clashing
// on the table size, growing past the room asked for.
#include "../src/id_table_p.h"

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

} // namespace
