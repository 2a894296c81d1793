// Reading a file for the open dialog's preview: by its extension, project
// files into settings that are thrown away, every other file as Import reads
// it. Never raises a message and never throws; a damaged file gives nothing.
#pragma once

#include "path2d/geometry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class CShapeList;

namespace qm {

// Files larger than this, or yielding more shapes, show the frame only.
constexpr std::uintmax_t kPreviewMaxFileBytes = 64u * 1024u * 1024u;
constexpr std::size_t kPreviewMaxShapes = 200000;

// A preview's shapes, deleted with it unless released.
class PreviewShapes {
public:
    PreviewShapes();
    ~PreviewShapes();
    PreviewShapes(const PreviewShapes&) = delete;
    PreviewShapes& operator=(const PreviewShapes&) = delete;

    CShapeList& List() { return *list_; }
    const CShapeList& List() const { return *list_; }
    // Hands the list and its shapes over; the caller deletes both.
    CShapeList* Release();

private:
    CShapeList* list_;
};

struct PreviewResult {
    std::filesystem::path path;
    std::unique_ptr<PreviewShapes> shapes; // null when nothing is shown
    RectF bounds;
};

// The path names an existing entry that is not a folder (nor "." or "..").
bool IsPreviewableEntry(const std::filesystem::path& path);

// The loaders by kind, replaceable in tests. Each appends to the list and
// says whether anything was read.
struct PreviewReaders {
    std::function<bool(const std::filesystem::path&, CShapeList&)> project;
    std::function<bool(const std::filesystem::path&, CShapeList&)> other;
};
PreviewReaders DefaultPreviewReaders();

// Reads the file; the result holds shapes only when at least one was read.
PreviewResult LoadPreview(const std::filesystem::path& path, const PreviewReaders& readers);

} // namespace qm
