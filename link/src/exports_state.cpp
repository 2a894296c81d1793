// State export.
#include "command_message.h"
#include "export_guard.h"
#include "message_builders.h"
#include "zentrac/zentrac.h"

using zentrac::Guarded;
using zentrac::LinkRef;
using zentrac::ValueWithLink;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;

extern "C" {

// QueryByte takes its result by reference, so a null state has to be refused before it is
// dereferenced. In that case no query is made and LINK_ERR_BAD_ARGUMENT comes back.
ZENTRAC_API int QMXGetState(ControllerHandle handle, unsigned char* state)
{
    return WithLink(handle, [&](Link& link) {
        if (state == nullptr)
            return static_cast<int>(LINK_ERR_BAD_ARGUMENT);
        return zentrac::QueryByte(link, zentrac::kCmdGetState, *state);
    });
}

} // extern "C"
