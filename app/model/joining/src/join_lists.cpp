// The list forms of JoinCurves.
#include "joining/join_curves.h"

#include "shape/shape.h"
#include "shape/shape_list.h"

#include <vector>

void JoinCurves(float tolerance, CShapeList& input, CShapeList& output, CShapeList& absorbed)
{
    const std::vector<CShape*> shapes(input.begin(), input.end());
    const JoinedShapes joined = JoinCurves(tolerance, shapes);
    for (CShape* s : joined.shapes)
        output.AddTail(s);
    for (CShape* s : joined.absorbed)
        absorbed.AddTail(s);
}

void JoinCurves(float tolerance, CShapeList& input, CShapeList& output)
{
    CShapeList absorbed;
    JoinCurves(tolerance, input, output, absorbed);
    // Frees the absorbed shapes while input still points to them, so the caller must empty input
    // with RemoveAll, not DeleteAll, and leave those entries alone; the shapes in output stay
    // alive.
    absorbed.DeleteAll();
}
