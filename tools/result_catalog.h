// Every named result code of the library with the export that returns it and
// its meaning, gathered from the subsystems' *_codes.inc lists. Used by the
// host program to explain a code and by the documentation of the contract.
#pragma once

#include <cstddef>
#include <string>

#include "frame/result_code.h"

namespace kestrune {

struct ResultInfo {
    ResultCode code;
    const char* constant;    // the name of the constant in the code
    const char* exportName;  // the export that returns it
    const char* meaning;
};

// The whole catalog, in the order of the lists.
const ResultInfo* ResultCatalog(std::size_t* count) noexcept;

// First entry for the code, or null when the code is not a named one.
const ResultInfo* FindResult(ResultCode code) noexcept;

// "0x0E7DA002 (refused: ...)" style text for people.
std::string DescribeResult(ResultCode code);

// The table of every named code as Markdown (code, kind, export, meaning),
// ordered by export then code: the contract's result-code table.
std::string ResultCodeTableMarkdown();

}  // namespace kestrune
