// Reads the large generated R2000 drawing (400,000 LINE and 100,000 closed
// bulged LWPOLYLINE entities, about 104 MB), written once into the build
// tree by gen_big_dxf.py. Figures: throughput from the file to rings and of
// a reference DXF reader (dxflib) over the same file, whose counts must
// agree with the import's; time per MB for a half-size, a double-size and a
// CR-only copy; the peak memory of a process that only imports the file.
#include "file_importer.h"
#include "rings/path_ring.h"

#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kBigDxf = QM_BIG_DXF;

bool EnsureBigDxf()
{
    if (fs::exists(kBigDxf))
        return true;
    const std::string part = kBigDxf.string() + ".part";
    const std::string command = std::string(QM_DXF_PYTHON) + " '" + QM_GEN_BIG_DXF + "' '" + part + "'";
    if (std::system(command.c_str()) != 0)
        return false;
    fs::rename(part, kBigDxf);
    return true;
}

const std::string& BigText()
{
    static const std::string text = [] {
        std::ifstream in(kBigDxf, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return text;
}

// Segments and arcs: one segment per LINE and per polyline side, one arc
// per bulged side.
struct Counts {
    long long segments = 0;
    long long arcs = 0;
};

Counts CountRings(const ImportResult& r)
{
    Counts c;
    const PathLayer* g = r.layers;
    if (g == nullptr)
        return c;
    do {
        const PathObject* o = g->objects;
        do {
            c.arcs += o->kind == PATH_ARC;
            const PathSegment* s = o->segments;
            do {
                ++c.segments;
                s = s->next;
            } while (s != o->segments);
            o = o->next;
        } while (o != g->objects);
        g = g->next;
    } while (g != r.layers);
    return c;
}

class ReferenceCounter : public DL_CreationAdapter {
public:
    void addLine(const DL_LineData&) override { ++counts.segments; }
    void addPolyline(const DL_PolylineData& data) override
    {
        FinishPolyline();
        closed_ = (data.flags & 1) != 0;
        vertices_ = 0;
        lastBulge_ = 0.0;
    }
    void addVertex(const DL_VertexData& data) override
    {
        if (vertices_ > 0)
            Side(lastBulge_);
        ++vertices_;
        lastBulge_ = data.bulge;
    }
    void FinishPolyline()
    {
        if (closed_ && vertices_ > 1)
            Side(lastBulge_);
        closed_ = false;
        vertices_ = 0;
    }
    Counts counts;

private:
    void Side(double bulge)
    {
        ++counts.segments;
        counts.arcs += std::fabs(bulge) >= 1e-11;
    }
    bool closed_ = false;
    int vertices_ = 0;
    double lastBulge_ = 0.0;
};

void BM_DxfFileToRings(benchmark::State& state)
{
    if (!EnsureBigDxf()) {
        state.SkipWithError("cannot write the large drawing");
        return;
    }
    Counts counts;
    for (auto _ : state) {
        ImportResult result = fennick::CFileImporter::LoadByExtension(kBigDxf.c_str());
        state.PauseTiming();
        counts = CountRings(result);
        fennick::ReleaseImportResult(result);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(kBigDxf)));
    state.counters["segments"] = static_cast<double>(counts.segments);
    state.counters["arcs"] = static_cast<double>(counts.arcs);
}

void BM_DxflibReadsTheSameFile(benchmark::State& state)
{
    if (!EnsureBigDxf()) {
        state.SkipWithError("cannot write the large drawing");
        return;
    }
    Counts counts;
    for (auto _ : state) {
        ReferenceCounter reference;
        DL_Dxf dxf;
        if (!dxf.in(kBigDxf.string(), &reference)) {
            state.SkipWithError("dxflib cannot read the drawing");
            return;
        }
        reference.FinishPolyline();
        counts = reference.counts;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(kBigDxf)));
    state.counters["segments"] = static_cast<double>(counts.segments);
    state.counters["arcs"] = static_cast<double>(counts.arcs);
    // The import's counts, once, outside the timing.
    ImportResult result = fennick::CFileImporter::LoadByExtension(kBigDxf.c_str());
    const Counts ours = CountRings(result);
    fennick::ReleaseImportResult(result);
    if (ours.segments != counts.segments || ours.arcs != counts.arcs)
        state.SkipWithError("the import's counts differ from dxflib's");
}

// The drawing with every second entity of its ENTITIES section (the mix of
// lines and polylines kept), with each entity twice, or with every line end
// a lone CR.
std::string Variant(int kind)
{
    const std::string& text = BigText();
    if (kind == 3) {
        std::string cr;
        cr.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            cr += text[i] == '\n' ? '\r' : text[i];
        }
        return cr;
    }
    const std::string start = "\n  0\n";
    const std::size_t section = text.find("ENTITIES");
    const std::size_t first = text.find(start, section);
    const std::size_t end = text.find(start + "ENDSEC", first);
    if (section == std::string::npos || first == std::string::npos || end == std::string::npos)
        return {};
    std::string out = text.substr(0, first);
    out.reserve(text.size() * 2);
    bool keep = true;
    for (std::size_t at = first; at < end;) {
        std::size_t next = text.find(start, at + 1);
        // VERTEX and SEQEND belong to the entity before them.
        while (next < end && (text.compare(next + start.size(), 6, "VERTEX") == 0 ||
                              text.compare(next + start.size(), 6, "SEQEND") == 0))
            next = text.find(start, next + 1);
        next = std::min(next, end);
        const std::string_view entity(text.data() + at, next - at);
        if (kind == 2)
            out.append(entity).append(entity);
        else if (keep)
            out.append(entity);
        keep = !keep;
        at = next;
    }
    return out + text.substr(end);
}

void BM_DxfBytesToRings(benchmark::State& state)
{
    if (!EnsureBigDxf()) {
        state.SkipWithError("cannot write the large drawing");
        return;
    }
    const std::string text = state.range(0) == 0 ? BigText() : Variant(static_cast<int>(state.range(0)));
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // One untimed import first, so that every variant runs on memory the process already has.
    ImportResult warm = fennick::CFileImporter::LoadDxf(bytes);
    fennick::ReleaseImportResult(warm);
    for (auto _ : state) {
        ImportResult result = fennick::CFileImporter::LoadDxf(bytes);
        state.PauseTiming();
        if (result.layers == nullptr)
            state.SkipWithError("nothing read");
        fennick::ReleaseImportResult(result);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // Seconds per MB, comparable across the variants.
    state.counters["s_per_mb"] = benchmark::Counter(
        static_cast<double>(text.size()) / (1024.0 * 1024.0) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The peak resident memory of a process that only imports the file, as a
// multiple of the file size.
void BM_DxfImportPeakMemory(benchmark::State& state)
{
    if (!EnsureBigDxf()) {
        state.SkipWithError("cannot write the large drawing");
        return;
    }
    double peakMb = 0.0, fileMb = 0.0;
    for (auto _ : state) {
        const std::string command = std::string("'") + QM_IMPORT_ONCE + "' '" + kBigDxf.string() + "'";
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr || std::fscanf(out, "%lf %lf", &peakMb, &fileMb) != 2) {
            if (out != nullptr)
                pclose(out);
            state.SkipWithError("the import process failed");
            return;
        }
        pclose(out);
    }
    state.counters["peak_mb"] = peakMb;
    state.counters["file_mb"] = fileMb;
    state.counters["peak_per_file"] = peakMb / fileMb;
}

BENCHMARK(BM_DxfFileToRings)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxflibReadsTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxfBytesToRings)->ArgName("full0_half1_double2_cr3")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxfImportPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
