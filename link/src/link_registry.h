// The process-wide registry of live links.
//
// A handle is valid only while its link is registered. Handles are numbers
// that are never reused, so a stale handle can never reach a newer link, and
// looking one up never touches freed memory. Every export holds a reference
// to its link for the length of its call.
#pragma once

#include <cstddef>
#include <memory>

#include "controller_link.h"

namespace zentrac {

using LinkRef = std::shared_ptr<ControllerLink>;

// Registers an open link and gives it its handle.
ControllerHandle RegisterLink(const LinkRef& link);
// The live link behind a handle, or null.
LinkRef FindLink(ControllerHandle handle);
// Unregisters a handle; the link, or null when it was not registered.
LinkRef UnregisterLink(ControllerHandle handle);
std::size_t LiveLinkCount();

// Unregisters the link and closes it; the caller keeps its own reference.
void CloseLink(ControllerLink& link);

} // namespace zentrac
