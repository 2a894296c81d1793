#include "program/work_file.h"

#include "program/replace_file.h"

#include <fstream>
#include <iterator>
#include <vector>

WorkFileStatus WriteWorkFile(const std::string& path, const BinProgram& program)
{
    const std::vector<std::uint8_t> bytes = SerializeProgram(program);
    switch (ReplaceFileContents(path, bytes)) {
    case ReplaceFileStatus::Ok:
        return WorkFileStatus::Ok;
    case ReplaceFileStatus::CannotCreate:
        return WorkFileStatus::CannotCreate;
    case ReplaceFileStatus::WriteFailed:
        break;
    }
    return WorkFileStatus::WriteFailed;
}

WorkFileStatus ReadWorkFile(const std::string& path, BinProgram* program)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return WorkFileStatus::CannotOpen;
    std::vector<std::uint8_t> bytes;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (in.bad())
        return WorkFileStatus::ReadFailed;
    *program = ParseProgram(bytes);
    return WorkFileStatus::Ok;
}
