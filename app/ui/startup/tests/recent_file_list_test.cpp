/*
 * Checks order, limit, moving up and removal of recent files, and that a second registry object on
 * the same folder reads the same list back.
 */
#include "startup/recent_file_list.h"

#include "qm_test/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::string>;

TEST(RecentFileList, KeepsTheNewestFourAcrossARestart)
{
    qm::test::TempFolder folder;
    {
        // The scope ends the first registry and list before the second pair opens, which stands
        // for a program restart.
        qm::Registry registry(folder.Path().string());
        RecentFileList list(registry);
        list.Load();
        for (const char* path : {"/a.xj", "/b.xj", "/c.xj", "/d.xj", "/e.xj"})
            list.Add(path);
        EXPECT_EQ(list.Entries(), (Entries{"/e.xj", "/d.xj", "/c.xj", "/b.xj"}));
        // Already listed, so it moves to the front and "/b.xj" keeps its place at the end.
        list.Add("/c.xj");
        EXPECT_EQ(list.Entries(), (Entries{"/c.xj", "/e.xj", "/d.xj", "/b.xj"}));
        list.Remove("/d.xj");
        list.Remove("/not-listed.xj");
    }
    qm::Registry registry(folder.Path().string());
    RecentFileList list(registry);
    list.Load();
    EXPECT_EQ(list.Entries(), (Entries{"/c.xj", "/e.xj", "/b.xj"}));
}

} // namespace
