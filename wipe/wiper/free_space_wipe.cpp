#include "wipe/wiper/free_space_wipe.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/file_actions.h"
#include "frame/folder_walk.h"
#include "frame/host_text.h"
#include "frame/nt_file.h"
#include "frame/wide_path.h"
#include "frame/win_handle.h"
#include "wipe/free_space_folder.h"
#include "wipe/overwrite_engine.h"
#include "wipe/wiper/stop_signal.h"

namespace kestrune::wiper {
namespace {

// Below the 4 GiB file limit of FAT32.
constexpr std::uint64_t kFillFileLimit = std::uint64_t{1} << 30;
// The fill is written in large writes, at the storage's rate; near the end
// of the free space the smaller ones take what a larger one no longer finds.
constexpr std::uint32_t kWriteSizes[] = {1u << 20, 64u << 10, 4u << 10, 512u};
constexpr std::size_t kWriteSizeCount = sizeof kWriteSizes / sizeof kWriteSizes[0];
constexpr std::size_t kFirstSmallWrite = 2;  // 4 KiB, a block of most file systems
constexpr std::uint32_t kFillWrite = kWriteSizes[0];
// Small files: few enough per folder for every file system to stay quick.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int kEntriesPerFolder = 256;
constexpr int kEntryFileLimit = 4096;
constexpr DWORD kEntryDataSize = 512;  // held in the entry itself where the file system can
// Given back by the fill before the small files are made: on a full NTFS
// volume a new name needs a cluster for its folder's index (and the file
// record table one to grow), so without room hardly a free file record,
// where NTFS keeps a small file's data, would be reused and overwritten.
constexpr std::uint64_t kEntryRoom = 4u << 20;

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
    // Made anew in the held parent folder, relative to it: never an entry
    // that was there, nor a folder a link of that name leads to.
    bool Create(HANDLE parent, const std::wstring& parentPath, const std::wstring& name) {
        DWORD error = ERROR_SUCCESS;
        UniqueFile handle(frame::CreateNewRelative(parent, name, FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY, kShareAll,
                                                   frame::NewEntry::kFolderRemovedOnClose, &error));
        if (!handle) {
            ::SetLastError(error);
            return false;
        }
        path_ = JoinName(parentPath, name);
        handles_.push_back(std::move(handle));
        return true;
    }

    // The folder's own handle, for what is made in it.
    HANDLE handle() const { return handles_.empty() ? nullptr : handles_.front().get(); }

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

// The engine's three patterns, each repeated over one large write.
class FillPatterns {
public:
    bool Make() {
        if (!wipe::PreparePatterns()) return false;
        try {
            for (int pattern = 0; pattern < wipe::kPatternCount; ++pattern) {
                buffers_[pattern].resize(kFillWrite);
                for (std::uint32_t at = 0; at < kFillWrite; at += wipe::kBlockSize) {
                    std::memcpy(buffers_[pattern].data() + at, wipe::PatternBuffers[pattern], wipe::kBlockSize);
                }
            }
        } catch (...) {
            return false;
        }
        return true;
    }
    const unsigned char* Of(std::uint64_t pass) const { return buffers_[pass % wipe::kPatternCount].data(); }

private:
    std::vector<unsigned char> buffers_[wipe::kPatternCount];
};
static_assert(kFillWrite % wipe::kBlockSize == 0, "whole pattern blocks in a write");

class FreeSpaceWipe {
public:
    FreeSpaceWipe(ProgressWriter& progress, std::wstring root) : progress_(progress), root_(std::move(root)) {}

    bool Run() {
        std::uint64_t callerFree = 0;
        std::uint64_t totalFree = 0;
        if (!ReadFreeSpace(&callerFree, &totalFree)) {
            progress_.Error(ErrorText("cannot read the free space", ::GetLastError()));
            return false;
        }
        estimate_ = totalFree > callerFree ? totalFree : callerFree;
        passes_ = std::uint64_t{wipe::WipePasses} * wipe::kPatternCount;
        if (!patterns_.Make()) {
            progress_.Error("cannot make the patterns");
            return false;
        }
        RemoveLeftOverFolders();
        progress_.Update(0, root_);

        // The work folder is made in the folder the wipe fills, held.
        const UniqueFile target(::CreateFileW(root_.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE, kShareAll, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!target || !top_.Create(target.get(), root_, wipe::WorkFolderName(::GetCurrentProcessId()))) {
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
            write_ = 0;
            ok = Fill();  // what the small files left
        }
        // A stop ends the fill where it is; what was made goes all the same.
        ok = ok && !StopRequested();
        if (ok) progress_.Update(99, root_);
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
    enum class FillEnd { kFileFull, kDiskFull, kFailed, kStopped };

    // False when it failed or was stopped.
    bool Fill() {
        for (std::size_t index = fills_.size();; ++index) {
            if (StopRequested()) return false;
            // No write-through: each pass is flushed as a whole, which keeps
            // the passes apart on the storage.
            DWORD error = ERROR_SUCCESS;
            UniqueFile file(frame::CreateNewRelative(top_.handle(), wipe::FillFileName(index), GENERIC_WRITE, 0,
                                                     frame::NewEntry::kFileRemovedOnClose, &error));
            if (!file) {
                if (IsDiskFull(error)) return true;
                progress_.Error(ErrorText("cannot make a fill file", error));
                return false;
            }
            top_.KeepAbove(file.get());
            std::uint64_t size = 0;
            const FillEnd end = FillFile(file.get(), &size);
            fills_.push_back(std::move(file));
            fillSizes_.push_back(size);
            if (end == FillEnd::kFailed || end == FillEnd::kStopped) return false;
            // A file that can grow no further (its block map would need a
            // block of its own) may leave a last few blocks that a fresh file
            // still gets: the fill ends with the first file that gets
            // nothing, or once no free byte is left.
            if (end == FillEnd::kDiskFull && (size == 0 || FreeBytes() == 0)) return true;
        }
    }

    // The free space of the volume: for this process and in all.
    bool ReadFreeSpace(std::uint64_t* callerFree, std::uint64_t* totalFree) const {
        ULARGE_INTEGER caller{};
        ULARGE_INTEGER total{};
        ULARGE_INTEGER free{};
        // The root or folder with its backslash, as the platform asks.
        const std::wstring folder = JoinName(root_, L"");
        if (!::GetDiskFreeSpaceExW(DisplayPath(folder).c_str(), &caller, &total, &free) &&
            !::GetDiskFreeSpaceExW(folder.c_str(), &caller, &total, &free)) {
            return false;
        }
        *callerFree = caller.QuadPart;
        *totalFree = free.QuadPart;
        return true;
    }

    // The free space now; unknown counts as some.
    std::uint64_t FreeBytes() const {
        std::uint64_t callerFree = 0;
        std::uint64_t totalFree = 0;
        return ReadFreeSpace(&callerFree, &totalFree) ? totalFree : 1;
    }

    // One fill file. The first pass writes until the file or the disk is
    // full; every later pass overwrites what the first one wrote. Each pass
    // is flushed to the storage before the next one begins. *written: the
    // bytes that received every pass.
    FillEnd FillFile(HANDLE file, std::uint64_t* written) {
        std::uint64_t size = 0;
        bool diskFull = false;
        while (size < kFillFileLimit) {
            if (StopRequested()) return FillEnd::kStopped;
            const std::uint64_t room = kFillFileLimit - size;
            const DWORD chunk = room < kWriteSizes[write_] ? static_cast<DWORD>(room) : kWriteSizes[write_];
            DWORD count = 0;
            ::SetLastError(0);
            if (::WriteFile(file, patterns_.Of(0), chunk, &count, nullptr) && count == chunk) {
                size += chunk;
                Advance(chunk);
                continue;
            }
            // A short write is the disk filling up. Whatever a failed write
            // still added is part of the fill: the file's own size says what
            // the later passes cover (a full disk may not even let it be cut).
            const bool shortWrite = count != 0 && count < chunk;
            const DWORD error = shortWrite ? ERROR_DISK_FULL : ::GetLastError();
            if (!IsDiskFull(error)) {
                progress_.Error(ErrorText("writing the fill failed", error));
                return FillEnd::kFailed;
            }
            LARGE_INTEGER actual{};
            if (!::GetFileSizeEx(file, &actual) || !PositionAt(file, static_cast<std::uint64_t>(actual.QuadPart))) {
                progress_.Error(ErrorText("writing the fill failed", ::GetLastError()));
                return FillEnd::kFailed;
            }
            if (static_cast<std::uint64_t>(actual.QuadPart) > size) {
                Advance(static_cast<std::uint64_t>(actual.QuadPart) - size);
                size = static_cast<std::uint64_t>(actual.QuadPart);
            }
            // The system put in what fitted: a smaller write meets the same
            // full disk (and each failed one costs the file system a search).
            if (shortWrite || write_ + 1 == kWriteSizeCount) {
                diskFull = true;
                break;
            }
            ++write_;
        }
        // A next file can only find the last few blocks this one could not
        // take: it starts with the small writes.
        if (diskFull && write_ < kFirstSmallWrite) write_ = kFirstSmallWrite;
        if (!Flush(file)) return FillEnd::kFailed;

        for (std::uint64_t pass = 1; pass < passes_; ++pass) {
            if (!PositionAt(file, 0)) {
                progress_.Error(ErrorText("writing the fill failed", ::GetLastError()));
                return FillEnd::kFailed;
            }
            for (std::uint64_t done = 0; done < size;) {
                if (StopRequested()) return FillEnd::kStopped;
                const std::uint64_t left = size - done;
                const DWORD chunk = left < kFillWrite ? static_cast<DWORD>(left) : kFillWrite;
                DWORD count = 0;
                ::SetLastError(0);
                if (::WriteFile(file, patterns_.Of(pass), chunk, &count, nullptr) && count == chunk) {
                    done += chunk;
                    Advance(chunk);
                    continue;
                }
                const DWORD error = count != 0 && count < chunk ? ERROR_DISK_FULL : ::GetLastError();
                if (!IsDiskFull(error)) {
                    progress_.Error(ErrorText("writing the fill failed", error));
                    return FillEnd::kFailed;
                }
                // A file system that writes an overwrite elsewhere can run
                // out here: the fill ends where this pass got to, and what
                // lies beyond goes back to the free space (where it can).
                (void)(PositionAt(file, done) && ::SetEndOfFile(file));
                size = done;
                diskFull = true;
            }
            if (!Flush(file)) return FillEnd::kFailed;
        }
        *written = size;
        filled_ += size;
        return diskFull ? FillEnd::kDiskFull : FillEnd::kFileFull;
    }

    static bool PositionAt(HANDLE file, std::uint64_t offset) {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != FALSE;
    }

    bool Flush(HANDLE file) {
        if (::FlushFileBuffers(file)) return true;
        progress_.Error(ErrorText("flushing the fill failed", ::GetLastError()));
        return false;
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
        // Data go into the entries while the file system takes them: once a
        // write fails, the next ones would too.
        bool writing = true;
        for (int made = 0; made < kEntryFileLimit; ++made) {
            if (StopRequested()) return;
            if (inFolder == kEntriesPerFolder) {
                auto next = std::make_unique<SelfRemovingFolder>();
                if (!next->Create(top_.handle(), top_.path(), wipe::EntryFolderName(subfolders_.size()))) {
                    return;  // no room for another folder
                }
                top_.KeepAbove(next->Highest());
                folder = next.get();
                subfolders_.push_back(std::move(next));
                inFolder = 0;
            }
            DWORD error = ERROR_SUCCESS;
            UniqueFile file(frame::CreateNewRelative(folder->handle(),
                                                     wipe::EntryFileName(static_cast<std::size_t>(made)), GENERIC_WRITE,
                                                     0, frame::NewEntry::kFileRemovedOnClose, &error));
            if (!file) return;  // no free entry left
            DWORD written = 0;
            if (writing) writing = ::WriteFile(file.get(), data, kEntryDataSize, &written, nullptr) && written != 0;
            folder->KeepAbove(file.get());
            top_.KeepAbove(folder->Highest());
            entries_.push_back(std::move(file));
            ++inFolder;
        }
    }

    // Bytes written in any pass, against every pass over the free space.
    void Advance(std::uint64_t bytes) {
        writtenAll_ += bytes;
        const std::uint64_t percent =
            estimate_ == 0 || passes_ == 0 ? 99 : writtenAll_ / passes_ * 100 / estimate_;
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

    // The work folder of an earlier run that was ended before it could
    // remove it, with what that run made in it.
    void RemoveLeftOverFolders() { wipe::RemoveLeftOverWorkFolders(root_, ::GetCurrentProcessId()); }

    ProgressWriter& progress_;
    const std::wstring root_;
    std::uint64_t estimate_ = 0;
    std::uint64_t passes_ = 0;      // every round's three patterns
    std::uint64_t filled_ = 0;      // bytes that received every pass
    std::uint64_t writtenAll_ = 0;  // bytes written in all passes, for the progress
    std::size_t write_ = 0;         // the size of write the fill is at
    FillPatterns patterns_;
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
