// The files the private disk writes in places other programs of the user
// can change, met as links planted there: what the library writes goes to
// its own file of that place, never through the link to the file it leads
// to.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/reliability/scratch_profile.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace kt::reliability {
namespace {

// Wine cannot remove a symlink through a Win32 call that names it: it is
// removed from the Linux side.
bool RemoveLink(const std::string& link) {
    const std::string unix = UnixPath(link);
    if (unix.empty() || !StartUnix({"/bin/rm", "-f", unix})) return false;
    return WaitUntil([&] { return Attributes(link) == INVALID_FILE_ATTRIBUTES; });
}

// The drive query's answer file in the user's temporary folder, a link to
// a settings file elsewhere: the query resets and reads an answer file of
// its own, and the file the link leads to stays byte for byte.
TEST(DiskFilesAsLinks, DriveQueryAnswerFile) {
    ScratchProfile profile;
    profile.Fill();
    const std::string answerFile = profile.Folder("Temp") + "\\EnumDrives.ini";
    const std::string target = profile / "outside.ini";
    const std::string content = "[Settings]\r\nkept=1\r\n";
    ASSERT_TRUE(CopyFileTo(ProgramFolder() + "OmbrelHelp.exe", profile.sandbox() / "OmbrelHelp.exe"));
    ::DeleteFileA(answerFile.c_str());
    ASSERT_TRUE(WriteFileBytes(target, content));
    ASSERT_TRUE(MakeDirectoryLink(answerFile, target));
    const ChildResult child = profile.Run("DriveLetters");
    ASSERT_TRUE(child.started);
    EXPECT_EQ(child.exitCode, 0u) << child.output;
    EXPECT_EQ(ReadFileOrEmpty(target), content);
    // Removed as itself the query answers; where the platform cannot remove
    // the link (Wine) there is no answer, as without a temporary folder.
    const bool answered = child.output.find("using 0x00000000|") != std::string::npos;
    const bool noAnswer = child.output.find("using 0x09E7A001|") != std::string::npos;
    EXPECT_TRUE(answered || noAnswer) << child.output;
    RemoveLink(answerFile);
}

}  // namespace
}  // namespace kt::reliability
