// The current user's folders that the browser cleaners work in, looked up
// afresh on every call and never created.
#pragma once

#include <string>

namespace kestrune::browsers {

// The special folder (a CSIDL) without a trailing backslash; false when the
// shell cannot give it.
bool LookUpSpecialFolder(int csidl, std::string* folder);


}  // namespace kestrune::browsers
