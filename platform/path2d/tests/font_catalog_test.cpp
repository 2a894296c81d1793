/*
 * Tests the lookups of the font catalogue against the fixture's small set of fonts, where the
 * answers are known. An exact lookup by family name returns null rather than a similar font, while
 * resolving a name may settle on a substitute, and fallback searches for a face by code point.
 * Family names follow the language the catalogue was made with.
 */
#include "font_fixture.h"

#include <algorithm>

namespace {

TEST_F(FontTest, FamilyListHoldsEachOutlineFamilyOnce)
{
    REQUIRE_CATALOG();
    const std::vector<std::string> en = catalog->Families();
    EXPECT_EQ(std::count(en.begin(), en.end(), "DejaVu Sans"), 1);
    for (const char* name : {"FreeSans", "WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"})
        EXPECT_EQ(std::count(en.begin(), en.end(), name), 1) << name;
    EXPECT_EQ(en.size(), 4u);
    for (std::size_t i = 1; i < en.size(); ++i)
        EXPECT_FALSE(qm::SameFamilyName(en[i - 1], en[i]));
    // Equal addresses show that a second call returns the same list instead of building another.
    EXPECT_EQ(&catalog->Families(), &catalog->Families()) << "cached";
    EXPECT_EQ(catalog->Families(), en);

    const auto zh = MakeCatalog("zh-cn");
    ASSERT_TRUE(zh);
    const std::vector<std::string> names = zh->Families();
    EXPECT_EQ(std::count(names.begin(), names.end(), "文泉驿微米黑"), 1) << "the Chinese name in a Chinese UI";
    EXPECT_EQ(std::count(names.begin(), names.end(), "WenQuanYi Micro Hei"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "DejaVu Sans"), 1) << "English where no local name exists";
}

TEST_F(FontTest, LookupTakesOnlyTheFamilyAskedFor)
{
    REQUIRE_CATALOG();
    qm::GlyphOutliner* dejavu = catalog->FindFamily("DejaVu Sans");
    ASSERT_NE(dejavu, nullptr);
    EXPECT_EQ(dejavu->File(), qm::testfonts::kDejaVuSans);
    EXPECT_EQ(catalog->FindFamily("dejavu SANS"), dejavu) << "case aside";
    EXPECT_EQ(catalog->FindFamily("Arial"), nullptr) << "a substitute is not the family";
    EXPECT_EQ(catalog->FindFamily("No Such Family"), nullptr);
    EXPECT_EQ(catalog->FindFamily("DejaVu"), nullptr) << "a prefix is not the family";

    qm::GlyphOutliner* mono = catalog->FindFamily("WenQuanYi Micro Hei Mono");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->Index(), 1) << "the second face of the collection";

    // Unlike FindFamily, which gave null for this name, ResolveFamily has to answer with a family
    // from the list.
    const std::string resolved = catalog->ResolveFamily("Arial");
    const auto& families = catalog->Families();
    EXPECT_NE(std::find(families.begin(), families.end(), resolved), families.end()) << resolved;
    EXPECT_EQ(catalog->ResolveFamily("FreeSans"), "FreeSans");
}

TEST_F(FontTest, FallbackFindsAFaceThatMapsTheCodePoint)
{
    REQUIRE_CATALOG();
    qm::GlyphOutliner* han = catalog->Fallback(0x4E2D, "DejaVu Sans");
    ASSERT_NE(han, nullptr);
    EXPECT_EQ(han->File(), qm::testfonts::kWenQuanYi);
    EXPECT_TRUE(han->HasGlyph(0x4E2D));
    EXPECT_EQ(catalog->Fallback(0x4E2D, "DejaVu Sans"), han) << "cached";
    // No test font maps this code point, so the search must end with null instead of a face that
    // lacks the glyph.
    EXPECT_EQ(catalog->Fallback(0x10FFFD, "DejaVu Sans"), nullptr);
    EXPECT_EQ(catalog->OpenFace("/nonexistent/font.ttf", 0), nullptr);
    EXPECT_EQ(qm::FontCatalog::LanguageTag(1), "zh-cn");
    EXPECT_EQ(qm::FontCatalog::LanguageTag(0), "en");
}

} // namespace
