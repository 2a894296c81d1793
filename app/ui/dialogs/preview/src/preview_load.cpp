/*
 * Turns a path into shapes with their bounds, or into a result without shapes. LoadPreview first
 * checks the entry and its size, then picks a reader by extension and lets it fill a list owned by
 * a local PreviewShapes. That local moves into the result only after the last check, so each
 * earlier return or exception frees what was read so far.
 */
#include "preview/preview_load.h"

#include "convert/import_file.h"
#include "document/project_file.h"
#include "shape/shape_list.h"

#include <system_error>

namespace qm {

PreviewShapes::PreviewShapes() : list_(new CShapeList) {}

PreviewShapes::~PreviewShapes()
{
    if (list_ != nullptr) {
        list_->DeleteAll();
        delete list_;
    }
}

// Leaves list_ null, which makes the destructor skip the deletion; List() must not be called
// afterwards, as it dereferences list_.
CShapeList* PreviewShapes::Release()
{
    CShapeList* list = list_;
    list_ = nullptr;
    return list;
}

bool IsPreviewableEntry(const std::filesystem::path& path)
{
    const std::filesystem::path name = path.filename();
    if (path.empty() || name == "." || name == "..")
        return false;
    // With an error code the query reports a failure through ec instead of throwing, as this runs
    // outside LoadPreview's try block.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

PreviewReaders DefaultPreviewReaders()
{
    PreviewReaders readers;
    readers.project = [](const std::filesystem::path& path, CShapeList& list) {
        ProjectSettings discarded; // a preview applies none of the file's settings
        return LoadProjectFile(path.string(), list, discarded).ok();
    };
    readers.other = [](const std::filesystem::path& path, CShapeList& list) {
        return ReadImportFile(path, list).read;
    };
    return readers;
}

PreviewResult LoadPreview(const std::filesystem::path& path, const PreviewReaders& readers)
{
    PreviewResult result;
    result.path = path;
    if (!IsPreviewableEntry(path))
        return result;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kPreviewMaxFileBytes)
        return result;
    try {
        auto shapes = std::make_unique<PreviewShapes>();
        const auto& read = LowerExtension(path) == "xj" ? readers.project : readers.other;
        if (!read || !read(path, shapes->List()))
            return result;
        // The count is known only once the reader has finished, so this limits what is shown, not
        // what is read.
        if (shapes->List().IsEmpty() || shapes->List().GetCount() > kPreviewMaxShapes)
            return result;
        // Taken before the move below, which leaves shapes null.
        result.bounds = shapes->List().GetBoundsF();
        result.shapes = std::move(shapes);
    } catch (...) {
        // A damaged file shows nothing; bad_alloc included.
        result.shapes.reset();
    }
    return result;
}

} // namespace qm
