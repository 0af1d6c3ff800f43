// The public header as a C++17 host sees it, and the record layouts of the
// binary interface.
#include "kestrune.h"

#include <cstddef>
#include <type_traits>

static_assert(sizeof(ScanItem) == 528);
static_assert(offsetof(ScanItem, name) == 0);
static_assert(offsetof(ScanItem, path) == 260);
static_assert(offsetof(ScanItem, size) == 520);
static_assert(sizeof(WipeProgress) == 268);
static_assert(offsetof(WipeProgress, path) == 0);
static_assert(offsetof(WipeProgress, percent) == 260);
static_assert(offsetof(WipeProgress, reserved) == 264);
static_assert(sizeof(AppInfo) == 16);
static_assert(offsetof(AppInfo, name) == 0);
static_assert(offsetof(AppInfo, reserved) == 4);
static_assert(offsetof(AppInfo, version) == 8);
static_assert(offsetof(AppInfo, description) == 12);
static_assert(sizeof(ResultCode) == 4);
static_assert(std::is_same_v<decltype(&IsVistaOrLater), int(KESTRUNE_CALL*)(void)>);

int KestruneHeaderCxx17Check() { return 0; }
