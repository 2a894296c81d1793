/*
 * Moves a program between memory and its work file, leaving the byte layout to SerializeProgram
 * and ParseProgram and the file access to the qm helpers.
 */
#include "program/work_file.h"

#include "profile/file_bytes.h"

#include <string_view>
#include <vector>

WorkFileStatus WriteWorkFile(const std::string& path, const BinProgram& program)
{
    const std::vector<std::uint8_t> bytes = SerializeProgram(program);
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return qm::WriteFileAtomically(path, data) ? WorkFileStatus::Ok : WorkFileStatus::WriteFailed;
}

WorkFileStatus ReadWorkFile(const std::string& path, BinProgram* program)
{
    std::string bytes;
    // Any status but Ok returns before the parse, so the caller's program is replaced only after a
    // complete read.
    switch (qm::ReadFileBytes(path, bytes)) {
    case qm::ReadStatus::Ok:
        break;
    case qm::ReadStatus::Missing:
        return WorkFileStatus::CannotOpen;
    case qm::ReadStatus::Failed:
        return WorkFileStatus::ReadFailed;
    }
    *program = ParseProgram({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    return WorkFileStatus::Ok;
}
