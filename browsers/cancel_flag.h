// The process-wide cancel flag of the browser cleanings. Cancel_Delete_History
// raises it from any thread while a cleaning runs on another; the walkers and
// cleaners poll it.
#pragma once

namespace kestrune::browsers {

void RaiseCancel() noexcept;
// Each browser entry point clears it once it has accepted its argument.
void ClearCancel() noexcept;
[[nodiscard]] bool CancelRequested() noexcept;

}  // namespace kestrune::browsers
