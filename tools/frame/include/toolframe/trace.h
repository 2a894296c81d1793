// Trace output of the service tools: the "tools.trace" logging category
// (stderr, or the journal), and the base name of a source file for trace
// locations, so no build path shows.
#pragma once

#include <QLoggingCategory>

#include <string_view>

Q_DECLARE_LOGGING_CATEGORY(lcToolTrace)

namespace qm::tools {

constexpr const char* SourceBaseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\')
            base = p + 1;
    }
    return base;
}

} // namespace qm::tools

#define QM_TRACE_FILE (::qm::tools::SourceBaseName(__FILE__))
