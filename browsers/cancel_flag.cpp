#include "browsers/cancel_flag.h"

#include <atomic>
#include <cstdint>

namespace kestrune::browsers {
namespace {

// 0 go on, anything else cancel. Atomic, so a write on the host's cancelling
// thread reaches the cleaning thread; no other data is ordered by it.
std::atomic<std::int32_t> g_cancelFlag{0};
static_assert(std::atomic<std::int32_t>::is_always_lock_free);

}  // namespace

void RaiseCancel() noexcept { g_cancelFlag.store(1); }
void ClearCancel() noexcept { g_cancelFlag.store(0); }
bool CancelRequested() noexcept { return g_cancelFlag.load() != 0; }

}  // namespace kestrune::browsers
