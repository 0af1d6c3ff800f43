#include "wipe/wiper/file_wipe.h"

#include <windows.h>

#include <vector>

#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/wide_path.h"
#include "wipe/overwrite_engine.h"
#include "wipe/wiper/stop_signal.h"

namespace kestrune::wiper {
namespace {

using frame::EntryKind;
using frame::FolderEntry;

ProgressWriter* g_progress = nullptr;
std::wstring g_current;  // the file the engine works on, for its reports

// The engine reports after every block of a file; the wiper shows the
// library's own path, not the host's cut copy of it. A stop leaves the file
// in place under its own name.
unsigned char KESTRUNE_CALL OnBlock(WipeProgress* record) {
    if (g_progress != nullptr && record != nullptr) g_progress->Update(record->percent, g_current);
    return StopRequested() ? 1 : 0;
}

std::string Quoted(const std::wstring& path) { return "\"" + MessagePath(path) + "\""; }

// The folder's entries, read before anything in it is renamed or removed.
// False when the folder could not be listed.
bool ListEntries(const std::wstring& folder, std::vector<FolderEntry>* entries) {
    frame::FolderListing listing(folder);
    if (!listing.ok()) return listing.error() == ERROR_FILE_NOT_FOUND;  // a root lists no dots
    FolderEntry entry;
    while (listing.Next(&entry)) entries->push_back(entry);
    return true;
}

class FileWipe {
public:
    explicit FileWipe(ProgressWriter& progress) : progress_(progress) {}

    bool Path(const std::wstring& path) {
        // The named path itself is listed like any entry below it, so that
        // it is classified the one way every walk classifies.
        std::wstring_view folder;
        std::wstring_view name;
        if (IsRootPath(path)) return Folder(path);
        if (!SplitLastName(path, &folder, &name)) {
            progress_.Error("cannot find " + Quoted(path));
            return false;
        }
        frame::FolderListing listing{std::wstring(folder), name};
        FolderEntry entry;
        // A name with a wildcard lists what it matches, not itself.
        if (name.find_first_of(L"*?") != std::wstring_view::npos || !listing.ok() || !listing.Next(&entry)) {
            progress_.Error("cannot find " + Quoted(path));
            return false;
        }
        return Wipe(listing.PathOf(entry), entry);
    }

private:
    bool Wipe(const std::wstring& path, const FolderEntry& entry) {
        switch (entry.kind) {
            case EntryKind::kLink:
                // The link goes, its target is never touched.
                if (frame::RemoveLink(path, entry.link)) return true;
                progress_.Error("cannot remove the link " + Quoted(path));
                return false;
            case EntryKind::kFolder:
                return Folder(path);
            case EntryKind::kFile:
                return File(path, entry);
        }
        return false;
    }

    bool File(const std::wstring& path, const FolderEntry& entry) {
        g_current = path;
        wipe::SecureDeleteEntry(path, entry, &OnBlock);
        if (StopRequested()) return false;
        if (frame::PathExists(path)) {
            progress_.Error("cannot wipe " + Quoted(path));
            return false;
        }
        progress_.Update(100, path);
        return true;
    }

    bool Folder(const std::wstring& folder) {
        std::vector<FolderEntry> entries;
        if (!ListEntries(folder, &entries)) {
            progress_.Error("cannot list the folder " + Quoted(folder));
            return false;
        }
        bool ok = true;
        // Files before the folders below them, as the library's own walk does.
        for (const bool folders : {false, true}) {
            for (const FolderEntry& entry : entries) {
                if ((entry.kind == EntryKind::kFolder) != folders) continue;
                if (StopRequested()) return false;  // between files, never inside one's renames
                ok = Wipe(JoinName(folder, entry.name), entry) && ok;
            }
        }
        // A name that no Windows name can be (a Linux name holding "\") was
        // never listed: it keeps the folder, which then is not gone.
        if (IsRootPath(folder)) {
            // A drive root cannot go; it is done once it is empty.
            std::vector<FolderEntry> left;
            if (ok && ListEntries(folder, &left) && left.empty()) return true;
        } else {
            ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (frame::RemoveFolderAt(folder) || !frame::PathExists(folder)) return ok;
        }
        progress_.Error("cannot remove the folder " + Quoted(folder));
        return false;
    }

    ProgressWriter& progress_;
};

}  // namespace

bool WipeFilesAt(const std::wstring& path, unsigned rounds, ProgressWriter& progress) {
    wipe::WipePasses = rounds;
    wipe::WipeCancelled = 0;
    g_progress = &progress;
    // "C:\x\" names the folder C:\x; a root keeps its backslash.
    const std::wstring full = frame::FullPathOf(path);
    const std::wstring target(WithoutTrailingSeparators(full));
    const bool ok = !target.empty() && FileWipe(progress).Path(target);
    if (target.empty()) progress.Error("cannot find \"" + frame::Utf8Of(path) + "\"");
    g_progress = nullptr;
    if (ok) progress.Final(100, target);
    return ok;
}

}  // namespace kestrune::wiper
