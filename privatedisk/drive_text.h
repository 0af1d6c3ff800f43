// Drive letters as the private disk handles them: the drive query's answer,
// lists of drive roots, the free letters and the letter choices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::privatedisk {

inline constexpr std::size_t kLettersBufferSize = 27;  // 26 letters and the terminator

// "EnumDrives.ini": where the drive query leaves its answer.
inline constexpr char kEnumDrivesFileName[] = "EnumDrives.ini";
inline constexpr char kEnumDrivesSection[] = "EnumDrives";
inline constexpr char kEnumDrivesKey[] = "driver";

[[nodiscard]] bool IsAsciiLetter(char c) noexcept;

// "H:" and "H:\".
std::string DriveText(char letter);
std::string RootText(char letter);

// A record's "driver" is "none" (in any letter case) while not mapped.
[[nodiscard]] bool IsNotMappedValue(std::string_view driver);

// The drive letter of a recorded "driver" value that is not "none": its
// first character, when that is a letter A-Z or a-z; 0 otherwise (such a
// value names no drive and is never put on a command line).
char RecordedDriveLetter(std::string_view driver);

// The drive query's answer counts when it is not empty and not "none".
[[nodiscard]] bool IsDriveAnswer(std::string_view value);

// UsedLetters -> one root text per letter, in order.
std::vector<std::string> RootsOfLetters(std::string_view letters);
// Roots -> the first character of each, in order.
std::string LettersOfRoots(const std::vector<std::string>& roots);
// A list of roots as GetLogicalDriveStrings gives it: each ended by a NUL,
// the whole by a further NUL (or by the end of the data).
std::vector<std::string> SplitDriveStrings(std::string_view data);

// 1 when text equals an entry of the list, ignoring the letter case of
// ASCII letters; 0 for an empty text or list.
int IsDriveInList(std::string_view text, const std::vector<std::string>& list);

// The first letter from C to Z whose root is not in the list; 0 when all 24
// are in use. A and B are never chosen.
char FirstFreeDrive(const std::vector<std::string>& usedRoots);

// The letters A to Z, ascending, that do not occur in used (compared
// exactly: lower-case letters remove nothing).
std::string FreeLetters(std::string_view used);

// The installation's letter for a folder index: the (index + 1)-th free
// letter counted from the end, or 'Z' when fewer are free.
char InstallLetter(std::string_view freeLetters, int index);

// Upper-case letters of the bits set in a GetLogicalDrives mask.
std::string LettersOfDriveMask(std::uint32_t mask);

}  // namespace kestrune::privatedisk
