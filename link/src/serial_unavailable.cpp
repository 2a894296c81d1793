// Builds without a serial transport: every COM port fails to open.
#include "link_transport.h"

namespace zentrac {

std::unique_ptr<LinkTransport> MakeSerialTransport(int /*com_port*/)
{
    return nullptr;
}

} // namespace zentrac
