// The outcome of reading an object's project-file record.
#pragma once

#include <cstddef>

enum class RecordStatus {
    Ok,
    Truncated,       // the record ends before its last field
    BadPointCount,   // negative, or more points than bytes remain
    BadPointTypes,   // the type bytes do not form valid figures
    BadCoordinate,   // a point is not finite
    BadLeadValue,    // a lead length or angle is not finite
    BadImageRecord,  // an image's depth, sizes or palette do not hold together
};

struct RecordResult {
    RecordStatus status = RecordStatus::Ok;
    std::size_t offset = 0; // where the fault was found, from the reader's start

    bool ok() const { return status == RecordStatus::Ok; }
};
