// A font catalogue over the three test fonts; a missing font file fails the test.
#pragma once

#include "path2d/font_catalog.h"
#include "test_fonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Each test gets its own English catalogue from SetUp. It stays null when a font file or the
// configuration is missing, so tests check it before use.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override { catalog = MakeCatalog("en"); }

    static std::unique_ptr<qm::FontCatalog> MakeCatalog(const std::string& language)
    {
        const auto missing = qm::testfonts::MissingFiles();
        for (const std::string& f : missing)
            ADD_FAILURE() << "missing test font " << f;
        if (!missing.empty())
            return nullptr;
        FcConfig* config = qm::testfonts::MakeConfig();
        if (!config) {
            ADD_FAILURE() << "fontconfig cannot take the test fonts";
            return nullptr;
        }
        auto made = std::make_unique<qm::FontCatalog>(config, language);
        FcConfigDestroy(config); // the catalogue holds its own reference
        return made;
    }

    // Throws instead of returning null, since a reference needs a face; GoogleTest reports the
    // exception as a failure of the test.
    qm::GlyphOutliner& Face(const char* family)
    {
        qm::GlyphOutliner* face = catalog ? catalog->FindFamily(family) : nullptr;
        if (!face)
            throw std::runtime_error(std::string("no face for ") + family);
        return *face;
    }

    std::unique_ptr<qm::FontCatalog> catalog;
};

// A macro, because ASSERT_TRUE returns from the function it is written in and so has to stand in
// the test body itself.
#define REQUIRE_CATALOG() ASSERT_TRUE(catalog) << "no font catalogue"
