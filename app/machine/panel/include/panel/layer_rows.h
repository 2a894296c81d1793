// The rows of the layer lists (the control panel's and the work-parameter
// dialog's): row r is the r-th layer in use in output order. The row map is
// taken at Refresh(), which alone renumbers the order and holds each pass
// count to its limits; the cell texts then only read the table.
#pragma once

#include "cell_list/list_cell_info.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace panel {

// Columns of the control panel's list.
enum LayerColumn : int { COL_LAYER = 0, COL_MODE, COL_SPEED, COL_POWER, COL_OUT, COL_TIMES, COL_COUNT };

// Texts of the Dialog section the list shows.
struct LayerTexts {
    std::string yesOut = "YesOut";
    std::string noOut = "NoOut";
    std::string cut = "WorkModeCut";
    std::string engrave = "WorkModeEngrave";
    std::string grade = "WorkModeGradeEngrave";
    std::string hole = "WorkModeHole";
};

using LayerFlags = std::array<std::uint8_t, 200>;

class LayerRows {
public:
    // Renumbers the output order, limits the pass counts and maps the rows
    // anew.
    void Refresh();
    int Count() const { return static_cast<int>(slots_.size()); }
    // The slot of a row, or -1.
    int Slot(int row) const;
    // The row of a slot, or -1.
    int Row(int slot) const;

    // Column 0 of either list: the layer's colour and the eye of `flags`.
    void FillLayerCell(qm::CListCellInfo& info, const LayerFlags& flags) const;
    // Any column of the panel's list.
    void FillCell(qm::CListCellInfo& info, const LayerFlags& flags, const LayerTexts& texts) const;

    // The pass count typed into a row: truncated and held to 1..1000. False,
    // with the count kept, for text that is not a number.
    bool EditTimes(int row, std::string_view text);

private:
    std::vector<int> slots_;
};

// The pass count of typed text (truncated, 1..1000), or -1 when the text is
// not a number.
int ParseLayerTimes(std::string_view text);

} // namespace panel
