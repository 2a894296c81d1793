// The object section of a project file: a type byte and the object's own
// record, for each of the counted objects, followed by the layer section
// (int32 count L, L layer records, the placement block, the int32 trailer).
#pragma once

#include "platform/byte_io.h"
#include "shape/record_status.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <cstdint>

// A new object of the class of a project-file type byte: 3 a composite,
// else as CreateShapeByType (2 an image, any other value a plain shape).
CShape* CreateObjectOfType(std::uint8_t type);

enum class ObjectsStatus {
    Ok,
    BadCount,      // negative, or more objects than bytes remain
    BadType,       // a type byte other than 1, 2 or 3
    BadRecord,     // an object's record failed (see `record`)
    SectionMisfit, // the layer section does not begin where the objects end
};

struct ObjectsResult {
    ObjectsStatus status = ObjectsStatus::Ok;
    std::size_t offset = 0; // where the fault was found
    std::int32_t index = 0; // the object at fault
    RecordResult record;

    bool ok() const { return status == ObjectsStatus::Ok; }
};

// Reads `count` objects from the reader's position and appends them to
// `out` in file order; the reader is then at the layer count. A composite
// whose record carried children leaves bytes the layer section cannot
// account for, so the read fails instead of taking them for other objects.
// On failure nothing is appended and the reader's position is unspecified.
ObjectsResult ReadProjectObjects(qm::ByteReader& in, std::int32_t count, CShapeList& out);
