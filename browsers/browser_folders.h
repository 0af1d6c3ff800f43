// The current user's folders that the browser cleaners work in, looked up
// afresh on every call and never created.
#pragma once

#include <string>

namespace kestrune::browsers {

// The special folder (a CSIDL) without a trailing backslash; false when the
// shell cannot give it.
bool LookUpSpecialFolder(int csidl, std::string* folder);

// The shell's delete of one folder: silent, no confirmation, no error window,
// not to the recycle bin. Never given a folder that still holds a link (the
// shell's delete may follow it); false then, and when the shell fails.
bool ShellDeleteFolder(const std::string& folder);

}  // namespace kestrune::browsers
