#include "tests/contract/contract_names.h"

namespace kt {

const std::vector<ContractName>& ContractNames() {
    static const std::vector<ContractName> kNames = {
        {"IsVistaOrLater", "Library frame"},

        {"Kestrune2", "Secure deletion"},
        {"Kestrune", "Secure deletion"},
        {"SafeFree", "Secure deletion"},
        {"SetOptionWipeNum", "Secure deletion"},
        {"GetOptionWipeNum", "Secure deletion"},
        {"SetOptionFreeNum", "Secure deletion"},
        {"GetOptionFreeNum", "Secure deletion"},

        {"ScanInternetTypedUrl", "Windows usage traces"},
        {"ScanLocalUserInternetTypedUrls", "Windows usage traces"},
        {"DeleteLocalUserRun", "Windows usage traces"},
        {"DeleteLocalUserFindFiles", "Windows usage traces"},
        {"DeleteLocalUserOpenSave", "Windows usage traces"},
        {"DeleteLocalUserAppPaintList", "Windows usage traces"},
        {"DeleteLocalUserAppNotePadList", "Windows usage traces"},
        {"ScanInternetTempFiles", "Windows usage traces"},
        {"DeleteLocalUserDocument", "Windows usage traces"},
        {"DeleteLocalUserClipBoard", "Windows usage traces"},
        {"DeleteLocalUserRecyleBin", "Windows usage traces"},
        {"DeleteLocalUserTmpFiles", "Windows usage traces"},
        {"SaveUserPathCfg", "Windows usage traces"},

        {"Cancel_Delete_History", "Browser traces"},
        {"IE_Delete_History", "Browser traces"},
        {"DeleteLocalUserInternetTmpFiles", "Browser traces"},
        {"DeleteLocalUserInternetBroHistory", "Browser traces"},
        {"ScanLocalUserInternetCookies", "Browser traces"},
        {"DeleteLocalUserInternetCookies", "Browser traces"},
        {"DeleteLocalUserInternetTypedUrls", "Browser traces"},
        {"DeleteLocalUserInternetIndexFiles", "Browser traces"},
        {"DeleteLocalUserAppMediaPlayList", "Browser traces"},
        {"Firefox_Delete_History", "Browser traces"},
        {"Google_Delete_History", "Browser traces"},

        {"ScanAppInfo", "Application traces"},
        {"EraseAppInfo", "Application traces"},

        {"GetOptionPrivateDrive", "Private disk"},
        {"GetOptionPrivateDriveDefault", "Private disk"},
        {"SetOptionPrivateDrive", "Private disk"},
        {"GetUnUseDrive", "Private disk"},
        {"GetUsingDrive", "Private disk"},
        {"MountDisk", "Private disk"},
        {"MountDisk2", "Private disk"},
        {"UnMountDisk", "Private disk"},
        {"GetMountDiskLetter", "Private disk"},
        {"GetMountDiskPath", "Private disk"},
        {"ShellExecuteNonElevated", "Private disk"},
        {"SetUnmountDiskFlag", "Private disk"},
        {"CheckUnmountDisk", "Private disk"},
        {"InstallMountDisk", "Private disk"},

        {"SetUserPw", "Account and start-up settings"},
        {"GetUserPw", "Account and start-up settings"},
        {"GetUser", "Account and start-up settings"},
        {"GetPw", "Account and start-up settings"},
        {"DeleteUserPw", "Account and start-up settings"},
        {"SetUserEmail", "Account and start-up settings"},
        {"GetUserEmail", "Account and start-up settings"},
        {"InstallScheduleStartup", "Account and start-up settings"},
        {"InstallScheduleStartup2", "Account and start-up settings"},
    };
    return kNames;
}

std::set<std::string> ContractNameSet() {
    std::set<std::string> names;
    for (const ContractName& entry : ContractNames()) names.insert(entry.name);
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
