// The job record of the worker thread: the code of the job to run, the
// inputs its starter writes and the outputs the worker leaves. Outputs are
// held by value and taken over by the starter after the job.
#pragma once

#include "builder/owned_rings.h"
#include "imageshape/image_shape.h"
#include "program/bin_program_record.h"
#include "worker/program_jobs.h"
#include "zentrac/zentrac.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CShapeList;

// WorkJobCode: 2 and 3 (the program builds) come with BuildProgramForJob.
inline constexpr std::int32_t JOB_IMAGE_NET = 1;
inline constexpr std::int32_t JOB_SIMULATE = 4;
inline constexpr std::int32_t JOB_DOWNLOAD_MEMORY = 5;
inline constexpr std::int32_t JOB_DOWNLOAD_FILE = 6;
inline constexpr std::int32_t JOB_CHECK_DATA = 7;
inline constexpr std::int32_t JOB_UNITE_LINES = 8;
inline constexpr std::int32_t JOB_OFFSET_LINE = 9;
inline constexpr std::int32_t kLastJobCode = JOB_OFFSET_LINE;

// Downloads: the wait dialog shows the transfer fraction.
bool IsDownloadJob(std::int32_t code);
// Jobs the wait dialog offers Cancel for: the program builds, the
// downloads and the data check.
bool IsCancellableJob(std::int32_t code);

struct WorkJob {
    std::int32_t JobCode = 0;
    // When set, runs in place of the code's row: a caller's own body of that
    // job (the document's joining on Import). The code still decides what
    // the wait dialog offers.
    std::function<void()> Body;

    // Job 1: the image shape to convert; the new one, or null.
    const CImageShape* ImageShape = nullptr;
    std::unique_ptr<CImageShape> NewImageShape;

    // Jobs 2 and 3: the work program built.
    BinProgram ProgramRecords;

    // Job 4: the simulation paths of the drawing.
    LayerRing SimulatePaths;

    // Jobs 5 and 6: the program (owned by the starter) or the local file,
    // its name in the controller, and the LinkError of the download. The
    // handle is the one the link hook reserved for the job.
    const std::uint8_t* Buffer = nullptr;
    std::uint32_t BufferLength = 0;
    std::string LocalPath;
    std::string ControllerName;
    int DownloadResult = 0;
    ControllerHandle Controller = nullptr;

    // Job 7: lists that receive the open and the overlapping shapes (they
    // may be the same list).
    CShapeList* CheckList1 = nullptr;
    CShapeList* CheckList2 = nullptr;

    // Jobs 8 and 9: the shapes to work on and the list of new shapes, both
    // the starter's. Job 8 moves joined-away shapes to AbsorbedList; the
    // starter deletes them once nothing refers to them.
    CShapeList* InList = nullptr;
    CShapeList* OutList = nullptr;
    CShapeList* AbsorbedList = nullptr;

    // Job 9: the offset dialog's values.
    int OffsetConnected = 0;
    float OffsetDistance = 0.0f;
    int OffsetKind = 0;
    int OffsetCorner = 0;
};

// Drops what a job left that the starter must not use: the program, the
// simulation paths, the new image, the check lists' entries and job 9's new
// shapes (deleted). Job 8's lists stay: its shapes were changed in place.
void ClearJobOutputs(WorkJob& job);
