/*
 * Builds a complete program for one head, band by band. Run writes the opening codes, then for
 * each feed band fetches the layer paths, aligns them to a common datum and writes their passes,
 * and Finish closes or clears the program and picks the status. The first band with paths writes
 * the header and fixes the datum; later ones just add a feed move and reuse it. The order matters,
 * because positions and offsets carry over from band to band.
 */
#include "builder/single_head_builder.h"

#include "builder/feed_bands.h"
#include "builder/layer_passes.h"
#include "builder/owned_rings.h"
#include "builder/program_header.h"
#include "builder/ring_moves.h"
#include "layers/layer_table.h"
#include "program/program_append.h"
#include "settings/settings_globals.h"

#include <memory>
#include <vector>

namespace {

// One build: the bands, the datum kept from the first band with paths and
// the feed already made.
class SingleHeadBuild {
public:
    SingleHeadBuild(ProgramSource& source, BinProgram& program, WorkerServices& services)
        : source_(source), program_(program), services_(services), writer_(program),
          bounds_(source.ShapeBounds())
    {
    }

    BuildStatus Run();

private:
    // Writes the band's records; false when the build was cancelled.
    bool WriteBand(const std::vector<std::size_t>& band, double g);
    bool WriteLayers(PathLayer* ring);
    BuildStatus Finish(bool cancelled);

    ProgramSource& source_;
    BinProgram& program_;
    WorkerServices& services_;
    ProgramWriter writer_;
    // A view into data of the source, which must stay alive and unchanged during the build.
    std::span<const qm::RectF> bounds_;
    bool headerWritten_ = false;
    ProgramDatum datum_;
    std::int32_t bandUnits_ = 0; // offset of the last band written, in units
};

BuildStatus SingleHeadBuild::Run()
{
    if (bounds_.empty())
        return BuildStatus::NoData;
    AppendCodeRecord(program_, CODE_VERSION);
    AppendCodeRecord(program_, CODE_WORK_BEGIN);
    services_.SetProgress(5.0);

    FeedBandWalk bands(bounds_);
    for (bool more = !bands.Band().empty(); more; more = bands.Next(services_)) {
        if (services_.IsCancelled() || !WriteBand(bands.Band(), bands.Offset()))
            return Finish(true);
    }
    return Finish(false);
}

bool SingleHeadBuild::WriteBand(const std::vector<std::size_t>& band, double g)
{
    services_.SetProgress(30.0);
    const auto flatness = static_cast<float>(g_SysConfig.LaserVectorCut.CurveDisperse * 0.2);
    LayerRing ring(source_.BuildLayerPaths(flatness, band, services_));
    // Checked before the empty test, since a cancelled build also returns no ring and would
    // otherwise pass for an empty band.
    if (services_.IsCancelled())
        return false;
    if (!ring) // a band without paths writes nothing; the next feed covers it
        return true;
    if (g != 0.0)
        ShiftRingsY(g, ring.get());
    if (!headerWritten_) {
        // The rectangle gets the same offset as the rings, or header and paths would disagree.
        qm::RectF r = UnionBounds(bounds_, band);
        if (g != 0.0)
            r.y = static_cast<float>(r.y + g);
        datum_ = WriteProgramHeader(writer_, r, ring.get());
        headerWritten_ = true;
        // Later bands are fed relative to the first one, which is itself
        // output shifted by its offset.
        bandUnits_ = writer_.Units(static_cast<float>(g));
    } else {
        const std::int32_t u = writer_.Units(static_cast<float>(g));
        // Feeds by the difference to the last band written. Offsets of 1000 and then 3000 units
        // give a move of -2000, and a skipped band is included in the next difference.
        AppendBandMove(program_, CODE_REL_MOVE, bandUnits_ - u);
        bandUnits_ = u;
        MoveRingsToGivenDatum(datum_.x, datum_.y, ring.get());
    }
    services_.SetProgress(90.0);
    const bool done = WriteLayers(ring.get());
    services_.SetProgress(100.0);
    ring.reset();
    services_.SetProgress(101.0);
    return done;
}

bool SingleHeadBuild::WriteLayers(PathLayer* ring)
{
    // The ring must not be null here; WriteBand returns earlier in that case.
    PathLayer* layer = ring;
    do {
        const int slot = layer->layer;
        // Layers whose slot lies outside the table are skipped.
        if (slot >= 0 && slot < static_cast<int>(kLayerCount)) {
            // Each repetition is a full pass with its own header and end, and cancellation is
            // checked in between.
            const int passes = ClampLayerTimes(g_LayerTable[static_cast<std::size_t>(slot)].Times);
            for (int pass = 0; pass < passes; ++pass) {
                if (services_.IsCancelled())
                    return false;
                WriteLayerPass(writer_, g_LayerTable[static_cast<std::size_t>(slot)], layer->objects);
            }
        }
        layer = layer->next;
    } while (layer != ring);
    return true;
}

BuildStatus SingleHeadBuild::Finish(bool cancelled)
{
    // Bands written before the cancel are discarded too, so no partial program remains.
    if (cancelled) {
        program_.Clear();
        return BuildStatus::Cancelled;
    }
    // No band had paths, so the program holds just its opening codes and is emptied.
    if (!headerWritten_) {
        program_.Clear();
        return services_.IsAborted() ? BuildStatus::Error : BuildStatus::NoData;
    }
    AppendCodeRecord(program_, CODE_WORK_END);
    // Reported before the abort state is read below, so that a report that aborts the job shows up
    // in the status.
    if (writer_.Check().Raised())
        ReportJobError(services_, kValueOutOfRangeMessage);
    return services_.IsAborted() ? BuildStatus::Error : BuildStatus::Ok;
}

} // namespace

BuildStatus BuildProgramFromSource(ProgramSource& source, BinProgram& program, WorkerServices& services)
{
    return SingleHeadBuild(source, program, services).Run();
}
