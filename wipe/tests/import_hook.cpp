#include "wipe/tests/import_hook.h"

#include <cstring>

namespace kestrune::wipe::hooks {
namespace {

void Patch(void** slot, void* value) {
    DWORD protection = 0;
    ::VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    ::VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

ImportHook::ImportHook(const char* module, const char* function, void* replacement) {
    auto* base = reinterpret_cast<unsigned char*>(::GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return;
    for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0; ++import) {
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + import->Name), module) != 0) continue;
        const DWORD namesRva = import->OriginalFirstThunk != 0 ? import->OriginalFirstThunk : import->FirstThunk;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesRva);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            slot_ = reinterpret_cast<void**>(&slots->u1.Function);
            original_ = *slot_;
            Patch(slot_, replacement);
            return;
        }
    }
}

ImportHook::~ImportHook() {
    if (slot_ != nullptr) Patch(slot_, original_);
}

std::string FinalPathOf(HANDLE handle) {
    char path[600] = {};
    const DWORD length = ::GetFinalPathNameByHandleA(handle, path, sizeof path, 0);
    return length > 4 && length < sizeof path ? std::string(path + 4) : std::string();
}

}  // namespace kestrune::wipe::hooks
