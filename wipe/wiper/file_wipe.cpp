#include "wipe/wiper/file_wipe.h"

#include <windows.h>

#include <vector>

#include "frame/fixed_text.h"
#include "frame/folder_entry.h"
#include "frame/path_text.h"
#include "frame/win_handle.h"
#include "wipe/overwrite_engine.h"

namespace kestrune::wiper {
namespace {

ProgressWriter* g_progress = nullptr;

// The engine reports after every block of a file.
unsigned char KESTRUNE_CALL OnBlock(WipeProgress* record) {
    if (g_progress != nullptr && record != nullptr) g_progress->Update(record->percent, record->path);
    return 0;
}

bool IsRoot(const std::string& path) { return path.size() == 3 && path[1] == ':' && path[2] == '\\'; }

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

struct Entry {
    std::string name;
    DWORD attributes;
    DWORD sizeHigh;
    DWORD sizeLow;
};

// The folder's entries, read before anything in it is renamed or removed.
std::vector<Entry> ListEntries(const std::string& folder) {
    std::vector<Entry> entries;
    WIN32_FIND_DATAA data;
    UniqueFind search(::FindFirstFileA(JoinPath(folder, "*").c_str(), &data));
    if (!search) return entries;
    do {
        if (IsDotEntry(data.cFileName)) continue;
        entries.push_back({data.cFileName, data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow});
    } while (::FindNextFileA(search.get(), &data));
    return entries;
}

class FileWipe {
public:
    explicit FileWipe(ProgressWriter& progress) : progress_(progress) {}

    bool Path(const std::string& path) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
            progress_.Error("cannot find \"" + path + "\"");
            return false;
        }
        const Entry entry{path, data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow};
        return Wipe(path, entry);
    }

private:
    bool Wipe(const std::string& path, const Entry& entry) {
        if (!FitsPathBuffer(path.size())) {
            progress_.Error("path too long, left in place: " + path.substr(0, 80) + "...");
            return false;
        }
        if (frame::IsLinkEntry(entry.attributes)) {
            // The link goes, its target is never touched.
            if (frame::RemoveLink(path.c_str())) return true;
            progress_.Error("cannot remove the link \"" + path + "\"");
            return false;
        }
        if (frame::IsFolderEntry(entry.attributes)) return Folder(path);
        return File(path, entry);
    }

    bool File(const std::string& path, const Entry& entry) {
        wipe::SecureDelete(path.c_str(), entry.sizeHigh, entry.sizeLow, &OnBlock);
        if (Exists(path)) {
            progress_.Error("cannot wipe \"" + path + "\"");
            return false;
        }
        progress_.Update(100, path);
        return true;
    }

    bool Folder(const std::string& folder) {
        bool ok = true;
        const std::vector<Entry> entries = ListEntries(folder);
        // Files before the folders below them, as the library's own walk does.
        for (const bool folders : {false, true}) {
            for (const Entry& entry : entries) {
                const bool isFolder = frame::IsFolderEntry(entry.attributes) && !frame::IsLinkEntry(entry.attributes);
                if (isFolder != folders) continue;
                ok = Wipe(JoinPath(folder, entry.name), entry) && ok;
            }
        }
        ::SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (::RemoveDirectoryA(folder.c_str()) || !Exists(folder)) return ok;
        // A drive root cannot go; it is done once it is empty.
        if (ok && IsRoot(folder) && ListEntries(folder).empty()) return true;
        progress_.Error("cannot remove the folder \"" + folder + "\"");
        return false;
    }

    ProgressWriter& progress_;
};

}  // namespace

bool WipeFilesAt(const std::string& path, unsigned rounds, ProgressWriter& progress) {
    wipe::WipePasses = rounds;
    wipe::WipeCancelled = 0;
    g_progress = &progress;
    std::string target = path;
    // "C:\x\" names the folder C:\x; a root keeps its backslash.
    while (target.size() > 3 && (target.back() == '\\' || target.back() == '/')) target.pop_back();
    const bool ok = FileWipe(progress).Path(target);
    g_progress = nullptr;
    if (ok) progress.Final(100, target);
    return ok;
}

}  // namespace kestrune::wiper
