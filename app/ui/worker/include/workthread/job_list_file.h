// Job lists (.kpx): text files written by other programs that name drawings
// and images to put on the work table, two lines a record: a placement line
// "width height left-x bottom-y" (mm, machine coordinates, y upwards) and
// the file's path. Only images use the placement; drawings keep their own
// coordinates. The loader appends every record's shapes to the drawing,
// then centres the whole drawing on the table and selects it.
//
// The file is untrusted: only regular files are read, lines are at most
// 4096 bytes, at most 10,000 records are read, and a record whose numbers
// are not finite, whose size is not above 0 or beyond 100 times the table,
// or whose file is not a regular file is skipped and named.
#pragma once

#include "convert/import_file.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CShapeList;
class JobStarter;

inline constexpr std::size_t kJobListMaxLine = 4096;
inline constexpr std::size_t kJobListMaxRecords = 10000;

struct JobListPlacement {
    float width = 0.0f;
    float height = 0.0f;
    float left = 0.0f;
    float bottom = 0.0f;
};

// Scans up to four numbers as sscanf's "%f %f %f %f" would, whatever the
// locale: the scan stops at the first text that is not a number, and the
// numbers it did not reach keep their values. Returns the count read.
int ScanPlacement(std::string_view line, JobListPlacement& placement);

// Finite numbers, sizes above 0, and all within 100 times the table.
bool PlacementUsable(const JobListPlacement& placement);

using JobListReader = std::function<ImportFileResult(const std::filesystem::path&, CShapeList&)>;

enum class RecordOutcome {
    Added,   // the file gave shapes; they are in `list`
    Empty,   // the file gave nothing
    Skipped, // the record was not used (its numbers or its file)
};

// One record: reads the file into `list` and fits it by its kind (images
// into the placement with a new engrave layer, DST smoothed and closed, DXF
// lines joined by job 8, PLT scaled from plotter units).
RecordOutcome ReadJobListRecord(const JobListPlacement& placement, const std::filesystem::path& file,
                                CShapeList& list, JobStarter& starter, const JobListReader& read = ReadImportFile);

struct JobListLoad {
    int result = 0;             // 1: read to its end; 0: not opened, or a path line missing
    std::vector<int> skipped;   // line numbers of the path lines of records not used
    std::vector<int> empty;     // line numbers of the path lines of files that gave nothing
};

// Loads the list into the drawing (g_ShapeList), centres and selects it
// after a complete read. No message is shown.
JobListLoad ReadJobListFile(const std::filesystem::path& path, JobStarter& starter,
                            const JobListReader& read = ReadImportFile);

// As above; the skipped and empty records are named in one message
// ("JobListRecordsSkipped"). Returns the result.
int LoadJobListFile(const std::filesystem::path& path, JobStarter& starter);

// The message text for the records named.
std::string SkippedRecordsText(const JobListLoad& load);
