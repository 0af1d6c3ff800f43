#include "browsers/profile_files.h"

#include "frame/file_actions.h"
#include "frame/wide_path.h"

namespace kestrune::browsers {

bool DeleteProfileFile(const std::wstring& profileFolder, const wchar_t* name) {
    // Through the profile folder, held: a link of that name goes as a link,
    // one the platform shows as a file stays, and so does its target.
    return name != nullptr && frame::DeleteNamedFile(std::wstring(WithoutTrailingSeparators(profileFolder)), name);
}

void DeleteProfileDatabase(const std::wstring& profileFolder, const wchar_t* name) {
    (void)DeleteProfileFile(profileFolder, name);
    if (frame::PathExists(JoinName(profileFolder, name))) return;
    for (const wchar_t* companion : {L"-wal", L"-shm"}) {
        (void)DeleteProfileFile(profileFolder, (std::wstring(name) + companion).c_str());
    }
}

}  // namespace kestrune::browsers
