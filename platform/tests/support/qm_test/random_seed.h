// The seed of a random test: the test's own fixed default, or the number in
// the environment variable QM_TEST_SEED when one is set. It is printed
// either way, so a failure can be replayed from the log.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qm::test {

inline std::uint64_t RandomSeed(std::uint64_t fallback)
{
    std::uint64_t seed = fallback;
    if (const char* text = std::getenv("QM_TEST_SEED"); text != nullptr && *text != '\0') {
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = std::strtoull(text, &end, 10);
        if (*text >= '0' && *text <= '9' && *end == '\0' && errno == 0)
            seed = value;
        else
            std::printf("QM_TEST_SEED=%s is not a number; the default seed is used\n", text);
    }
    std::printf("random seed %llu (QM_TEST_SEED=%llu replays it)\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    return seed;
}

} // namespace qm::test
