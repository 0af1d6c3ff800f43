#include "privatedisk/drive_text.h"

namespace kestrune::privatedisk {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

}  // namespace

bool IsAsciiLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string DriveText(char letter) { return std::string(1, letter) + ":"; }
std::string RootText(char letter) { return std::string(1, letter) + ":\\"; }

bool IsNotMappedValue(std::string_view driver) { return EqualsIgnoringCase(driver, "none"); }

char RecordedDriveLetter(std::string_view driver) {
    if (driver.empty() || !IsAsciiLetter(driver.front())) return 0;
    return driver.front();
}

bool IsDriveAnswer(std::string_view value) { return !value.empty() && !IsNotMappedValue(value); }

std::vector<std::string> RootsOfLetters(std::string_view letters) {
    std::vector<std::string> roots;
    for (const char c : letters) roots.push_back(RootText(c));
    return roots;
}

std::string LettersOfRoots(const std::vector<std::string>& roots) {
    std::string letters;
    for (const std::string& root : roots) {
        if (!root.empty()) letters += root.front();
    }
    return letters;
}

std::vector<std::string> SplitDriveStrings(std::string_view data) {
    std::vector<std::string> roots;
    while (!data.empty() && data.front() != '\0') {
        const std::size_t end = data.find('\0');
        roots.emplace_back(data.substr(0, end));
        if (end == std::string_view::npos) break;
        data.remove_prefix(end + 1);
    }
    return roots;
}

int IsDriveInList(std::string_view text, const std::vector<std::string>& list) {
    if (list.empty() || text.empty()) return 0;
    for (const std::string& entry : list) {
        if (EqualsIgnoringCase(text, entry)) return 1;
    }
    return 0;
}

char FirstFreeDrive(const std::vector<std::string>& usedRoots) {
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (!IsDriveInList(RootText(letter), usedRoots)) return letter;
    }
    return 0;
}

std::string FreeLetters(std::string_view used) {
    std::string free;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (used.find(letter) == std::string_view::npos) free += letter;
    }
    return free;
}

char InstallLetter(std::string_view freeLetters, int index) {
    const std::size_t n = freeLetters.size();
    if (index < 0 || n <= static_cast<std::size_t>(index)) return 'Z';
    return freeLetters[n - 1 - static_cast<std::size_t>(index)];
}

std::string LettersOfDriveMask(std::uint32_t mask) {
    std::string letters;
    for (int bit = 0; bit < 26; ++bit) {
        if ((mask & (std::uint32_t{1} << bit)) != 0) letters += static_cast<char>('A' + bit);
    }
    return letters;
}

}  // namespace kestrune::privatedisk
