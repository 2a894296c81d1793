// The plain containment order, the reference for the fast one.
#pragma once

#include "containment_order.h"

namespace tressle::test {

std::vector<PathObject*> ReferenceInnerToOuter(const std::vector<PathObject*>& objects,
                                               const ContainmentSettings& settings);

} // namespace tressle::test
