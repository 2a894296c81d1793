// The toolbar pictures, drawn by the program: 16 x 15 pixels with alpha;
// layer buttons are swatches of their colour.
#pragma once

#include <QIcon>
#include <QSize>

inline constexpr QSize kToolbarIconSize{16, 15};

QIcon CommandIcon(int id);
