/*
 * Drives the reading of a drawing: Read walks the pairs section by section, expands the inserts
 * and finally has the layers linked into groups. The section, table and entity readers share one
 * pair reader through pairs_, and a reader that meets a pair belonging to its caller puts it back
 * with Unread. This lets reading recover when an end mark is missing. Layer names are resolved to
 * indices through a cache, and a running segment count stops drawings that are too large.
 */
#include "dxf_reader.h"

#include "number_text.h"

#include <algorithm>

namespace fennick {

namespace {

// Thrown by the segment checks to leave however many nested readers are active; Read catches it
// and returns an empty drawing.
struct OverBudget {};

bool Is(const DxfPair& pair, int code, std::string_view value)
{
    return pair.code == code && pair.value == value;
}

} // namespace

DxfDrawing CDxfReader::Read(std::span<const std::uint8_t> data)
{
    DxfDrawing drawing;
    if (IsBinaryDxf(data))
        return drawing;
    DxfPairReader pairs(data);
    // The member points at a local reader, so each return below clears it first.
    pairs_ = &pairs;
    try {
        DxfPair pair;
        while (pairs.Next(pair)) {
            if (!Is(pair, 0, "SECTION"))
                continue;
            if (pairs.Next(pair) && pair.code == 2) {
                ReadSection(pair.value);
            } else {
                // The pair may already be the section's end, so SkipSection has to see it again.
                // At the end of the data Unread does nothing.
                pairs.Unread();
                SkipSection();
            }
        }
        if (!ExpandInserts()) {
            pairs_ = nullptr;
            return drawing;
        }
    } catch (const OverBudget&) {
        pairs_ = nullptr;
        return drawing;
    }
    pairs_ = nullptr;
    // Up to here the drawing is empty, which is why the early returns give no groups. Linking
    // comes last, once the layers hold all that was read.
    drawing.groups = layers_.ConvertToRings(drawing.offsetX, drawing.offsetY);
    return drawing;
}

void CDxfReader::ReadSection(std::string_view name)
{
    if (name == "HEADER")
        ReadHeader();
    else if (name == "TABLES")
        ReadTables();
    else if (name == "ENTITIES")
        ReadEntities();
    else if (name == "BLOCKS")
        ReadBlocks();
    else
        SkipSection(); // CLASSES, OBJECTS, THUMBNAILIMAGE and the rest
}

// Leaving the next SECTION unread means that a section without its ENDSEC does not swallow the one
// after it: Read meets that pair again and opens the section.
bool CDxfReader::EndsSection(const DxfPair& pair)
{
    if (Is(pair, 0, "ENDSEC"))
        return true;
    if (Is(pair, 0, "SECTION")) {
        pairs_->Unread();
        return true;
    }
    return false;
}

void CDxfReader::SkipSection()
{
    DxfPair pair;
    while (pairs_->Next(pair))
        if (EndsSection(pair))
            return;
}

void CDxfReader::SkipTable()
{
    DxfPair pair;
    while (pairs_->Next(pair)) {
        if (Is(pair, 0, "ENDTAB"))
            return;
        // A table without ENDTAB stops here, and the pair is left for ReadTables to end the
        // section with.
        if (Is(pair, 0, "ENDSEC") || Is(pair, 0, "SECTION")) {
            pairs_->Unread();
            return;
        }
    }
}

// Code 0 starts the next entity or an end mark, so it is put back for the caller's loop. False
// therefore means either the end of this entity or the end of the data.
bool CDxfReader::NextInEntity(DxfPair& pair)
{
    if (!pairs_->Next(pair))
        return false;
    if (pair.code == 0) {
        pairs_->Unread();
        return false;
    }
    return true;
}

void CDxfReader::ReadHeader()
{
    DxfPair pair;
    while (pairs_->Next(pair)) {
        if (pair.code == 9) {
            ReadHeaderVariable(pair.value);
        } else if (pair.code == 0) {
            // ENDSEC is used up here; any other code 0 pair goes back to the loop in Read, which
            // looks for the next SECTION.
            if (!Is(pair, 0, "ENDSEC"))
                pairs_->Unread();
            return;
        }
    }
}

void CDxfReader::ReadHeaderVariable(std::string_view name)
{
    DxfPair pair;
    // Reads one value of the variable, a negative code accepting whichever code comes. A pair of
    // code 0 or 9 means the value is missing and is put back, so the next variable is not lost. A
    // pair with another unexpected code is used up and ignored.
    auto value = [&](int code) {
        if (!pairs_->Next(pair))
            return false;
        if (pair.code == 0 || pair.code == 9) {
            pairs_->Unread();
            return false;
        }
        return code < 0 || pair.code == code;
    };
    if (name == "$ACADVER") {
        if (value(1)) {
            header_.version = pair.value;
            names_.SetVersion(pair.value);
        }
    } else if (name == "$DWGCODEPAGE") {
        if (value(3)) {
            header_.codePage = pair.value;
            names_.SetCodePage(pair.value);
        }
    } else if (name == "$INSUNITS") {
        if (value(-1)) {
            header_.insertionUnits = ParseInt(pair.value);
            scale_ = header_.insertionUnits == 5 ? 10.0 : 1.0;
        }
    } else if (name == "$EXTMIN" || name == "$EXTMAX") {
        const bool min = name == "$EXTMIN";
        // The two values are read in this order, x before y. A third one, if present, is passed
        // over by the loop in ReadHeader.
        if (value(10))
            (min ? header_.extMinX : header_.extMaxX) = ParseDouble(pair.value);
        if (value(20))
            (min ? header_.extMinY : header_.extMaxY) = ParseDouble(pair.value);
    } else {
        struct IntVariable {
            std::string_view name;
            int DxfHeader::*field;
        };
        static constexpr IntVariable kInts[] = {
            {"$SPLINETYPE", &DxfHeader::splineType}, {"$SPLINESEGS", &DxfHeader::splineSegments},
            {"$ANGDIR", &DxfHeader::angleDirection},  {"$AUNITS", &DxfHeader::angleUnits},
            {"$MEASUREMENT", &DxfHeader::measurement},
        };
        // The name is tested before value is called, so a pair is taken only for the variable that
        // matches. The values of unknown variables are left for ReadHeader to pass over.
        for (const IntVariable& v : kInts)
            if (name == v.name && value(70))
                header_.*v.field = ParseInt(pair.value);
        if (name == "$ANGBASE" && value(50))
            header_.angleBase = ParseDouble(pair.value);
        if (name == "$LTSCALE" && value(40))
            header_.lineTypeScale = ParseDouble(pair.value);
    }
}

// Only the LAYER table is read; LTYPE, STYLE and the rest are passed over,
// since nothing of the import uses them.
void CDxfReader::ReadTables()
{
    DxfPair pair;
    while (pairs_->Next(pair)) {
        if (EndsSection(pair))
            return;
        if (!Is(pair, 0, "TABLE"))
            continue;
        if (pairs_->Next(pair) && Is(pair, 2, "LAYER"))
            ReadLayerTable();
        else
            SkipTable();
    }
}

// Layers come from the entries present, whatever the table's count says.
void CDxfReader::ReadLayerTable()
{
    DxfPair pair;
    while (pairs_->Next(pair)) {
        if (pair.code != 0)
            continue;
        if (pair.value == "LAYER") {
            ReadLayerEntry();
        } else if (pair.value == "ENDTAB") {
            return;
        } else if (pair.value == "ENDSEC" || pair.value == "SECTION") {
            // Put back so that ReadTables sees the end of the section even when ENDTAB is missing.
            pairs_->Unread();
            return;
        }
    }
}

void CDxfReader::ReadLayerEntry()
{
    // A view is enough, since values point into the file's bytes and outlive the pairs read after
    // them.
    std::string_view rawName;
    int colour = 0;
    DxfPair pair;
    while (NextInEntity(pair)) {
        if (pair.code == 2)
            rawName = pair.value;
        else if (pair.code == 62)
            colour = ParseInt(pair.value);
    }
    // The colour is passed with its sign, which carries the layer's on flag.
    layers_.AddTableLayer(names_.Decode(rawName), colour);
}

void CDxfReader::ReadEntities()
{
    DxfPair pair;
    while (pairs_->Next(pair)) {
        // Tested before the entity call because the end marks have code 0 too and would otherwise
        // be taken for entity types.
        if (EndsSection(pair))
            return;
        if (pair.code == 0)
            ReadEntity(pair.value);
    }
}

// Entities in a row often share a layer, so the last name is compared first, then the map of raw
// names; a name is decoded only when both miss. Different raw spellings can lead to one index,
// because FindOrAddLayer works on the decoded name.
int CDxfReader::LayerOf(std::string_view rawName)
{
    // The index test matters before the first call, when the remembered name is empty and would
    // match an empty layer name.
    if (lastLayer_ >= 0 && rawName == lastRawLayer_)
        return lastLayer_;
    int index = 0;
    if (auto found = layerOfRaw_.find(rawName); found != layerOfRaw_.end()) {
        index = found->second;
    } else {
        index = layers_.FindOrAddLayer(names_.Decode(rawName));
        layerOfRaw_.emplace(std::string(rawName), index);
    }
    lastRawLayer_.assign(rawName);
    lastLayer_ = index;
    return index;
}

void CDxfReader::NeedSegments(std::size_t count) const
{
    // Compares with what is left instead of adding, so a huge count cannot overflow. With a budget
    // of 100 and 90 used, 10 passes and 11 throws. The min keeps the difference from wrapping once
    // the total has gone past the budget.
    if (count > maxSegments_ - std::min(segments_, maxSegments_))
        throw OverBudget{};
}

// Adds before testing, so the total may reach the budget exactly, and the first segment beyond it
// throws.
void CDxfReader::CountSegments(std::size_t count)
{
    segments_ += count;
    if (segments_ > maxSegments_)
        throw OverBudget{};
}

} // namespace fennick
