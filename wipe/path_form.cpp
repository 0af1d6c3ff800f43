#include "wipe/path_form.h"

#include "frame/wide_path.h"
#include "wipe/engine_text.h"

namespace kestrune::wipe {
namespace {

constexpr std::wstring_view kAllNames = L"*.*";

bool HasFolderPart(std::wstring_view text) noexcept { return NamePartStart(text) != 0; }

}  // namespace

PathForm ClassifyPath(std::wstring_view pathText) noexcept {
    if (pathText.find(L'*') == std::wstring_view::npos) return PathForm::kPath;
    if (!HasFolderPart(pathText)) return PathForm::kBarePattern;
    const std::wstring_view pattern = pathText.substr(NamePartStart(pathText));
    return pattern == kAllNames || pattern == L"*" ? PathForm::kAllFiles : PathForm::kSomeFiles;
}

TopLevel TopLevelOf(std::wstring_view pathText) {
    TopLevel top;
    std::wstring_view folder;
    std::wstring_view name;
    SplitPattern(pathText, &folder, &name);
    top.folderText = folder;
    const PathForm form = ClassifyPath(pathText);
    top.removeFolders = form == PathForm::kPath || form == PathForm::kAllFiles;
    top.filePattern = name;
    if (form == PathForm::kPath) {
        // The path itself is listed, as file and as folder; below it every
        // file goes.
        top.folderPattern = name;
        top.walkPattern = kAllNames;
    } else {
        top.folderPattern = kAllNames;
        top.walkPattern = name;
    }
    return top;
}

}  // namespace kestrune::wipe
