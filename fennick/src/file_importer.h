// The dispatcher behind impLoadFile: picks a reader by the file's extension,
// numbers the groups and builds the colour table of the result.
#pragma once

#include "fennick/fennick.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fennick {

enum class ImportFormat { Unknown, Dxf, Dst, Ai, Plt };

// The text after the last '.' of the path (the whole path when it has none), in lower case.
std::string PathExtension(std::string_view path);
ImportFormat FormatOfExtension(std::string_view extension);

// Colour of an HPGL pen; pens without a colour of their own are black.
std::uint32_t PltPenColour(int pen);

class CFileImporter {
public:
    // Reads the file and fills a result, or gives the empty result. May throw
    // std::bad_alloc; nothing is held then.
    static ImportResult LoadByExtension(const char* path);

    // The same for bytes already in memory.
    static ImportResult LoadBytes(ImportFormat format, std::span<const std::uint8_t> data);

    // A DXF drawing; the groups get the colours of their colour numbers and
    // are numbered 1..n. The offset that moved the drawing to the origin is
    // stored through origin when given.
    struct Offset {
        double x = 0.0;
        double y = 0.0;
    };
    static ImportResult LoadDxf(std::span<const std::uint8_t> data, Offset* origin = nullptr);

private:
    static ImportResult LoadPlt(std::span<const std::uint8_t> data);
    static ImportResult LoadDst(std::span<const std::uint8_t> data);
    static ImportResult LoadAi(std::span<const std::uint8_t> data);
};

// Frees everything the result holds and leaves it empty; a second call frees nothing.
void ReleaseImportResult(ImportResult& result);

} // namespace fennick
