#include "apps/definition_entry.h"

#include "frame/decimal_text.h"

#include <limits>

namespace kestrune::apps {
namespace {

constexpr std::string_view kSeparator = ";";
constexpr std::size_t kValueSkip = 2;     // the colon and the character after it
constexpr std::size_t kKeyPathSkip = 3;   // field 2 of a registry entry skips one more
constexpr std::size_t kRegistryFields = 5;
constexpr std::size_t kFileFields = 4;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string_view TrimTrailingSeparators(std::string_view path) {
    while (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
    return path;
}

bool HasNonSeparator(std::string_view text) {
    for (char c : text) {
        if (!IsSeparator(c)) return true;
    }
    return false;
}

// A path step such as "..", ". .." or ".. ": the platform drops trailing
// dots and blanks of a step, so each of them climbs to the parent.
bool IsClimbingStep(std::string_view step) {
    std::size_t dots = 0;
    for (char c : step) {
        if (c == '.') {
            ++dots;
        } else if (c != ' ') {
            return false;
        }
    }
    return dots >= 2;
}

bool HasClimbingStep(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        if (IsClimbingStep(path.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string_view> Steps(std::string_view path) {
    std::vector<std::string_view> steps;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        if (end > start) steps.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return steps;
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view separator, std::string_view text) {
    std::vector<std::string> fields;
    if (separator.empty()) {
        fields.emplace_back(text);
        return fields;
    }
    std::size_t at = text.find(separator);
    while (at != std::string_view::npos && at > 0) {
        fields.emplace_back(text.substr(0, at));
        text.remove_prefix(at + 1);  // past the separator's first character
        at = text.find(separator);
    }
    fields.emplace_back(text);
    return fields;
}

bool FieldValue(std::string_view field, std::size_t skip, std::string* value) {
    const std::size_t colon = field.rfind(':');
    if (colon == std::string_view::npos) return false;
    const std::size_t start = colon + skip;
    if (value != nullptr) *value = start < field.size() ? std::string(field.substr(start)) : std::string();
    return true;
}

std::int32_t ParseVersion(std::string_view text) { return LeadingDecimal(text); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

RegistryEntry ParseRegistryEntry(std::string_view entry) {
    RegistryEntry parsed;
    parsed.fields = SplitFields(kSeparator, entry);
    if (parsed.fields.size() < kRegistryFields) return parsed;
    std::string unused;
    if (!FieldValue(parsed.fields[0], kValueSkip, &parsed.rootName) ||
        !FieldValue(parsed.fields[1], kKeyPathSkip, &parsed.keyPath) ||
        !FieldValue(parsed.fields[2], kValueSkip, &unused) || !FieldValue(parsed.fields[3], kValueSkip, &unused) ||
        !FieldValue(parsed.fields[4], kValueSkip, &parsed.subkey)) {
        return parsed;
    }
    parsed.valid = true;
    if (EqualsNoCase(parsed.rootName, "HKEY_CURRENT_USER")) {
        parsed.root = RegistryRoot::kCurrentUser;
    } else if (EqualsNoCase(parsed.rootName, "HKEY_LOCAL_MACHINE")) {
        parsed.root = RegistryRoot::kLocalMachine;
    }
    parsed.deletePath = parsed.keyPath + "\\" + parsed.subkey;
    parsed.namesSubkey = HasNonSeparator(parsed.keyPath) && HasNonSeparator(parsed.subkey);
    return parsed;
}

const FolderMacro* FindFolderMacro(std::string_view location) {
    for (const FolderMacro& macro : kFolderMacros) {
        if (location.find(macro.text) != std::string_view::npos) return &macro;
    }
    return nullptr;
}

std::string ExpandFolderMacro(std::string_view location, const FolderMacro& macro, std::string_view folder) {
    const std::string_view text = macro.text;
    std::string expanded;
    std::size_t at = location.find(text);
    while (at != std::string_view::npos) {
        expanded.append(location.substr(0, at));
        expanded.append(folder);
        location.remove_prefix(at + text.size());
        at = location.find(text);
    }
    expanded.append(location);
    return expanded;
}

FileEntry ParseFileEntry(std::string_view entry) {
    FileEntry parsed;
    parsed.fields = SplitFields(kSeparator, entry);
    if (parsed.fields.size() < kFileFields) return parsed;
    if (!FieldValue(parsed.fields[0], kValueSkip, &parsed.location) ||
        !FieldValue(parsed.fields[1], kValueSkip, &parsed.typeName) ||
        !FieldValue(parsed.fields[2], kValueSkip, &parsed.actionName) ||
        !FieldValue(parsed.fields[3], kValueSkip, &parsed.fileName)) {
        return parsed;
    }
    parsed.valid = true;
    if (EqualsNoCase(parsed.typeName, "File")) {
        parsed.type = FileEntryType::kFile;
    } else if (EqualsNoCase(parsed.typeName, "Folder")) {
        parsed.type = FileEntryType::kFolder;
    }
    if (EqualsNoCase(parsed.actionName, "delete")) {
        parsed.action = FileEntryAction::kDelete;
    } else if (EqualsNoCase(parsed.actionName, "EraseMatch")) {
        parsed.action = FileEntryAction::kEraseMatch;
    }
    parsed.needsMacro = !parsed.location.empty() && parsed.location.front() == '%';
    if (parsed.needsMacro) parsed.macro = FindFolderMacro(parsed.location);
    return parsed;
}

bool NameStaysInFolder(std::string_view name) {
    if (name.empty() || IsSeparator(name.front())) return false;
    return !HasClimbingStep(name);
}

bool IsPlainNamePattern(std::string_view pattern) {
    if (pattern.empty()) return false;
    for (char c : pattern) {
        if (IsSeparator(c)) return false;
    }
    return !IsClimbingStep(pattern);
}

bool IsRootFolder(std::string_view path) {
    path = TrimTrailingSeparators(path);
    if (path.empty()) return true;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::string_view rest = path.substr(2);
        std::size_t rootSteps = 2;  // \\server\share
        if (rest.size() >= 2 && (rest[0] == '?' || rest[0] == '.') && IsSeparator(rest[1])) {
            rest.remove_prefix(2);
            const std::vector<std::string_view> steps = Steps(rest);
            rootSteps = (!steps.empty() && EqualsNoCase(steps[0], "UNC")) ? 3 : 1;  // \\?\UNC\server\share, \\?\C:
            return steps.size() <= rootSteps;
        }
        return Steps(rest).size() <= rootSteps;
    }
    return path.size() == 2 && path[1] == ':';
}

bool HoldsOrIsOneOf(std::string_view folder, const std::vector<std::string>& folders) {
    folder = TrimTrailingSeparators(folder);
    for (const std::string& candidate : folders) {
        const std::string_view other = TrimTrailingSeparators(candidate);
        if (other.empty()) continue;
        if (EqualsNoCase(folder, other)) return true;
        if (other.size() > folder.size() && IsSeparator(other[folder.size()]) &&
            EqualsNoCase(other.substr(0, folder.size()), folder)) {
            return true;
        }
    }
    return false;
}

bool IsProtectedFolderLocation(std::string_view fullLocation, const std::vector<std::string>& specialFolders) {
    return IsRootFolder(fullLocation) || HoldsOrIsOneOf(fullLocation, specialFolders);
}

}  // namespace kestrune::apps
