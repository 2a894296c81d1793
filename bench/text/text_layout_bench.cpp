// Text into outline shapes through the text tool's layout, split and
// chaining (Latin with every tenth character Han, faces opened once), and
// the family listing, first and cached.
#include "path2d/font_catalog.h"
#include "shape/shape.h"
#include "test_fonts.h"
#include "textlayout/text_layout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

namespace {

// Times laying out mixed text as shapes and listing the font families of a catalogue. Each
// benchmark makes its catalogue from the test fonts' configuration. The layout run keeps one for
// all its iterations, and the two listing runs differ in whether the catalogue is new each time or
// has already been asked once.
std::unique_ptr<qm::FontCatalog> MakeCatalog()
{
    FcConfig* config = qm::testfonts::MakeConfig();
    if (!config)
        return nullptr;
    auto catalog = std::make_unique<qm::FontCatalog>(config, "en");
    // Gives up this function's hold on the configuration; the catalogue is used long after this
    // point.
    FcConfigDestroy(config);
    return catalog;
}

std::vector<char32_t> MixedText(std::size_t n)
{
    constexpr std::u32string_view latin = U"The quick brown fox jumps over the lazy dog 0123456789 ";
    std::vector<char32_t> text;
    text.reserve(n);
    // Indexes ending in 9 get a Han character: i = 9 gives 0x4E00 + 333. The step of 37 yields 200
    // different ones before they repeat.
    for (std::size_t i = 0; i < n; ++i)
        text.push_back(i % 10 == 9 ? char32_t(0x4E00 + (i * 37) % 2000) : latin[i % latin.size()]);
    return text;
}

void BM_TextToShapes(benchmark::State& state)
{
    auto catalog = MakeCatalog();
    if (!catalog) {
        state.SkipWithError("test fonts missing");
        return;
    }
    TextSettings settings;
    settings.fontName = "DejaVu Sans";
    const auto text = MixedText(static_cast<std::size_t>(state.range(0)));
    CShapeList shapes;
    std::size_t made = 0;
    for (auto _ : state) {
        made = LayoutCodePoints(*catalog, settings, text, {0, 0}, shapes);
        state.PauseTiming();
        // Empties the list off the clock, so each layout starts from no shapes.
        shapes.DeleteAll();
        state.ResumeTiming();
    }
    state.counters["shapes"] = static_cast<double>(made);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextToShapes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FamilyListFirst(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto catalog = MakeCatalog();
        state.ResumeTiming();
        benchmark::DoNotOptimize(catalog->Families().size());
        state.PauseTiming();
        catalog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FamilyListFirst)->Unit(benchmark::kMillisecond);

void BM_FamilyListCached(benchmark::State& state)
{
    auto catalog = MakeCatalog();
    // This first listing is untimed, so the loop sees repeat calls only.
    catalog->Families();
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog->Families().size());
}
BENCHMARK(BM_FamilyListCached);

} // namespace
