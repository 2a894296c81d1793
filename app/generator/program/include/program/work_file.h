// The work file (.las): the records of one program back to back, 36 bytes
// each, with no header, trailer or count.
#pragma once

#include "program/bin_program_record.h"

#include <string>

enum class WorkFileStatus {
    Ok,
    WriteFailed, // the file could not be created or written whole; none is left
    CannotOpen,  // reading: there is no such file
    ReadFailed,  // reading: the file could not be read whole
};

// Writes the program as a whole new file; on failure no partial file is left
// and an older file of that name is kept.
WorkFileStatus WriteWorkFile(const std::string& path, const BinProgram& program);
// Reads file length / 36 whole records; trailing bytes are ignored.
WorkFileStatus ReadWorkFile(const std::string& path, BinProgram* program);
