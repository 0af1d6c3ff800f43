// The 57 names Kestrune.dll exports to its hosts, grouped as the header
// groups them. Two pairs are second names of one function each.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kt {

struct ContractName {
    const char* name;
    const char* group;
};

const std::vector<ContractName>& ContractNames();
std::set<std::string> ContractNameSet();

// Second name, first name: one function, one address.
const std::vector<std::pair<std::string, std::string>>& SecondNames();

}  // namespace kt
