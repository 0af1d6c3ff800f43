// The contract's 57 names against what a host's tools read from the shipped
// files: the export table of Kestrune.dll, Kestrune.def and kestrune.h.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/contract/contract_names.h"
#include "tests/support/files.h"
#include "tests/support/pe_image.h"

namespace {

std::string DistFile(const std::string& relative) { return kt::ProgramFolder() + "..\\dist\\" + relative; }

std::map<std::string, std::uint32_t> ExportTable() {
    const kt::PeImage image = kt::ReadPeImage(DistFile("Kestrune.dll"));
    EXPECT_TRUE(image.ok);
    return image.exports;
}

std::set<std::string> Names(const std::map<std::string, std::uint32_t>& table) {
    std::set<std::string> names;
    for (const auto& entry : table) names.insert(entry.first);
    return names;
}

std::string Listed(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += " " + name;
    return text.empty() ? " (none)" : text;
}

std::set<std::string> Minus(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::set<std::string> rest;
    for (const std::string& name : a) {
        if (!b.count(name)) rest.insert(name);
    }
    return rest;
}

std::set<std::string> DefNames() {
    std::set<std::string> names;
    std::istringstream def(kt::ReadFileOrEmpty(DistFile("lib\\Kestrune.def")));
    std::string line;
    bool inExports = false;
    while (std::getline(def, line)) {
        std::istringstream words(line.substr(0, line.find(';')));
        std::string word;
        if (!(words >> word)) continue;
        if (word == "EXPORTS") {
            inExports = true;
        } else if (inExports) {
            names.insert(word.substr(0, word.find('=')));
        }
    }
    return names;
}

// Every function the public header declares.
std::set<std::string> HeaderNames() {
    const std::string header = kt::ReadFileOrEmpty(DistFile("include\\kestrune.h"));
    static const std::regex kDeclaration(R"(KESTRUNE_API[^;(]*KESTRUNE_CALL\s+(\w+)\s*\()");
    std::set<std::string> names;
    for (std::sregex_iterator it(header.begin(), header.end(), kDeclaration), end; it != end; ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

TEST(ContractNames, FiftySevenNamesOnFiftyFiveFunctions) {
    EXPECT_EQ(kt::ContractNames().size(), 57u);
    EXPECT_EQ(kt::ContractNameSet().size(), 57u) << "a name is listed twice";
    for (const auto& [second, first] : kt::SecondNames()) {
        EXPECT_TRUE(kt::ContractNameSet().count(second)) << second;
        EXPECT_TRUE(kt::ContractNameSet().count(first)) << first;
    }
}

TEST(ExportTable, ExportsOnlyContractNamesUndecorated) {
    const std::set<std::string> exported = Names(ExportTable());
    ASSERT_FALSE(exported.empty());
    EXPECT_TRUE(Minus(exported, kt::ContractNameSet()).empty())
        << "exported but not in the contract:" << Listed(Minus(exported, kt::ContractNameSet()));
    for (const std::string& name : exported) {
        EXPECT_EQ(name.find_first_of("@?"), std::string::npos) << name << " is decorated";
        EXPECT_NE(name.front(), '_') << name << " is decorated";
    }
}

// The table holds the 57 names, no more and no fewer.
TEST(ExportTable, EqualsTheContract) {
    const std::set<std::string> exported = Names(ExportTable());
    EXPECT_TRUE(Minus(kt::ContractNameSet(), exported).empty())
        << "not exported:" << Listed(Minus(kt::ContractNameSet(), exported));
    EXPECT_TRUE(Minus(exported, kt::ContractNameSet()).empty())
        << "not in the contract:" << Listed(Minus(exported, kt::ContractNameSet()));
    EXPECT_EQ(exported.size(), 57u);
}

TEST(ExportTable, SecondNamesShareOneAddressAndNothingElseDoes) {
    const std::map<std::string, std::uint32_t> table = ExportTable();
    std::set<std::string> seconds;
    for (const auto& [second, first] : kt::SecondNames()) {
        SCOPED_TRACE(second);
        seconds.insert(second);
        ASSERT_TRUE(table.count(first));
        ASSERT_TRUE(table.count(second));
        EXPECT_EQ(table.at(second), table.at(first));
    }
    // 57 names on 55 functions: every other name has an address of its own.
    std::map<std::uint32_t, std::string> owners;
    for (const auto& [name, address] : table) {
        if (seconds.count(name)) continue;
        const auto [it, fresh] = owners.emplace(address, name);
        EXPECT_TRUE(fresh) << name << " shares its address with " << it->second;
    }
}

TEST(ExportTable, DefAndHeaderNameExactlyTheExports) {
    const std::set<std::string> exported = Names(ExportTable());
    const std::set<std::string> def = DefNames();
    const std::set<std::string> header = HeaderNames();
    EXPECT_EQ(def, exported) << "in the .def only:" << Listed(Minus(def, exported))
                             << "; exported only:" << Listed(Minus(exported, def));
    EXPECT_EQ(header, exported) << "declared only:" << Listed(Minus(header, exported))
                                << "; exported only:" << Listed(Minus(exported, header));
}

}  // namespace
