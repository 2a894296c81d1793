// Any bytes as a project file: the read either refuses them or gives
// objects and settings that write and read back to the same bytes.
#include "document/project_file.h"
#include "shape/shape_list.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct OwnedList {
    CShapeList list;
    ~OwnedList() { list.DeleteAll(); }
};

std::vector<std::uint8_t> Reencode(std::span<const std::uint8_t> bytes, bool mustRead)
{
    OwnedList read;
    auto settings = std::make_unique<ProjectSettings>();
    if (!DecodeProjectFile(bytes, read.list, *settings).ok()) {
        if (mustRead)
            std::abort();
        return {};
    }
    return EncodeProjectFile(read.list, settings->layers, settings->params);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> written = Reencode({data, size}, false);
    if (written.empty())
        return 0;
    if (Reencode(written, true) != written)
        std::abort();
    return 0;
}
