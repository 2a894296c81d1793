/*
 * Takes up to 2047 queued bytes per call and passes them on, skipping empty reads.
 */
#include "link_comm.h"

#include <array>

namespace zentrac {

void CLinkComm::OnReceive()
{
    std::array<std::uint8_t, 2048> buffer{};
    const std::size_t n = Read(buffer.data(), buffer.size() - 1);
    if (n > 0)
        sink_.on_bytes({buffer.data(), n});
}

} // namespace zentrac
