/*
 * Runs accepted and refused names through the joining function, checking both its result and that
 * a refusal leaves path as it was.
 */
#include "platform/plain_file_name.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(ControllerFileName, NeverLeavesTheChosenFolder)
{
    const std::pair<const char*, bool> cases[] = {
        {"job1.las", true}, {"..x", true}, {"", false}, {".", false}, {"..", false},
        {"../etc/passwd", false}, {"a/b", false}, {"/abs", false}, {"a\\..\\b", false}, {"tab\there", false},
        {"../x", false},
    };
    for (const auto& [name, ok] : cases) {
        std::string path = "unchanged";
        EXPECT_EQ(qm::LocalPathForControllerFile("/tmp/files", name, path), ok) << name;
        EXPECT_EQ(path, ok ? std::string("/tmp/files/") + name : "unchanged");
    }
    std::string path;
    // 256 bytes is one more than the longest name allowed; the next case has a good name but no
    // folder.
    EXPECT_FALSE(qm::LocalPathForControllerFile("/tmp", std::string(256, 'n'), path));
    EXPECT_FALSE(qm::LocalPathForControllerFile("", "a", path));
}

} // namespace
