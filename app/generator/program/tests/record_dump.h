// Test helpers: a readable one-line dump of records, and hex tables of
// stored records (one record a line, '#' starts a comment).
#pragma once

#include "program/bin_program_record.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace program_test {

// "code/sub v1 v2 ..." with the values as signed integers, trailing zeros
// left out.
inline std::string DumpRecord(const BinProgramRecord& r)
{
    std::ostringstream out;
    out << r.Code << '/' << r.Sub;
    std::size_t used = r.V.size();
    while (used > 0 && r.V[used - 1] == 0)
        --used;
    for (std::size_t i = 0; i < used; ++i)
        out << ' ' << WordInt(r.V[i]);
    return out.str();
}

inline std::vector<std::string> DumpProgram(const BinProgram& program)
{
    std::vector<std::string> lines;
    for (const BinProgramRecord& r : program.Records())
        lines.push_back(DumpRecord(r));
    return lines;
}

// Codes only, for checks of record order.
inline std::vector<int> Codes(const BinProgram& program)
{
    std::vector<int> codes;
    for (const BinProgramRecord& r : program.Records())
        codes.push_back(r.Code);
    return codes;
}

inline std::vector<std::uint8_t> ReadHexTable(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::uint8_t> bytes;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        while (words >> word)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}

inline std::string GoldenPath(const std::string& name)
{
    return std::string(QM_SOURCE_DIR) + "/app/generator/program/tests/data/" + name;
}

} // namespace program_test
