// Pure text rules of the browser cleaners: item names, depth of a path,
// profile and folder names, path composition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune::browsers {

// The item names that the three browser entry points share, in table order.
enum class BrowserItem { kTempDir, kBrownHistory, kCookies, kIndexDat, kFormData, kTypedUrl, kDownHistory, kNone };

// First entry of the table that the name matches, compared without regard to
// case; kNone for a name outside it (also for null).
BrowserItem MatchBrowserItem(const char* name) noexcept;

// Backslashes in the text, a doubled backslash counting as one. Null: 0.
[[nodiscard]] std::uint32_t CountPathSeparators(const char* text) noexcept;

// ASCII comparison without regard to case.
[[nodiscard]] bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept;

// A folder name that marks a default profile: ".default" anywhere in it,
// with this case.
[[nodiscard]] bool IsDefaultProfileName(std::string_view name) noexcept;

// "RECYCLER", "$RECYCLE.BIN" or "System Volume Information" directly below a
// drive root (a folder text of at most 3 characters).
[[nodiscard]] bool IsRootSystemFolder(std::string_view folder, std::string_view name) noexcept;

// True when the folder text ends in "Cache\" (any case).
[[nodiscard]] bool EndsInCacheFolder(std::string_view folder) noexcept;

// The text with a backslash at its end.
std::string WithTrailingBackslash(std::string_view folder);

// The literal with every "%LOCALAPPDATA%" replaced by the folder.
std::string ExpandLocalAppData(std::string_view literal, std::string_view localAppData);

// Everything before the last backslash (the whole text when it has none).
std::string_view CutAtLastBackslash(std::string_view path) noexcept;

}  // namespace kestrune::browsers
