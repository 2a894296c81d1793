// HPGL export of the document's drawing.
#pragma once

#include <string>

class CShapeList;

// Writes the shapes of g_ShapeList as an HPGL file: one pen per layer in use
// in slot order, the shapes of each layer's colour in document order; y is
// mirrored against the height of `list`'s bounds. Returns 1 when the whole
// file was written, else 0 (the file cannot be created or written, or a
// coordinate does not fit); a failed export leaves no partial file.
int ExportPlt(const CShapeList& list, const std::string& path, float pltUnit);
