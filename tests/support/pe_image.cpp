#include "tests/support/pe_image.h"

#include <windows.h>

#include <cstring>

#include "tests/support/files.h"

namespace kt {
namespace {

template <typename T>
bool ReadAt(const std::string& bytes, std::size_t offset, T* out) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    std::memcpy(out, bytes.data() + offset, sizeof(T));
    return true;
}

struct Sections {
    std::vector<IMAGE_SECTION_HEADER> headers;
    // File offset of an RVA, or 0 when it lies in no section.
    std::size_t Offset(std::uint32_t rva) const {
        for (const auto& s : headers) {
            const std::uint32_t size = s.Misc.VirtualSize != 0 ? s.Misc.VirtualSize : s.SizeOfRawData;
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size) {
                return rva - s.VirtualAddress + s.PointerToRawData;
            }
        }
        return 0;
    }
};

std::string TextAt(const std::string& bytes, std::size_t offset) {
    if (offset == 0 || offset >= bytes.size()) return std::string();
    return std::string(bytes.c_str() + offset, strnlen(bytes.c_str() + offset, bytes.size() - offset));
}

}  // namespace

PeImage ReadPeImage(const std::string& path) {
    PeImage image;
    std::string bytes;
    if (!ReadFileBytes(path, &bytes)) return image;
    IMAGE_DOS_HEADER dos;
    if (!ReadAt(bytes, 0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return image;
    IMAGE_NT_HEADERS32 nt;
    if (!ReadAt(bytes, dos.e_lfanew, &nt) || nt.Signature != IMAGE_NT_SIGNATURE ||
        nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        return image;
    }
    image.machine = nt.FileHeader.Machine;
    image.isDll = (nt.FileHeader.Characteristics & IMAGE_FILE_DLL) != 0;

    Sections sections;
    const std::size_t first = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                              nt.FileHeader.SizeOfOptionalHeader;
    for (unsigned i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER s;
        if (!ReadAt(bytes, first + i * sizeof s, &s)) return image;
        sections.headers.push_back(s);
    }

    const auto& exportDir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (exportDir.VirtualAddress != 0) {
        IMAGE_EXPORT_DIRECTORY dir;
        if (!ReadAt(bytes, sections.Offset(exportDir.VirtualAddress), &dir)) return image;
        for (DWORD i = 0; i < dir.NumberOfNames; ++i) {
            DWORD nameRva = 0;
            WORD ordinal = 0;
            DWORD functionRva = 0;
            if (!ReadAt(bytes, sections.Offset(dir.AddressOfNames) + i * 4, &nameRva) ||
                !ReadAt(bytes, sections.Offset(dir.AddressOfNameOrdinals) + i * 2, &ordinal) ||
                !ReadAt(bytes, sections.Offset(dir.AddressOfFunctions) + ordinal * 4u, &functionRva)) {
                return image;
            }
            image.exports[TextAt(bytes, sections.Offset(nameRva))] = functionRva;
        }
    }

    const auto& importDir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (importDir.VirtualAddress != 0) {
        for (std::size_t at = sections.Offset(importDir.VirtualAddress);; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
            IMAGE_IMPORT_DESCRIPTOR desc;
            if (!ReadAt(bytes, at, &desc)) return image;
            if (desc.Name == 0) break;
            std::vector<std::string>& names = image.imports[TextAt(bytes, sections.Offset(desc.Name))];
            const DWORD thunks = desc.OriginalFirstThunk != 0 ? desc.OriginalFirstThunk : desc.FirstThunk;
            for (std::size_t t = sections.Offset(thunks);; t += 4) {
                DWORD thunk = 0;
                if (!ReadAt(bytes, t, &thunk) || thunk == 0) break;
                if ((thunk & IMAGE_ORDINAL_FLAG32) != 0) continue;
                names.push_back(TextAt(bytes, sections.Offset(thunk) + 2));  // past the hint
            }
        }
    }
    image.ok = true;
    return image;
}

}  // namespace kt
