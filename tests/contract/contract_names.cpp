#include "tests/contract/contract_names.h"

namespace kt {

const std::vector<ContractName>& ContractNames() {
    static const std::vector<ContractName> kNames = {
        {"IsVistaOrLater", "Library frame", true},

        {"Kestrune2", "Secure deletion", true},
        {"Kestrune", "Secure deletion", true},
        {"SafeFree", "Secure deletion", true},
        {"SetOptionWipeNum", "Secure deletion", true},
        {"GetOptionWipeNum", "Secure deletion", true},
        {"SetOptionFreeNum", "Secure deletion", true},
        {"GetOptionFreeNum", "Secure deletion", true},

        {"ScanInternetTypedUrl", "Windows usage traces", true},
        {"ScanLocalUserInternetTypedUrls", "Windows usage traces", true},
        {"DeleteLocalUserRun", "Windows usage traces", true},
        {"DeleteLocalUserFindFiles", "Windows usage traces", true},
        {"DeleteLocalUserOpenSave", "Windows usage traces", true},
        {"DeleteLocalUserAppPaintList", "Windows usage traces", true},
        {"DeleteLocalUserAppNotePadList", "Windows usage traces", true},
        {"ScanInternetTempFiles", "Windows usage traces", true},
        {"DeleteLocalUserDocument", "Windows usage traces", true},
        {"DeleteLocalUserClipBoard", "Windows usage traces", true},
        {"DeleteLocalUserRecyleBin", "Windows usage traces", true},
        {"DeleteLocalUserTmpFiles", "Windows usage traces", true},
        {"SaveUserPathCfg", "Windows usage traces", true},

        {"Cancel_Delete_History", "Browser traces", true},
        {"IE_Delete_History", "Browser traces", true},
        {"DeleteLocalUserInternetTmpFiles", "Browser traces", true},
        {"DeleteLocalUserInternetBroHistory", "Browser traces", true},
        {"ScanLocalUserInternetCookies", "Browser traces", true},
        {"DeleteLocalUserInternetCookies", "Browser traces", true},
        {"DeleteLocalUserInternetTypedUrls", "Browser traces", true},
        {"DeleteLocalUserInternetIndexFiles", "Browser traces", true},
        {"DeleteLocalUserAppMediaPlayList", "Browser traces", true},
        {"Firefox_Delete_History", "Browser traces", true},
        {"Google_Delete_History", "Browser traces", true},

        {"ScanAppInfo", "Application traces", true},
        {"EraseAppInfo", "Application traces", true},

        {"GetOptionPrivateDrive", "Private disk", false},
        {"GetOptionPrivateDriveDefault", "Private disk", false},
        {"SetOptionPrivateDrive", "Private disk", false},
        {"GetUnUseDrive", "Private disk", false},
        {"GetUsingDrive", "Private disk", false},
        {"MountDisk", "Private disk", false},
        {"MountDisk2", "Private disk", false},
        {"UnMountDisk", "Private disk", false},
        {"GetMountDiskLetter", "Private disk", false},
        {"GetMountDiskPath", "Private disk", false},
        {"ShellExecuteNonElevated", "Private disk", false},
        {"SetUnmountDiskFlag", "Private disk", false},
        {"CheckUnmountDisk", "Private disk", false},
        {"InstallMountDisk", "Private disk", false},

        {"SetUserPw", "Account and start-up settings", true},
        {"GetUserPw", "Account and start-up settings", true},
        {"GetUser", "Account and start-up settings", true},
        {"GetPw", "Account and start-up settings", true},
        {"DeleteUserPw", "Account and start-up settings", true},
        {"SetUserEmail", "Account and start-up settings", true},
        {"GetUserEmail", "Account and start-up settings", true},
        {"InstallScheduleStartup", "Account and start-up settings", true},
        {"InstallScheduleStartup2", "Account and start-up settings", true},
    };
    return kNames;
}

std::set<std::string> ContractNameSet(bool landedOnly) {
    std::set<std::string> names;
    for (const ContractName& entry : ContractNames()) {
        if (!landedOnly || entry.landed) names.insert(entry.name);
    }
    return names;
}

const std::vector<std::pair<std::string, std::string>>& SecondNames() {
    static const std::vector<std::pair<std::string, std::string>> kPairs = {
        {"ScanInternetTypedUrl", "ScanLocalUserInternetTypedUrls"},
        {"DeleteLocalUserAppMediaPlayList", "DeleteLocalUserInternetIndexFiles"},
    };
    return kPairs;
}

}  // namespace kt
