// What a host developer's tools see in the built Kestrune.dll: the export
// table, the imports and the version resource.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <sstream>

#include "frame/win_handle.h"
#include "tests/support/files.h"
#include "tests/support/pe_image.h"

namespace {

std::string LibraryPath() { return kt::ProgramFolder() + "Kestrune.dll"; }

// Export names of Kestrune.def (the dist copy), second names included.
std::set<std::string> DefExports() {
    std::set<std::string> names;
    std::istringstream def(kt::ReadFileOrEmpty(kt::ProgramFolder() + "..\\dist\\lib\\Kestrune.def"));
    std::string line;
    bool inExports = false;
    while (std::getline(def, line)) {
        line = line.substr(0, line.find(';'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "EXPORTS") {
            inExports = true;
            continue;
        }
        if (inExports) names.insert(word.substr(0, word.find('=')));
    }
    return names;
}

TEST(LibraryBinary, IsA32BitDllWithPlainExports) {
    const kt::PeImage image = kt::ReadPeImage(LibraryPath());
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(image.isDll);
    const std::set<std::string> expected = DefExports();
    ASSERT_FALSE(expected.empty());
    std::set<std::string> actual;
    for (const auto& entry : image.exports) {
        actual.insert(entry.first);
        // Undecorated: no _Name@N, no leading underscore.
        EXPECT_EQ(entry.first.find('@'), std::string::npos) << entry.first;
        EXPECT_NE(entry.first.front(), '_') << entry.first;
    }
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(actual.count("IsVistaOrLater"));
}

TEST(LibraryBinary, ImportsNothingThatTheLoaderWouldSearchFor) {
    const kt::PeImage image = kt::ReadPeImage(LibraryPath());
    ASSERT_TRUE(image.ok);
    ASSERT_FALSE(image.imports.empty());
    // Cloakra.dll is loaded from the library's own folder by its full path:
    // an import would be looked for beside the host, in the current
    // directory and on PATH instead.
    for (const auto& entry : image.imports) EXPECT_NE(entry.first, "Cloakra.dll");
    // Nothing of the mingw runtime has to stand beside the library.
    for (const auto& entry : image.imports) {
        EXPECT_EQ(entry.first.find("libgcc"), std::string::npos);
        EXPECT_EQ(entry.first.find("libstdc++"), std::string::npos);
        EXPECT_EQ(entry.first.find("libwinpthread"), std::string::npos);
    }
}

TEST(LibraryBinary, LoadsAndFailsWithoutCloakra) {
    kt::ScratchFolder scratch;
    ASSERT_TRUE(kt::CopyFileTo(LibraryPath(), scratch / "Kestrune.dll"));
    // Without Cloakra.dll beside it the library does not load, although the
    // test program's folder (its current directory too) holds one.
    ASSERT_TRUE(kt::FileExists(kt::ProgramFolder() + "Cloakra.dll"));
    for (const bool alteredSearch : {true, false}) {
        SCOPED_TRACE(alteredSearch);
        HMODULE alone = ::LoadLibraryExA((scratch / "Kestrune.dll").c_str(), nullptr,
                                         alteredSearch ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
        EXPECT_EQ(alone, nullptr);
        if (alone != nullptr) ::FreeLibrary(alone);
    }
    ASSERT_TRUE(kt::CopyFileTo(kt::ProgramFolder() + "Cloakra.dll", scratch / "Cloakra.dll"));
    HMODULE library = ::LoadLibraryExA((scratch / "Kestrune.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(library, nullptr) << ::GetLastError();
    EXPECT_NE(::GetProcAddress(library, "IsVistaOrLater"), nullptr);
    ::FreeLibrary(library);
}

TEST(LibraryBinary, VersionResource) {
    const std::string path = LibraryPath();
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_NE(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(::GetFileVersionInfoA(path.c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                                 &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 1200);

    const std::pair<const char*, const char*> strings[] = {
        {"FileVersion", "1, 0, 0, 1"},
        {"ProductVersion", "1, 0, 0, 1"},
        {"FileDescription", "Kestrune DLL"},
        {"InternalName", "Kestrune"},
        {"OriginalFilename", "Kestrune.DLL"},
        {"ProductName", "Kestrune Dynamic Link Library"},
    };
    for (const auto& [name, expected] : strings) {
        SCOPED_TRACE(name);
        char* text = nullptr;
        const std::string query = std::string("\\StringFileInfo\\080404b0\\") + name;
        ASSERT_TRUE(::VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &length));
        EXPECT_STREQ(text, expected);
    }

    // Stored under the language of its strings, and under that one only.
    const kestrune::UniqueModule image(::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(image);
    const auto* type = MAKEINTRESOURCEA(16);  // RT_VERSION
    EXPECT_NE(::FindResourceExA(image.get(), type, MAKEINTRESOURCEA(1), 0x0804), nullptr);
    EXPECT_EQ(::FindResourceExA(image.get(), type, MAKEINTRESOURCEA(1), 0x0409), nullptr);
}

}  // namespace
