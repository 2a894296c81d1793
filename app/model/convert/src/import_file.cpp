/*
 * Reads one file into a shape list, with the reader chosen by the lower-cased extension alone.
 * Drawings go through the import library, work files through ImportWorkFile and the rest through
 * the image loader. ReadImportFile returns the extension, the kind, whether anything was read and,
 * for drawings, the status of the vector import.
 */
#include "convert/import_file.h"

#include "convert/import_work_file.h"
#include "fennick/fennick.h"
#include "imageshape/image_file.h"
#include "imageshape/import_image.h"

#include <cctype>

namespace {

// The resolution the import library is always given.
constexpr double kImportUnitsPerInch = 1016.0;

bool ReadDrawing(const std::filesystem::path& path, CShapeList& list, ImportStatus& status)
{
    const ImportResult* result = impLoadFile(path.c_str(), kImportUnitsPerInch);
    // Taken before impReleaseFile, after which the result is no longer used. It does not depend on
    // status: layers with a bad colour table give true together with BadColourTable, and the
    // images are then left out.
    const bool any = result->layers != nullptr || result->images != nullptr;
    status = AddImportedVectorShapes(*result, list);
    if (status == ImportStatus::Ok)
        AddImportedImageShapes(result->images, list);
    impReleaseFile();
    return any;
}

bool ReadImage(const std::filesystem::path& path, CShapeList& list)
{
    SharedImage image;
    if (LoadImageFile(path, &image) == 0 || !image.HasPixels())
        return false;
    AddImportedImageShape(image, list);
    return true;
}

} // namespace

std::string LowerExtension(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    // The last dot counts, so "a.b.DXF" gives "dxf"; a name without a dot gives an empty
    // extension, which is read as an image.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

ImportKind ImportKindOf(const std::string& extension)
{
    if (extension == "dst" || extension == "plt" || extension == "ai" || extension == "dxf")
        return ImportKind::Drawing;
    if (extension == "las")
        return ImportKind::WorkFile;
    return ImportKind::Image;
}

ImportFileResult ReadImportFile(const std::filesystem::path& path, CShapeList& list)
{
    ImportFileResult result;
    result.extension = LowerExtension(path);
    result.kind = ImportKindOf(result.extension);
    switch (result.kind) {
    case ImportKind::Drawing:
        result.read = ReadDrawing(path, list, result.status);
        break;
    case ImportKind::WorkFile:
        result.read = ImportWorkFile(path.string(), list);
        break;
    case ImportKind::Image:
        result.read = ReadImage(path, list);
        break;
    }
    return result;
}
