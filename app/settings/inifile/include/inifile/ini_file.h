// The INI-file class of the main program and Setup: one profile file named by
// its path. Reads come from the file as it was when first read; writes
// change that copy, and Flush (or the destructor) replaces the file once,
// atomically.
#pragma once

#include "profile/profile_file.h"

#include <string>
#include <vector>

class CIniFile {
public:
    CIniFile() = default;
    // Writes changes not yet flushed; a failure here goes unreported, so
    // callers that need the result call Flush first.
    virtual ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // A null or empty path leaves the object without a file: reads give the
    // defaults and writes fail. Changes pending for the old path are written.
    void SetPathName(const char* path);
    const std::string& GetPathName() const { return file_.Path(); }

    // The key's value, or the default (empty when null) when the key, its
    // section or the file is missing, or when section or key is null.
    std::string GetString(const char* section, const char* key, const char* defaultValue);
    // Nonzero on success; 0, writing nothing, when section or key is null or
    // there is no usable file. A null value writes an empty value.
    int WriteString(const char* section, const char* key, const char* value);
    // Replaces names with the key names of the section in file order: the
    // text before the first '=' of each line, trimmed of blanks, tabs, CR and
    // LF. Lines without '=' and keys that trim to nothing are left out.
    void GetKeyNames(const char* section, std::vector<std::string>* names);
    void GetKeyLines(const char* section, std::vector<std::string>* names) { GetKeyNames(section, names); }

    // Writes the pending changes; true when there were none or all were written.
    bool Flush() { return file_.Flush(); }

private:
    qm::ProfileFile file_;
};
