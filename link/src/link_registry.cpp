/*
 * Maps numeric handles to shared links under one mutex. FindLink returns a shared reference, which
 * keeps the link alive after the lock is released. CloseLink removes the entry before closing, so
 * no later lookup can reach a link that is being closed.
 */
#include "link_registry.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace zentrac {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, LinkRef> links;
    // Handles run 0x10000, 0x10010, 0x10020 and so on, starting well away from the null handle.
    std::uintptr_t next_id = 0x10000;
};

Registry& registry()
{
    static Registry r;
    return r;
}

std::uintptr_t key_of(ControllerHandle handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace

ControllerHandle RegisterLink(const LinkRef& link)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const std::uintptr_t id = r.next_id;
    r.next_id += 0x10;
    r.links.emplace(id, link);
    auto handle = reinterpret_cast<ControllerHandle>(id);
    link->set_handle(handle);
    return handle;
}

LinkRef FindLink(ControllerHandle handle)
{
    if (handle == nullptr)
        return nullptr;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.links.find(key_of(handle));
    // A link that is no longer alive counts as not found here, though it stays in the map, and in
    // LiveLinkCount, until it is unregistered.
    if (it == r.links.end() || !it->second->alive())
        return nullptr;
    return it->second;
}

LinkRef UnregisterLink(ControllerHandle handle)
{
    if (handle == nullptr)
        return nullptr;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.links.find(key_of(handle));
    if (it == r.links.end())
        return nullptr;
    LinkRef link = std::move(it->second);
    r.links.erase(it);
    return link;
}

std::size_t LiveLinkCount()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.links.size();
}

void CloseLink(ControllerLink& link)
{
    // Keeps the object alive through close() even if the registry held the last reference.
    LinkRef held = UnregisterLink(link.handle());
    link.close();
}

} // namespace zentrac
