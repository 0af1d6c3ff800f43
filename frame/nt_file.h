// The native file calls under the held folders: opens relative to a folder
// handle, renames within it, deletion and attributes through a handle. The
// native relative open takes the name as it is, with no reading of its own
// (trailing dots, device names and short names mean nothing to it).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::frame {

enum class RelativeOpen {
    kFile,      // a file, a reparse point opened as itself
    kFileData,  // a file whose reparse point holds its data, opened through it
    kFolder,    // a folder, a reparse point opened as itself
    kAny,       // either, a reparse point opened as itself
};

// Opens name (one plain name) in the folder. INVALID_HANDLE_VALUE on failure,
// with *error the Win32 reason; ERROR_DIRECTORY when a folder was found where
// a file was asked for, or the other way round.
HANDLE OpenRelative(HANDLE folder, std::wstring_view name, DWORD access, DWORD share, RelativeOpen how,
                    DWORD* error) noexcept;

// Makes name (one plain name) anew in the folder, removed when its last
// handle is closed: never an existing entry, nor what a link of that name
// leads to. INVALID_HANDLE_VALUE on failure, with *error the Win32 reason
// (ERROR_DISK_FULL when there is no room).
enum class NewEntry { kFileRemovedOnClose, kFolderRemovedOnClose };
HANDLE CreateNewRelative(HANDLE folder, std::wstring_view name, DWORD access, DWORD share, NewEntry kind,
                         DWORD* error) noexcept;

// Renames the open file (DELETE access) to name in the open folder; an
// existing name is never replaced.
[[nodiscard]] bool RenameRelative(HANDLE file, HANDLE folder, std::wstring_view name) noexcept;

// What an open handle tells of its file in cheap native queries (no
// question about the volume, which costs a round trip on some platforms):
// always its index; its attributes and its links and size where asked for.
struct FileFacts {
    DWORD attributes = 0;
    std::uint64_t index = 0;  // the file's index on its volume (0: none)
    DWORD links = 1;
    std::uint64_t size = 0;
    bool folder = false;
};
enum FactsAsked : unsigned { kFactsIndex = 0, kFactsAttributes = 1, kFactsLinksAndSize = 2 };
[[nodiscard]] bool QueryFileFacts(HANDLE file, unsigned asked, FileFacts* facts) noexcept;

// The named data streams of the open file (":name:$DATA"), beside its own
// data. True with none on a file system that keeps no streams; false when
// they could not be listed.
[[nodiscard]] bool ListNamedStreams(HANDLE file, std::vector<std::wstring>* streams);

// Opens a named stream (":name:$DATA") of the open file, relative to its
// handle. INVALID_HANDLE_VALUE on failure, with *error the Win32 reason.
HANDLE OpenStreamOf(HANDLE file, std::wstring_view stream, DWORD access, DWORD share, DWORD* error) noexcept;

// The file goes when its last handle is closed.
[[nodiscard]] bool MarkForDeletion(HANDLE file) noexcept;

[[nodiscard]] bool SetAttributesOfHandle(HANDLE file, DWORD attributes) noexcept;

// A name or pattern in one case, for the library's own matching: the
// platform's uppercase of every character.
std::wstring FoldedName(std::wstring_view name);

// Two names equal as the file system compares them (without regard to case).
[[nodiscard]] bool SameNameNoCase(std::wstring_view a, std::wstring_view b) noexcept;

}  // namespace kestrune::frame
