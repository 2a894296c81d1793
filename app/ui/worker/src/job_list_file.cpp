// Reading a job list: lines split at LF (a CR before it dropped), records
// of a placement line and a path line, then the drawing centred.
#include "workthread/job_list_file.h"

#include "groups/select_shape.h"
#include "language/language_table.h"
#include "services/message_sink.h"
#include "settings/settings_globals.h"
#include "shape/shape_list.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

namespace {

// Lines of at most kJobListMaxLine bytes; a longer one stops the reading.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}

    // The next line; nothing at the end of the file or after a long line.
    std::optional<std::string> Next()
    {
        // Peeking keeps a file that ends in LF from yielding one more, empty line.
        if (tooLong_ || in_.peek() == std::char_traits<char>::eof())
            return std::nullopt;
        std::string line;
        char c = 0;
        while (in_.get(c) && c != '\n') {
            // Tested before the byte is stored, so a line of exactly kJobListMaxLine bytes still
            // passes. A CR counts towards the limit, since it is dropped only after the whole line
            // is in.
            if (line.size() == kJobListMaxLine) {
                tooLong_ = true;
                return std::nullopt;
            }
            line.push_back(c);
        }
        // Counts complete lines from 1; a line that was too long is not counted.
        ++number_;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }

    bool TooLong() const { return tooLong_; }
    int Number() const { return number_; }

private:
    std::istream& in_;
    bool tooLong_ = false;
    int number_ = 0;
};

// An empty line is blank too, as the search then finds nothing.
bool IsBlankLine(const std::string& line) { return line.find_first_not_of(" \t\v\f") == std::string::npos; }

// Moves everything by the offset that puts the drawing's centre on the
// table's centre (the table halved in whole millimetres) and selects it.
void CentreDrawing()
{
    if (g_ShapeList == nullptr || g_Selection == nullptr)
        return;
    const qm::RectF b = g_ShapeList->GetBoundsF();
    const WorkBenchConfig& bench = g_SysConfig.WorkBench;
    g_Selection->RemoveAllChildren();
    g_Selection->SelectList(g_ShapeList);
    // The table's y runs negative, so its centre lies at -(RangeY / 2). With RangeX 1300 and a box
    // at x 100 of width 200, everything moves by 650 - 200 = 450; with RangeY 900 and a box at y
    // -300 of height 100, by -450 + 250 = -200.
    g_Selection->Offset(static_cast<float>(bench.RangeX / 2) - (b.x + b.width / 2.0f),
                        static_cast<float>(-(bench.RangeY / 2)) - (b.y + b.height / 2.0f));
}

} // namespace

JobListLoad ReadJobListFile(const std::filesystem::path& path, JobStarter& starter, const JobListReader& read)
{
    // Only the end of the function sets result to 1; each earlier return hands back the load with
    // the result it was created with.
    JobListLoad load;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return load;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return load;
    LineReader lines(in);
    // Lives across the records: a placement line with fewer than four numbers keeps the rest from
    // the line before. "50 40" after "10 10 5 5" gives 50 40 5 5.
    JobListPlacement placement;
    std::size_t records = 0;
    for (;;) {
        const std::optional<std::string> place = lines.Next();
        if (lines.TooLong())
            return load;
        // The end of the file or a blank line where a placement is due ends the list normally.
        if (!place || IsBlankLine(*place))
            break;
        const std::optional<std::string> file = lines.Next();
        // A placement line without its path line stops the load, as does a path line that is empty
        // or too long.
        if (!file || file->empty())
            return load;
        // The first record over the limit is reported as skipped and ends the reading, but the
        // load still counts as done. Number() is here the line of the record's path.
        if (++records > kJobListMaxRecords) {
            load.skipped.push_back(lines.Number());
            break;
        }
        ScanPlacement(*place, placement);
        CShapeList list;
        switch (ReadJobListRecord(placement, std::filesystem::path(*file), list, starter, read)) {
        case RecordOutcome::Added:
            if (g_ShapeList != nullptr)
                g_ShapeList->AddTailList(&list);
            // The shapes have gone over to the drawing, so the local list is emptied before it
            // goes out of scope.
            list.RemoveAll();
            break;
        case RecordOutcome::Empty:
            load.empty.push_back(lines.Number());
            break;
        case RecordOutcome::Skipped:
            load.skipped.push_back(lines.Number());
            break;
        }
    }
    // Skipped and empty records count as well, so only a list without a single record leaves the
    // drawing where it was. The move takes in shapes that were there before the load.
    if (records > 0)
        CentreDrawing();
    load.result = 1;
    return load;
}

// Merges both kinds of left-out records into one ascending list behind the dialog text: skipped
// {6} and empty {2, 4} add " 2, 4, 6".
std::string SkippedRecordsText(const JobListLoad& load)
{
    std::string text;
    g_LanguageTable.GetDialogText("JobListRecordsSkipped", text);
    std::vector<int> lines = load.skipped;
    lines.insert(lines.end(), load.empty.begin(), load.empty.end());
    std::sort(lines.begin(), lines.end());
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? " " : ", ") + std::to_string(lines[i]);
    return text;
}

int LoadJobListFile(const std::filesystem::path& path, JobStarter& starter)
{
    const JobListLoad load = ReadJobListFile(path, starter);
    // Shown even when the load stopped early, for the records left out up to then.
    if (!load.skipped.empty() || !load.empty.empty()) {
        std::string caption;
        g_LanguageTable.GetInfoText("SoftTitle", caption);
        ShowFixedMessage(SkippedRecordsText(load), caption);
    }
    return load.result;
}
