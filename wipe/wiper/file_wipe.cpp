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
using frame::HeldFolder;
using frame::OpenOutcome;
using wipe::FileOutcome;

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

class FileWipe {
public:
    explicit FileWipe(ProgressWriter& progress) : progress_(progress) {}

    // The named path is found in its folder's listing and classified there,
    // the one way every walk classifies.
    bool Path(const std::wstring& full) {
        std::wstring_view parent;
        std::wstring_view name;
        if (IsRootPath(full)) {
            progress_.Error("a drive's root names no folder to wipe: " + Quoted(full));
            return false;
        }
        HeldFolder folder;
        FolderEntry entry;
        // Only names: a pattern is no name of a file.
        if (!SplitLastName(full, &parent, &name) || IsNamePattern(name) ||
            HeldFolder::Open(std::wstring(parent), &folder) != OpenOutcome::kOpened || !folder.Find(name, &entry)) {
            progress_.Error("cannot find " + Quoted(full));
            return false;
        }
        return Wipe(folder, entry);
    }

private:
    bool Wipe(const HeldFolder& folder, const FolderEntry& entry) {
        const std::wstring path = folder.PathOf(entry);
        switch (entry.kind) {
            case EntryKind::kLink:
                // The link goes, its target is never touched.
                if (folder.RemoveLink(entry)) return true;
                progress_.Error("cannot remove the link " + Quoted(path));
                return false;
            case EntryKind::kFolder: {
                HeldFolder child;
                if (folder.OpenFolder(entry, &child, HeldFolder::Use::kRemove) != OpenOutcome::kOpened) {
                    progress_.Error("the folder changed since it was listed, left alone: " + Quoted(path));
                    return false;
                }
                return Folder(std::move(child));
            }
            case EntryKind::kFile:
                return File(folder, entry, path);
        }
        return false;
    }

    bool File(const HeldFolder& folder, const FolderEntry& entry, const std::wstring& path) {
        g_current = path;
        switch (wipe::SecureDeleteEntry(folder, entry, &OnBlock)) {
            case FileOutcome::kWiped:
            case FileOutcome::kNameOnly:
            case FileOutcome::kLinkGone:
            case FileOutcome::kGone:
                progress_.Update(100, path);
                return true;
            case FileOutcome::kLinkLeft:
                progress_.Error("a link the system shows as a file stays, and so does what it leads to: " +
                                Quoted(path));
                return false;
            case FileOutcome::kStopped:
                return false;  // the stop is reported once, at the end
            case FileOutcome::kLeft:
                break;
        }
        progress_.Error("cannot wipe " + Quoted(path));
        return false;
    }

    bool Folder(HeldFolder folder) {
        std::vector<FolderEntry> entries;
        if (!folder.List(&entries)) {
            progress_.Error("cannot list the folder " + Quoted(folder.path()));
            return false;
        }
        bool ok = true;
        // Files before the folders below them, as the library's own walk does.
        for (const bool folders : {false, true}) {
            for (const FolderEntry& entry : entries) {
                if ((entry.kind == EntryKind::kFolder) != folders) continue;
                if (StopRequested()) return false;  // between files, never inside one's renames
                ok = Wipe(folder, entry) && ok;
            }
        }
        // A name that no Windows name can be (a Linux name holding "\") was
        // never listed: it keeps the folder, which then is not gone.
        const std::wstring path = folder.path();
        if (folder.RemoveSelf()) return ok;
        progress_.Error("cannot remove the folder " + Quoted(path));
        return false;
    }

    ProgressWriter& progress_;
};

}  // namespace

bool WipeFilesAt(const std::wstring& path, unsigned rounds, ProgressWriter& progress) {
    wipe::WipePasses = rounds;
    wipe::WipeCancelled = 0;
    g_progress = &progress;
    // The path as the library reads it: "C:\x\" names the folder C:\x, and a
    // trailing dot or a device name means only itself.
    const std::wstring target(WithoutTrailingSeparators(frame::FullPathOf(path)));
    const bool ok = !target.empty() && FileWipe(progress).Path(target);
    if (target.empty()) progress.Error("cannot find \"" + frame::Utf8Of(path) + "\"");
    g_progress = nullptr;
    if (ok) progress.Final(100, target);
    return ok;
}

}  // namespace kestrune::wiper
