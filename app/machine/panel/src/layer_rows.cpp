/*
 * Maps list rows to slots of g_LayerTable and turns the records into cell contents. Refresh takes
 * the map as a snapshot in slots_; the fill and edit methods go through Slot() to reach a record,
 * so they see current values but not a changed set or order of layers until the next Refresh.
 * Typed pass counts go through ParseLayerTimes before they reach the table.
 */
#include "panel/layer_rows.h"

#include "dialog_numbers/dialog_numbers.h"
#include "layers/layer_table.h"
#include "profile/number_text.h"
#include "settings/settings_globals.h"

#include <algorithm>
#include <cmath>

namespace panel {
namespace {

constexpr qm::COLORREF kWhite = 0xFFFFFF;
constexpr qm::COLORREF kHotText = 0x960AAA;
constexpr qm::COLORREF kSelectedText = 0x80C8F0;
constexpr qm::COLORREF kSelectedFocused = 0x60001E;
constexpr qm::COLORREF kSelectedUnfocused = 0x781414;

// The value is narrowed to float first, so the text shows what single precision holds. 25.125 is
// an exact tie and comes out as 25.12.
std::string Fixed2(double value) { return qm::FormatFixed(static_cast<double>(static_cast<float>(value)), 2); }

// An unknown mode reads as cut, here and in the speed and power texts, so the three columns agree.
const std::string& ModeText(const LayerParam& layer, const LayerTexts& texts)
{
    switch (layer.WorkMode) {
    case WORK_MODE_ENGRAVE: return texts.engrave;
    case WORK_MODE_GRADE_ENGRAVE: return texts.grade;
    case WORK_MODE_HOLE: return texts.hole;
    default: return texts.cut;
    }
}

std::string SpeedText(const LayerParam& layer)
{
    switch (layer.WorkMode) {
    case WORK_MODE_ENGRAVE: return Fixed2(layer.EngraveParam.EngraveSpeed);
    case WORK_MODE_GRADE_ENGRAVE: return Fixed2(layer.GradeParam.GradeSpeed);
    case WORK_MODE_HOLE: return "--";
    default: return Fixed2(layer.CutParam.CutSpeed);
    }
}

std::string PowerText(const LayerParam& layer)
{
    switch (layer.WorkMode) {
    case WORK_MODE_ENGRAVE: return Fixed2(layer.EngraveParam.EngravePower1);
    case WORK_MODE_GRADE_ENGRAVE: return Fixed2(layer.GradeParam.GradePower1);
    case WORK_MODE_HOLE: return Fixed2(layer.HoleParam.HolePower1);
    default: return Fixed2(layer.CutParam.CutPower1);
    }
}

// The lower bound of 1 is ensured here, whatever ClampLayerTimes returns for 0 or less.
int LimitTimes(int times) { return std::max(1, ClampLayerTimes(times)); }

} // namespace

// Valid results start at 1, which leaves -1 free to mean "not a number". 2.9 gives 2, and 0.5 is
// cut to 0 and then raised to 1.
int ParseLayerTimes(std::string_view text)
{
    const std::optional<double> value = qm::ParseFiniteNumber(text);
    if (!value)
        return -1;
    const double whole = std::trunc(*value);
    if (whole < 1.0)
        return 1;
    // Compared while still a double: 1e10 would not fit an int, and converting it first would be
    // undefined.
    if (whole > kMaxLayerTimes)
        return kMaxLayerTimes;
    return static_cast<int>(whole);
}

void LayerRows::Refresh()
{
    RenumberLayerOrder();
    slots_.clear();
    for (int n = 0;; ++n) {
        const int slot = GetLayerAtOutputPos(n);
        if (slot < 0)
            break;
        LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
        // Written back to the table, so the stored count changes and not just its text.
        layer.Times = LimitTimes(layer.Times);
        slots_.push_back(slot);
    }
}

int LayerRows::Slot(int row) const
{
    if (row < 0 || row >= Count())
        return -1;
    return slots_[static_cast<std::size_t>(row)];
}

int LayerRows::Row(int slot) const
{
    const auto it = std::find(slots_.begin(), slots_.end(), slot);
    return it == slots_.end() ? -1 : static_cast<int>(it - slots_.begin());
}

void LayerRows::FillLayerCell(qm::CListCellInfo& info, const LayerFlags& flags) const
{
    const int slot = Slot(info.item);
    // A row outside the map leaves info as the caller passed it.
    if (slot < 0)
        return;
    const LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
    info.text.clear();
    // Keeps the three colour bytes and drops the top one.
    info.backgroundColour = layer.Color & 0xFFFFFF;
    info.textColour = kWhite;
    info.hotTextColour = kHotText;
    info.selectedTextColour = kSelectedText;
    info.selectedBackgroundFocused = kSelectedFocused;
    info.selectedBackgroundUnfocused = kSelectedUnfocused;
    info.noSelectionColours = true;
    info.hasImageList = true;
    // Image 0 stands for a shown layer, image 1 for a hidden one.
    info.image = flags[static_cast<std::size_t>(slot)] != 0 ? 0 : 1;
    info.imageKeepsBackground = !info.selected;
}

void LayerRows::FillCell(qm::CListCellInfo& info, const LayerFlags& flags, const LayerTexts& texts) const
{
    const int slot = Slot(info.item);
    if (slot < 0)
        return;
    const LayerParam& layer = g_LayerTable[static_cast<std::size_t>(slot)];
    switch (info.subItem) {
    case COL_LAYER: FillLayerCell(info, flags); break;
    case COL_MODE: info.text = ModeText(layer, texts); break;
    case COL_SPEED: info.text = SpeedText(layer); break;
    case COL_POWER: info.text = PowerText(layer); break;
    case COL_OUT: info.text = layer.Output != 0 ? texts.yesOut : texts.noOut; break;
    case COL_TIMES:
        // Limited again for display only, since the count may have changed after Refresh; the
        // table is not touched.
        info.text = std::to_string(LimitTimes(layer.Times));
        info.editable = true;
        break;
    default: break;
    }
}

bool LayerRows::EditTimes(int row, std::string_view text)
{
    const int slot = Slot(row);
    const int times = ParseLayerTimes(text);
    // Both checks come before the write, so a bad row or bad text leaves every count alone.
    if (slot < 0 || times < 0)
        return false;
    g_LayerTable[static_cast<std::size_t>(slot)].Times = times;
    return true;
}

} // namespace panel
