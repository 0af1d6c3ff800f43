// A recorded private-folder path, as anyone who can edit mount.ini may write
// it: whatever the check takes is a full path below a root whose names are
// each one plain name of their folder, and it takes the same path whatever
// letter case its drive letter has.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "privatedisk/recorded_path.h"

namespace {

bool HasName(const std::wstring& path, const std::wstring& name) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find(L'\\', start);
        if (path.compare(start, end == std::wstring::npos ? std::wstring::npos : end - start, name) == 0) return true;
        if (end == std::wstring::npos) return false;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two bytes a character, as the path is read in wide form.
    std::wstring path;
    for (std::size_t i = 0; i + 1 < size; i += 2) path.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
    if (!kestrune::privatedisk::IsPlainFolderPath(path)) return 0;

    KT_FUZZ_CHECK(path.size() <= 259);
    const bool drive = path.size() > 3 && path[1] == L':' && path[2] == L'\\';
    const bool share = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\';
    KT_FUZZ_CHECK(drive != share);
    KT_FUZZ_CHECK(path.find(L'/') == std::wstring::npos);
    KT_FUZZ_CHECK(path.back() != L'\\' && path.back() != L'.' && path.back() != L' ');
    KT_FUZZ_CHECK(path.find(L"\\\\", 2) == std::wstring::npos);
    KT_FUZZ_CHECK(!HasName(path, L"..") && !HasName(path, L"."));
    for (const wchar_t c : path.substr(drive ? 3 : 2)) KT_FUZZ_CHECK(c >= 0x20 && c != L':' && c != L'?' && c != L'*');

    std::wstring other = path;
    if (drive) other[0] = static_cast<wchar_t>(other[0] ^ 0x20);
    KT_FUZZ_CHECK(kestrune::privatedisk::IsPlainFolderPath(other));
    return 0;
}
