// The binding-table names the machine pages and dialogs write their tables with.
#pragma once

#include "option_dialogs/field_binding.h"

namespace machine {

using qm::ui::AtLeast;
using qm::ui::Between;
using qm::ui::FieldBinding;
using qm::ui::FieldKind;
using qm::ui::kNoLimits;
inline constexpr FieldKind kReal = FieldKind::Real;
inline constexpr FieldKind kInt = FieldKind::Integer;
inline constexpr FieldKind kCheck = FieldKind::Check;
inline constexpr FieldKind kChoice = FieldKind::Choice;

} // namespace machine
