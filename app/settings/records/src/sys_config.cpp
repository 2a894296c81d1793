#include "settings/sys_config.h"

#include <cstring>

namespace {

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

void SetMachineName(SysConfig& config, std::string_view name)
{
    name = name.substr(0, name.find('\0'));
    std::size_t length = name.size();
    if (length > kMachineNameSize - 1) {
        length = kMachineNameSize - 1;
        // Step back to the lead byte of a character the cut would split; a
        // lead byte is at most three bytes before any continuation byte.
        for (int step = 0; step < 3 && length > 0 && IsUtf8Continuation(name[length]); ++step)
            --length;
    }
    std::memset(config.MachineName, 0, kMachineNameSize);
    std::memcpy(config.MachineName, name.data(), length);
}
