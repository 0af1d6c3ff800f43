// Mapping a private folder to a drive letter and removing the mapping.
#pragma once

#include "frame/result_code.h"

namespace kestrune::privatedisk {

// The first free letter from C: upward, or the recorded letter again.
[[nodiscard]] ResultCode MountDiskAt(int index);
// The host's letter (a letter A to Z; a space is the caller's to hand to
// MountDiskAt), or the recorded letter again.
[[nodiscard]] ResultCode MountDiskOn(int index, char letter);
[[nodiscard]] ResultCode UnMountDiskAt(int index);

}  // namespace kestrune::privatedisk
