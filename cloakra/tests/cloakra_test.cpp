// Cloakra_HideIt through its import library.
#include <gtest/gtest.h>

#include "cloakra/cloakra.h"
#include "tests/support/files.h"

namespace {

constexpr DWORD kCloak = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

TEST(CloakraHideIt, HidesAndRevealsAFolder) {
    kt::ScratchFolder scratch;
    const std::string folder = scratch / "private";
    ASSERT_TRUE(kt::MakeFolders(folder));
    ASSERT_TRUE(kt::WriteFileBytes(folder + "\\inside.txt", "data"));

    char first[1024] = {};
    char second[1024] = {};
    EXPECT_NE(Cloakra_HideIt(folder.c_str(), first, second, 1), 0);
    EXPECT_EQ(kt::Attributes(folder) & kCloak, kCloak);
    EXPECT_NE(Cloakra_HideIt(folder.c_str(), nullptr, nullptr, 1), 0);  // already hidden

    EXPECT_NE(Cloakra_HideIt(folder.c_str(), nullptr, nullptr, 0), 0);
    EXPECT_EQ(kt::Attributes(folder) & kCloak, 0u);
    EXPECT_TRUE(kt::FolderExists(folder));
    EXPECT_EQ(kt::ReadFileOrEmpty(folder + "\\inside.txt"), "data");  // usable again
    EXPECT_STREQ(first, "");
}

TEST(CloakraHideIt, RevealingAFolderThatWasDeletedSucceedsAndCreatesNothing) {
    // Nothing hidden is there to reveal; the caller decides what a missing
    // folder means (its contents are gone) and creates it.
    kt::ScratchFolder scratch;
    const std::string folder = scratch / "private";
    char first[1024] = {};
    char second[1024] = {};
    EXPECT_NE(Cloakra_HideIt(folder.c_str(), nullptr, nullptr, 0), 0);
    EXPECT_NE(Cloakra_HideIt(folder.c_str(), first, second, 0), 0);
    EXPECT_FALSE(kt::FileExists(folder));
    EXPECT_EQ(Cloakra_HideIt(folder.c_str(), nullptr, nullptr, 1), 0);  // nothing to hide
    EXPECT_FALSE(kt::FileExists(folder));
}

TEST(CloakraHideIt, FailsWithoutAFolder) {
    kt::ScratchFolder scratch;
    ASSERT_TRUE(kt::WriteFileBytes(scratch / "file.txt", "x"));
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        EXPECT_EQ(Cloakra_HideIt((scratch / "file.txt").c_str(), nullptr, nullptr, flag), 0);
        EXPECT_EQ(Cloakra_HideIt((scratch / "no parent\\absent").c_str(), nullptr, nullptr, flag), 0);
        EXPECT_EQ(Cloakra_HideIt("", nullptr, nullptr, flag), 0);
        EXPECT_EQ(Cloakra_HideIt(nullptr, nullptr, nullptr, flag), 0);
    }
    EXPECT_EQ(Cloakra_HideIt((scratch / "absent").c_str(), nullptr, nullptr, 1), 0);  // nothing to hide
    EXPECT_FALSE(kt::FolderExists(scratch / "absent"));
    EXPECT_FALSE(kt::FolderExists(scratch / "no parent"));
    EXPECT_EQ(kt::Attributes(scratch / "file.txt") & kCloak, 0u);
}

}  // namespace
