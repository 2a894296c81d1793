// Reading any file the Import command offers into new shapes: drawings
// through the import library, work files through ImportWorkFile, and every
// other extension as an image file. Import, the open dialog's preview and
// the job-list loader use it.
#pragma once

#include "convert/import_vectors.h"

#include <filesystem>
#include <string>

class CShapeList;

enum class ImportKind {
    Drawing,  // dst, plt, ai, dxf
    WorkFile, // las
    Image,    // any other extension
};

// The text after the last '.' of the file name, in ASCII lower case; empty
// when there is none.
std::string LowerExtension(const std::filesystem::path& path);
ImportKind ImportKindOf(const std::string& extension);

struct ImportFileResult {
    ImportKind kind = ImportKind::Image;
    std::string extension;
    bool read = false; // the file could be read (it may still hold nothing)
    ImportStatus status = ImportStatus::Ok;
};

// Appends the file's shapes to `list`, in the drawing's own coordinates
// (plotter units for PLT; Import scales them).
ImportFileResult ReadImportFile(const std::filesystem::path& path, CShapeList& list);
