// The entries of an application definition file, as a definition's author
// (anyone who can drop a file into Plug-Ins) may write them: fields, values,
// version numbers, folder macros and the checks that keep an entry inside
// what it names.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "apps/definition_entry.h"
#include "fuzz/fuzz_input.h"

namespace {

using namespace kestrune::apps;

std::string Join(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) text += ';';
        text += fields[i];
    }
    return text;
}

std::size_t Occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

void CheckFields(std::string_view entry) {
    const std::vector<std::string> fields = SplitFields(";", entry);
    KT_FUZZ_CHECK(!fields.empty());
    // Nothing is lost or added: the fields and their separators are the entry.
    KT_FUZZ_CHECK(Join(fields) == entry);
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        KT_FUZZ_CHECK(!fields[i].empty());
        KT_FUZZ_CHECK(fields[i].find(';') == std::string::npos);
    }

    for (std::size_t skip : {std::size_t{2}, std::size_t{3}}) {
        std::string value = "unchanged";
        const bool hasColon = FieldValue(entry, skip, &value);
        const std::size_t colon = entry.rfind(':');
        KT_FUZZ_CHECK(hasColon == (colon != std::string_view::npos));
        if (!hasColon) {
            KT_FUZZ_CHECK(value == "unchanged");
            continue;
        }
        const std::size_t start = colon + skip;
        KT_FUZZ_CHECK(value == (start < entry.size() ? entry.substr(start) : std::string_view()));
        KT_FUZZ_CHECK(value.find(':') == std::string::npos);
    }
}

void CheckRegistryEntry(std::string_view entry) {
    const RegistryEntry parsed = ParseRegistryEntry(entry);
    KT_FUZZ_CHECK(parsed.fields == SplitFields(";", entry));
    bool fiveWithColons = parsed.fields.size() >= 5;
    for (std::size_t i = 0; fiveWithColons && i < 5; ++i) {
        fiveWithColons = parsed.fields[i].find(':') != std::string::npos;
    }
    KT_FUZZ_CHECK(parsed.valid == fiveWithColons);
    if (!parsed.valid) {
        KT_FUZZ_CHECK(parsed.root == RegistryRoot::kOther && parsed.deletePath.empty() && !parsed.namesSubkey);
        return;
    }
    KT_FUZZ_CHECK(parsed.deletePath == parsed.keyPath + "\\" + parsed.subkey);
    // Only the two roots of the format are ever reached.
    KT_FUZZ_CHECK((parsed.root == RegistryRoot::kCurrentUser) == EqualsNoCase(parsed.rootName, "HKEY_CURRENT_USER"));
    KT_FUZZ_CHECK((parsed.root == RegistryRoot::kLocalMachine) ==
                  EqualsNoCase(parsed.rootName, "HKEY_LOCAL_MACHINE"));
    // A key that would be the root itself, or the field-2 key instead of a
    // subkey of it, is never named.
    if (parsed.namesSubkey) {
        KT_FUZZ_CHECK(parsed.keyPath.find_first_not_of("\\/") != std::string::npos);
        KT_FUZZ_CHECK(parsed.subkey.find_first_not_of("\\/") != std::string::npos);
    }
}

void CheckFileEntry(std::string_view entry, std::string_view folder) {
    const FileEntry parsed = ParseFileEntry(entry);
    bool fourWithColons = parsed.fields.size() >= 4;
    for (std::size_t i = 0; fourWithColons && i < 4; ++i) {
        fourWithColons = parsed.fields[i].find(':') != std::string::npos;
    }
    KT_FUZZ_CHECK(parsed.valid == fourWithColons);
    if (!parsed.valid) {
        KT_FUZZ_CHECK(parsed.type == FileEntryType::kOther && parsed.macro == nullptr);
        return;
    }
    KT_FUZZ_CHECK((parsed.type == FileEntryType::kFile) == EqualsNoCase(parsed.typeName, "File"));
    KT_FUZZ_CHECK((parsed.type == FileEntryType::kFolder) == EqualsNoCase(parsed.typeName, "Folder"));
    KT_FUZZ_CHECK(parsed.needsMacro == (!parsed.location.empty() && parsed.location[0] == '%'));
    KT_FUZZ_CHECK(parsed.macro == (parsed.needsMacro ? FindFolderMacro(parsed.location) : nullptr));

    // A folder holds no percent sign and a colon, so no macro can form
    // across it: after the expansion that macro is gone, each occurrence
    // replaced once.
    const std::string folderText = "Q:\\" + std::string(folder.substr(0, folder.find_first_of("%")));
    for (const FolderMacro& macro : kFolderMacros) {
        const std::string expanded = ExpandFolderMacro(parsed.location, macro, folderText);
        const std::size_t count = Occurrences(parsed.location, macro.text);
        KT_FUZZ_CHECK(expanded.find(macro.text) == std::string::npos);
        KT_FUZZ_CHECK(expanded.size() ==
                      parsed.location.size() + count * folderText.size() - count * std::string_view(macro.text).size());
        if (count == 0) KT_FUZZ_CHECK(expanded == parsed.location);
    }

    // A file name that is let through names something inside its location:
    // not rooted, and no step that the platform, dropping trailing dots and
    // blanks, turns into the parent.
    if (NameStaysInFolder(parsed.fileName)) {
        const std::string& name = parsed.fileName;
        KT_FUZZ_CHECK(!name.empty() && name[0] != '\\' && name[0] != '/');
        std::size_t start = 0;
        while (start <= name.size()) {
            std::size_t end = name.find_first_of("\\/", start);
            if (end == std::string::npos) end = name.size();
            const std::string step = name.substr(start, end - start);
            const bool onlyDotsAndBlanks = step.find_first_not_of(". ") == std::string::npos;
            KT_FUZZ_CHECK(!(onlyDotsAndBlanks && Occurrences(step, ".") >= 2));
            start = end + 1;
        }
    }
    if (IsPlainNamePattern(parsed.fileName)) {
        KT_FUZZ_CHECK(parsed.fileName.find_first_of("\\/") == std::string::npos && NameStaysInFolder(parsed.fileName));
    }
}

void CheckFolders(std::string_view location, std::string_view special) {
    const std::vector<std::string> folders = {std::string(special)};
    if (IsRootFolder(location)) KT_FUZZ_CHECK(IsProtectedFolderLocation(location, folders));
    if (!special.empty() && special.find_first_not_of("\\/") != std::string_view::npos) {
        // A special folder is protected, whatever case or trailing separators.
        KT_FUZZ_CHECK(HoldsOrIsOneOf(special, folders));
        KT_FUZZ_CHECK(HoldsOrIsOneOf(std::string(special) + "\\", folders));
        // So is every folder that holds it.
        const std::size_t cut = special.find_last_of("\\/");
        if (cut != std::string_view::npos && cut > 0 &&
            special.substr(0, cut).find_first_not_of("\\/") != std::string_view::npos) {
            KT_FUZZ_CHECK(HoldsOrIsOneOf(special.substr(0, cut), folders));
        }
    }
    KT_FUZZ_CHECK(IsRootFolder(""));
    (void)IsRootFolder(location);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texts = kestrune::fuzz::Texts(data, size, 3);
    const std::string_view entry = texts[0];

    CheckFields(entry);
    CheckRegistryEntry(entry);
    CheckFileEntry(entry, texts[1]);
    CheckFolders(entry, texts[1]);
    KT_FUZZ_CHECK(ParseVersion(texts[2]) == kestrune::fuzz::ReferenceDecimal(texts[2]));
    KT_FUZZ_CHECK(ParseVersion(entry) == kestrune::fuzz::ReferenceDecimal(entry));
    KT_FUZZ_CHECK(EqualsNoCase(entry, entry));
    return 0;
}
