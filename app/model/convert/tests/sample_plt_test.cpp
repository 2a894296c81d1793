// Public PLT files: the shapes of a conversion cover exactly the import
// library's ring bounds (y negated).
#include "convert/import_file.h"
#include "import_fixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace convert_test;

namespace {

namespace fs = std::filesystem;

struct RingBounds {
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The bounds are copied out as plain numbers before impReleaseFile, so nothing returned refers to
// the loaded result. A null layers pointer leaves any false.
RingBounds LibraryBounds(const fs::path& path)
{
    RingBounds b;
    const ImportResult* r = impLoadFile(path.c_str(), 1016.0);
    if (r->layers != nullptr) {
        b.any = true;
        // The range starts inverted so that the first point met can set all four limits.
        b.minX = b.minY = 1e300;
        b.maxX = b.maxY = -1e300;
        GetPathLayersBounds(r->layers, &b.minX, &b.minY, &b.maxX, &b.maxY);
    }
    impReleaseFile();
    return b;
}

TEST(SamplePlt, ShapeBoundsEqualTheRingBounds)
{
    const fs::path folder = fs::path(QM_SAMPLES_DIR) / "plt";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no sample folder " << folder;
    int compared = 0;
    for (const char* name : {"1152.plt", "HSG_ISO.plt", "PLOTFILE.plt", "spectrum.plt", "test.plt"}) {
        const fs::path path = folder / name;
        if (!fs::exists(path))
            continue;
        SCOPED_TRACE(name);
        const RingBounds ring = LibraryBounds(path);
        OwnedList out;
        const ImportFileResult result = ReadImportFile(path, out.list);
        EXPECT_EQ(result.kind, ImportKind::Drawing);
        EXPECT_EQ(result.status, ImportStatus::Ok);
        // No rings in the library's result means the conversion must draw nothing either; such a
        // file does not count as compared.
        if (!ring.any) {
            EXPECT_TRUE(out.list.IsEmpty());
            continue;
        }
        ASSERT_FALSE(out.list.IsEmpty());
        const qm::RectF shapes = out.list.GetBoundsF();
        // For a drawing reaching 500 the margin is 5e-4 + 1e-3 = 1.5e-3.
        const double tolerance = 1e-6 * std::max({std::fabs(ring.maxX), std::fabs(ring.maxY), 1.0}) + 1e-3;
        EXPECT_NEAR(shapes.x, ring.minX, tolerance);
        EXPECT_NEAR(shapes.right(), ring.maxX, tolerance);
        // Negating y swaps the edges: rings from 10 to 40 become shapes from -40 to -10.
        EXPECT_NEAR(shapes.y, -ring.maxY, tolerance);
        EXPECT_NEAR(shapes.bottom(), -ring.minY, tolerance);
        ++compared;
    }
    // Missing samples are passed over above, so this fails a run in which none was compared.
    EXPECT_GT(compared, 0);
}

} // namespace
