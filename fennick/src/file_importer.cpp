/*
 * Turns a drawing file into an ImportResult: a ring of path groups and the colour table their
 * numbers refer to, counted from 1. The extension picks the format, the file is read whole, and
 * the format's loader runs its reader, walks the ring to renumber each group's layer, and hands
 * ring and colours to MakeResult. A null path, unknown extension or unreadable file gives the
 * empty result. The result holds raw pointers, so it must go through ReleaseImportResult before it
 * is overwritten.
 */
#include "file_importer.h"

#include "ai_reader.h"
#include "dst_reader.h"
#include "dxf_colours.h"
#include "dxf_reader.h"
#include "file_bytes.h"
#include "plt_reader.h"

#include <memory>
#include <vector>

namespace fennick {

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Hands the ring and a copy of the colours to a result.
ImportResult MakeResult(LayerRing groups, const std::vector<std::uint32_t>& colours)
{
    ImportResult result{};
    if (!groups)
        return result;
    // The only allocation comes before either release, so when it throws, groups still owns the
    // ring and nothing is half handed over.
    std::unique_ptr<std::uint32_t[]> table;
    if (!colours.empty()) {
        table.reset(new std::uint32_t[colours.size()]);
        std::copy(colours.begin(), colours.end(), table.get());
    }
    result.colourCount = static_cast<std::int32_t>(colours.size());
    result.colours = table.release();
    result.layers = groups.release();
    return result;
}

// The last group links back to the first, so the walk ends on meeting the start again; testing
// after the visit lets a ring of one be visited.
template <typename Visit> void ForEachGroup(PathLayer* ring, Visit visit)
{
    if (ring == nullptr)
        return;
    PathLayer* group = ring;
    do {
        visit(*group);
        group = group->next;
    } while (group != ring);
}

} // namespace

std::string PathExtension(std::string_view path)
{
    // The last dot of the whole path counts: a.b/plan gives b/plan, which matches no format, while
    // a bare dxf is its own extension.
    const std::size_t dot = path.rfind('.');
    std::string extension(dot == std::string_view::npos ? path : path.substr(dot + 1));
    for (char& c : extension)
        c = Lower(c);
    return extension;
}

ImportFormat FormatOfExtension(std::string_view extension)
{
    if (extension == "dxf")
        return ImportFormat::Dxf;
    if (extension == "dst")
        return ImportFormat::Dst;
    if (extension == "ai")
        return ImportFormat::Ai;
    if (extension == "plt")
        return ImportFormat::Plt;
    return ImportFormat::Unknown;
}

std::uint32_t PltPenColour(int pen)
{
    switch (pen) {
    case 2: return 0xFF0000;
    case 3: return 0x0000FF;
    case 4: return 0x00FF00;
    case 5: return 0xFF00FF;
    case 6: return 0x00FFFF;
    case 7: return 0xFFFF00;
    case 8: return 0x7F7F7F;
    default: return 0;
    }
}

ImportResult CFileImporter::LoadByExtension(const char* path)
{
    if (path == nullptr)
        return {};
    const ImportFormat format = FormatOfExtension(PathExtension(path));
    if (format == ImportFormat::Unknown)
        return {};
    std::vector<std::uint8_t> data;
    if (!ReadWholeFile(path, data))
        return {};
    return LoadBytes(format, data);
}

ImportResult CFileImporter::LoadBytes(ImportFormat format, std::span<const std::uint8_t> data)
{
    switch (format) {
    case ImportFormat::Plt: return LoadPlt(data);
    case ImportFormat::Dst: return LoadDst(data);
    case ImportFormat::Ai: return LoadAi(data);
    case ImportFormat::Dxf: return LoadDxf(data);
    case ImportFormat::Unknown: break;
    }
    return {};
}

ImportResult CFileImporter::LoadDxf(std::span<const std::uint8_t> data, Offset* origin)
{
    DxfDrawing drawing = CDxfReader().Read(data);
    // Group g gets the colour of its colour number as entry g - 1.
    std::vector<std::uint32_t> colours;
    ForEachGroup(drawing.groups.get(), [&](PathLayer& group) {
        // layer still holds the colour number here and is overwritten next, so the lookup must
        // come first. Equal colours are not merged.
        colours.push_back(AciToRgb(group.layer));
        group.layer = static_cast<std::int16_t>(colours.size());
    });
    if (origin != nullptr)
        *origin = {drawing.offsetX, drawing.offsetY};
    return MakeResult(std::move(drawing.groups), colours);
}

ImportResult CFileImporter::LoadPlt(std::span<const std::uint8_t> data)
{
    LayerRing groups = CPltReader().Read(data);
    // One colour-table entry per distinct pen colour; pens of one colour share its number.
    std::vector<std::uint32_t> colours;
    ForEachGroup(groups.get(), [&](PathLayer& group) {
        const std::uint32_t colour = PltPenColour(group.layer);
        // The search stops at the table's size when the colour is new. Groups of pens 2, 1, 9, 2
        // give the table 0xFF0000, 0 and the numbers 1, 2, 2, 1, since pens 1 and 9 both fall to
        // black.
        std::size_t position = 0;
        while (position < colours.size() && colours[position] != colour)
            ++position;
        if (position == colours.size())
            colours.push_back(colour);
        group.layer = static_cast<std::int16_t>(position + 1);
    });
    return MakeResult(std::move(groups), colours);
}

ImportResult CFileImporter::LoadDst(std::span<const std::uint8_t> data)
{
    CDstReader reader;
    if (!reader.ReadStitches(data))
        return {};
    LayerRing groups = reader.BuildPaths();
    std::int16_t number = 0;
    ForEachGroup(groups.get(), [&](PathLayer& group) { group.layer = ++number; });
    // number is now the group count, so each group has its own entry, all black.
    return MakeResult(std::move(groups), std::vector<std::uint32_t>(static_cast<std::size_t>(number), 0));
}

ImportResult CFileImporter::LoadAi(std::span<const std::uint8_t> data)
{
    AiDrawing drawing = CAiReader().Read(data);
    ForEachGroup(drawing.groups.get(), [](PathLayer& group) {
        // Raised by one because group numbers in a result count from 1.
        group.layer = static_cast<std::int16_t>(group.layer + 1);
        TransformPathObjects(group.objects, kAiPointToMm, kAiPointToMm, 0.0, 0.0);
    });
    return MakeResult(std::move(drawing.groups), drawing.colours);
}

void ReleaseImportResult(ImportResult& result)
{
    // No reader makes image records, and none can reach the library from outside.
    result.images = nullptr;
    // impLoadFile and impReleaseFile release the same static result again and again, so each freed
    // pointer must be nulled or the next call would free it twice.
    FreePathLayers(result.layers);
    result.layers = nullptr;
    // The buffer has no producer; its words are only cleared.
    result.buffer = nullptr;
    result.bufferCount = 0;
    delete[] result.colours;
    result.colours = nullptr;
    result.colourCount = 0;
}

} // namespace fennick
