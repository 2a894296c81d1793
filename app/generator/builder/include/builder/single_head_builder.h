// The work program of a machine with one laser head: header, feed bands,
// and per band the layers in output order with their passes.
#pragma once

#include "path2d/geometry.h"
#include "program/bin_program_record.h"
#include "rings/path_ring.h"
#include "worker/worker_services.h"

#include <cstddef>
#include <span>

enum class BuildStatus {
    Ok,        // a complete program
    NoData,    // nothing to output: the program is empty
    Error,     // an error message was shown and the job marked aborted
    Cancelled, // the user cancelled; the program is empty
};

// The drawing as the builder sees it: shapes known by index, with their
// float bounds, and the layer work paths of a set of them.
class ProgramSource {
public:
    virtual ~ProgramSource() = default;
    virtual std::span<const qm::RectF> ShapeBounds() const = 0;
    // The layer work paths of the listed shapes in output order, or null;
    // the caller owns the ring.
    virtual PathLayer* BuildLayerPaths(float flatness, std::span<const std::size_t> shapes,
                                       WorkerServices& services) = 0;
};

// Appends the whole program of the source to `program` (empty on entry).
// A build in which no band gives paths leaves the program empty (NoData);
// a complete program always ends with WorkEnd. A value that does not fit
// its record field, or a shape too tall for a feed band, is reported as an
// error through the services.
BuildStatus BuildProgramFromSource(ProgramSource& source, BinProgram& program, WorkerServices& services);
