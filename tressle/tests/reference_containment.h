// The plain containment order, the reference for the fast one.
//
// Shared with the fast code: the settings record and the ring primitives of
// the rings library (through the plain sweep). Its polygon tests, start
// choices, tree and sweep are its own.
#pragma once

#include "containment_order.h"

namespace tressle::test {

std::vector<PathObject*> ReferenceInnerToOuter(const std::vector<PathObject*>& objects,
                                               const ContainmentSettings& settings);

} // namespace tressle::test
