// The edge between the C exports and the C++ core: handle lookup, a held
// reference for the call, and no exception ever crossing into C.
#pragma once

#include <exception>
#include <new>

#include "link_registry.h"

namespace zentrac {

// Runs body(link) for a live handle; 9 for an invalid one, 6 on exhaustion.
template <typename Body>
int WithLink(ControllerHandle handle, Body&& body) noexcept
{
    try {
        LinkRef link = FindLink(handle);
        if (!link)
            return LINK_ERR_BAD_HANDLE;
        return body(*link);
    } catch (...) {
        return LINK_ERR_RESOURCES;
    }
}

// The same for exports that return a value: neutral for an invalid handle.
template <typename Value, typename Body>
Value ValueWithLink(ControllerHandle handle, Value neutral, Body&& body) noexcept
{
    try {
        LinkRef link = FindLink(handle);
        if (!link)
            return neutral;
        return body(*link);
    } catch (...) {
        return neutral;
    }
}

// A value export over a query that fills value and returns a code: the
// value on success, failure for an invalid handle or a failed query.
template <typename Value, typename Query>
Value QueryWithLink(ControllerHandle handle, Value failure, Query&& query) noexcept
{
    return ValueWithLink(handle, failure, [&](ControllerLink& link) {
        Value value{};
        return query(link, value) == LINK_OK ? value : failure;
    });
}

// Runs a body that needs no handle; 6 on exhaustion.
template <typename Body>
int Guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return LINK_ERR_RESOURCES;
    }
}

} // namespace zentrac
