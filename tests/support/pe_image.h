// Reads the export and import tables of a PE file from its bytes, as a host
// developer's tools would see them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kt {

struct PeImage {
    bool ok = false;
    std::uint16_t machine = 0;
    bool isDll = false;
    std::map<std::string, std::uint32_t> exports;               // name -> RVA
    std::map<std::string, std::vector<std::string>> imports;    // DLL -> names
};

PeImage ReadPeImage(const std::string& path);

}  // namespace kt
