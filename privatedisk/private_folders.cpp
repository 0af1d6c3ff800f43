#include "privatedisk/private_folders.h"

namespace kestrune::privatedisk {
namespace {

// The keys are stored in files and options of existing installations:
// "PVF_MyPhote" stays as it is.
constexpr PrivateFolder kPrivateFolderTable[kPrivateFolderCount] = {
    {"PVF_MyDocument", "My Documents"},
    {"PVF_MyPhote", "My Pictures"},
    {"PVF_MyAudio", "My Music"},
    {"PVF_MyVideo", "My Videos"},
    {"PVF_MyGame", "My Games"},
};

}  // namespace

const PrivateFolder* FindPrivateFolder(int index) noexcept {
    if (index < 0 || index >= kPrivateFolderCount) return nullptr;
    return &kPrivateFolderTable[index];
}

}  // namespace kestrune::privatedisk
