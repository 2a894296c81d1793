// The project-file record of a composite.
#include "groups/composite_shape.h"

void CCompositeShape::SaveLoad(qm::ByteWriter& out) const
{
    CShape::SaveLoad(out);
    ForEachChild([&](const CShape& child) { child.SaveLoad(out); });
}

// The children follow with no count, so they cannot be told from the
// objects after the composite; the object section's reader checks that the
// layer records begin where the objects end (project_objects.h).
RecordResult CCompositeShape::SaveLoad(qm::ByteReader& in) { return CShape::SaveLoad(in); }
