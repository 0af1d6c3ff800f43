#include "wipe/wiper/free_space_wipe.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"
#include "wipe/free_space_folder.h"
#include "wipe/overwrite_engine.h"

namespace kestrune::wiper {
namespace {

using wipe::kWorkFolderPrefix;
// Below the 4 GiB file limit of FAT32.
constexpr std::uint64_t kFillFileLimit = std::uint64_t{1} << 30;
// Regions written with every round at once; near the end of the free space
// the smaller ones take what a larger one no longer finds.
constexpr std::uint32_t kRegionSizes[] = {8u << 20, 1u << 20, 64u << 10, 4u << 10, 512u};
// Small files: few enough per folder for every file system to stay quick.
constexpr int kEntriesPerFolder = 256;
constexpr int kEntryFileLimit = 4096;
constexpr DWORD kEntryDataSize = 512;  // held in the entry itself where the file system can
// Given back by the fill before the small files are made: on a full NTFS
// volume a new name needs a cluster for its folder's index (and the file
// record table one to grow), so without room hardly a free file record,
// where NTFS keeps a small file's data, would be reused and overwritten.
constexpr std::uint64_t kEntryRoom = 4u << 20;
constexpr std::size_t kEntryNameLength = 96;

std::uintptr_t HandleValue(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// The end of the fill, not a failure. A write that made no progress and
// set no error ends it too.
bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == 0; }

std::string ErrorText(const char* what, DWORD error) { return std::string(what) + " (error " + std::to_string(error) + ")"; }

// A folder that the system removes once the last handle in it is closed. Its
// own handle is opened delete-on-close and kept, by duplicating it, above
// every handle of a file inside: when a process ends, its handles are closed
// from the lowest up, so the files go first and the empty folder after them.
class SelfRemovingFolder {
public:
    bool Create(const std::wstring& path) {
        path_ = path;
        if (!::CreateDirectoryW(path.c_str(), nullptr)) return false;
        UniqueFile handle(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!handle) {
            ::RemoveDirectoryW(path.c_str());
            return false;
        }
        handles_.push_back(std::move(handle));
        return true;
    }

    const std::wstring& path() const { return path_; }

    HANDLE Highest() const {
        HANDLE highest = nullptr;
        for (const UniqueFile& handle : handles_) {
            if (HandleValue(handle.get()) > HandleValue(highest)) highest = handle.get();
        }
        return highest;
    }

    void KeepAbove(HANDLE inner) {
        if (handles_.empty()) return;
        // A duplicate takes the lowest free slot, which may still be below.
        for (int tries = 0; tries < 64 && HandleValue(Highest()) <= HandleValue(inner); ++tries) {
            HANDLE duplicate = nullptr;
            if (!::DuplicateHandle(::GetCurrentProcess(), handles_.front().get(), ::GetCurrentProcess(), &duplicate, 0,
                                   FALSE, DUPLICATE_SAME_ACCESS)) {
                return;
            }
            handles_.emplace_back(duplicate);
        }
    }

    // Closing the last handle removes the folder if it is empty; one that
    // is not (a file system without delete-on-close for folders) is removed
    // by name.
    bool Close() {
        handles_.clear();
        if (path_.empty() || !frame::PathExists(path_)) return true;
        return frame::RemoveFolderAt(path_);
    }

private:
    std::wstring path_;
    std::vector<UniqueFile> handles_;
};

class FreeSpaceWipe {
public:
    FreeSpaceWipe(ProgressWriter& progress, std::wstring root) : progress_(progress), root_(std::move(root)) {}

    bool Run() {
        ULARGE_INTEGER callerFree{};
        ULARGE_INTEGER total{};
        ULARGE_INTEGER totalFree{};
        // The root or folder with its backslash, as the platform asks.
        const std::wstring folder = JoinName(root_, L"");
        if (!::GetDiskFreeSpaceExW(DisplayPath(folder).c_str(), &callerFree, &total, &totalFree) &&
            !::GetDiskFreeSpaceExW(folder.c_str(), &callerFree, &total, &totalFree)) {
            progress_.Error(ErrorText("cannot read the free space", ::GetLastError()));
            return false;
        }
        estimate_ = totalFree.QuadPart > callerFree.QuadPart ? totalFree.QuadPart : callerFree.QuadPart;
        RemoveLeftOverFolders();
        progress_.Update(0, root_);

        const std::wstring work = wipe::WorkFolderOf(root_, ::GetCurrentProcessId());
        if (!top_.Create(work)) {
            const DWORD error = ::GetLastError();
            if (!IsDiskFull(error)) {
                progress_.Error(ErrorText("cannot make the wiper's folder", error));
                return false;
            }
            // Not even a folder fits: there is no free space to wipe.
            progress_.Final(100, root_);
            return true;
        }

        bool ok = Fill();
        if (ok) {
            MakeRoomForEntries();
            FillEntries();
            region_ = 0;
            ok = Fill();  // what the small files left
        }
        progress_.Update(99, root_);
        const std::size_t fillFiles = fills_.size();
        const std::size_t entryFiles = entries_.size();
        ok = Release() && ok;
        if (!ok) return false;
        progress_.Final(100, root_);
        progress_.Line("Overwrote " + std::to_string(filled_ >> 20) + " MiB of free space with " +
                       std::to_string(fillFiles) + (fillFiles == 1 ? " file" : " files") + " and used " +
                       std::to_string(entryFiles) + " free directory entries; all removed again.");
        return true;
    }

private:
    enum class FillEnd { kFileFull, kDiskFull, kFailed };

    bool Fill() {
        for (int index = static_cast<int>(fills_.size());; ++index) {
            const std::wstring name = JoinName(top_.path(), L"fill" + std::to_wstring(index) + L".bin");
            UniqueFile file(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_WRITE_THROUGH, nullptr));
            if (!file) {
                const DWORD error = ::GetLastError();
                if (IsDiskFull(error)) return true;
                progress_.Error(ErrorText("cannot make a fill file", error));
                return false;
            }
            top_.KeepAbove(file.get());
            std::uint64_t size = 0;
            const FillEnd end = FillFile(file.get(), &size);
            fills_.push_back(std::move(file));
            fillSizes_.push_back(size);
            if (end == FillEnd::kFailed) return false;
            // A file that can grow no further (its block map would need a
            // block of its own) may leave a last few blocks that a fresh file
            // still gets: the fill ends with the first file that gets nothing.
            if (end == FillEnd::kDiskFull && size == 0) return true;
        }
    }

    FillEnd FillFile(HANDLE file, std::uint64_t* written) {
        std::uint64_t& size = *written;
        while (size < kFillFileLimit) {
            const std::uint32_t region = kRegionSizes[region_];
            ::SetLastError(0);
            if (wipe::SecureOverwrite(file, region, 0)) {
                size += region;
                filled_ += region;
                Report();
                continue;
            }
            const DWORD error = ::GetLastError();
            // What the failed region added goes again: the file ends after
            // the last region that received every round.
            LARGE_INTEGER end;
            end.QuadPart = static_cast<LONGLONG>(size);
            ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
            ::SetEndOfFile(file);
            if (!IsDiskFull(error)) {
                progress_.Error(ErrorText("writing the fill failed", error));
                return FillEnd::kFailed;
            }
            if (region_ + 1 == sizeof kRegionSizes / sizeof kRegionSizes[0]) return FillEnd::kDiskFull;
            ++region_;
        }
        return FillEnd::kFileFull;
    }

    // Cuts the last fill files by kEntryRoom in all; what they held there
    // was already overwritten.
    void MakeRoomForEntries() {
        std::uint64_t room = kEntryRoom;
        for (std::size_t i = fills_.size(); i-- > 0 && room > 0;) {
            const std::uint64_t cut = fillSizes_[i] < room ? fillSizes_[i] : room;
            LARGE_INTEGER end;
            end.QuadPart = static_cast<LONGLONG>(fillSizes_[i] - cut);
            if (cut == 0 || !::SetFilePointerEx(fills_[i].get(), end, nullptr, FILE_BEGIN) ||
                !::SetEndOfFile(fills_[i].get())) {
                continue;
            }
            fillSizes_[i] -= cut;
            room -= cut;
        }
    }

    void FillEntries() {
        static const unsigned char kZeros[kEntryDataSize] = {};
        const unsigned char* data = wipe::PatternsReady != 0 ? wipe::PatternBuffers[2] : kZeros;
        SelfRemovingFolder* folder = &top_;
        int inFolder = 0;
        for (int made = 0; made < kEntryFileLimit; ++made) {
            if (inFolder == kEntriesPerFolder) {
                auto next = std::make_unique<SelfRemovingFolder>();
                const std::wstring path = JoinName(top_.path(), L"e" + std::to_wstring(subfolders_.size()));
                if (!next->Create(path)) return;  // no room for another folder
                top_.KeepAbove(next->Highest());
                folder = next.get();
                subfolders_.push_back(std::move(next));
                inFolder = 0;
            }
            UniqueFile file(::CreateFileW(EntryName(folder->path(), made).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
            if (!file) return;  // no free entry left
            DWORD written = 0;
            ::WriteFile(file.get(), data, kEntryDataSize, &written, nullptr);  // a full disk may take none
            folder->KeepAbove(file.get());
            top_.KeepAbove(folder->Highest());
            entries_.push_back(std::move(file));
            ++inFolder;
        }
    }

    // Long names, so that each entry covers as much of an old one as it can.
    static std::wstring EntryName(const std::wstring& folder, int index) {
        std::wstring name = std::to_wstring(index);
        name.append(kEntryNameLength - name.size(), L'Z');
        return JoinName(folder, name);
    }

    void Report() {
        const std::uint64_t percent = estimate_ == 0 ? 99 : filled_ * 100 / estimate_;
        progress_.Update(percent >= 99 ? 99 : static_cast<int>(percent), root_);
    }

    // Files first, then the folders they were in.
    bool Release() {
        entries_.clear();
        fills_.clear();
        bool ok = true;
        for (auto& folder : subfolders_) ok = folder->Close() && ok;
        subfolders_.clear();
        ok = top_.Close() && ok;
        if (!ok) progress_.Error("cannot remove the wiper's folder \"" + MessagePath(top_.path()) + "\"");
        return ok;
    }

    // An empty folder of an earlier run that could not remove itself.
    void RemoveLeftOverFolders() {
        frame::FolderListing listing(root_, std::wstring(kWorkFolderPrefix) + L"*");
        frame::FolderEntry entry;
        while (listing.Next(&entry)) {
            if (entry.kind != frame::EntryKind::kFolder) continue;
            (void)frame::RemoveFolderAt(listing.PathOf(entry));  // only an empty one goes
        }
    }

    ProgressWriter& progress_;
    const std::wstring root_;
    std::uint64_t estimate_ = 0;
    std::uint64_t filled_ = 0;
    std::size_t region_ = 0;
    SelfRemovingFolder top_;
    std::vector<std::unique_ptr<SelfRemovingFolder>> subfolders_;
    std::vector<UniqueFile> fills_;
    std::vector<std::uint64_t> fillSizes_;
    std::vector<UniqueFile> entries_;
};

}  // namespace

bool WipeFreeSpaceAt(const std::wstring& path, unsigned rounds, ProgressWriter& progress) {
    const std::wstring root = wipe::FreeSpaceTarget(path);
    const DWORD attributes = root.empty() ? INVALID_FILE_ATTRIBUTES : frame::PathAttributes(root);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        progress.Error("not a drive or folder: \"" + frame::Utf8Of(path) + "\"");
        return false;
    }
    wipe::WipePasses = rounds;
    wipe::WipeCancelled = 0;
    return FreeSpaceWipe(progress, root).Run();
}

}  // namespace kestrune::wiper
