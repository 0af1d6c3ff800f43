// Pure computations of the overwrite engine: where a file's name starts,
// the names it passes through while it is renamed, and a file's progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune::wipe {

// Offset of the name part: just after the last backslash, slash or drive
// colon, so that a rename never moves the file to another folder.
std::size_t NamePartStart(std::wstring_view path) noexcept;

// The path with every UTF-16 unit of the name part that is not a dot
// replaced by letter; the folder part and the length stay. "x\report.doc"
// with 'A' gives "x\AAAAAA.AAA"; a name of any script ends as a run of one
// letter (a surrogate pair becomes two).
std::wstring ObscuredName(std::wstring_view path, wchar_t letter);

// The same in place: a path that went through one letter goes to the next
// (dots stay where they are, so the result is ObscuredName of the original).
void ObscureName(std::wstring* path, wchar_t letter) noexcept;

// True when the units of the name that are not dots are all one ASCII
// letter, without regard to case: a name the renames could give it, which
// any other name of the same shape (ObscuredName with 'A') passes through.
bool IsLetterRun(std::wstring_view name) noexcept;

// True when NTFS's order of names (compared in capitals, unit by unit)
// puts the name after every run of one letter of any shape: its first
// character that is not a 'Z' comes after 'Z' (Cyrillic, CJK, "_", "~").
bool SortsAfterLetterRuns(std::wstring_view name) noexcept;

// Percent of a file after done of its first last bytes are overwritten,
// truncated (last > 0).
int ProgressPercent(std::uint64_t done, std::uint64_t last) noexcept;

}  // namespace kestrune::wipe
