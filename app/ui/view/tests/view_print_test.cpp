/*
 * Checks the view's printing: the geometry made for a page keeps the table's aspect and stays on
 * the page, and a drawing printed to a PDF gives one page. Both tests show the view first, since
 * its geometry is the input of the print functions.
 */
#include "view_fixture.h"

#include "view/view_printing.h"

#include "qm_test/temp_folder.h"

#include <QPrinter>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

using viewtest::ViewFixture;

class ViewPrint : public ViewFixture {};

TEST_F(ViewPrint, PageGeometryFitsTheTableWithItsAspect)
{
    Show(400, 300);
    for (const auto& [w, h] : {std::pair{9000, 6000}, std::pair{6000, 9000}, std::pair{12000, 2000}}) {
        SCOPED_TRACE(w);
        const ViewGeometry page = PageGeometry(view.Geometry(), w, h);
        EXPECT_NEAR(page.tablePixelsX / page.tablePixelsY, 900.0 / 600.0, 1e-9);
        EXPECT_GE(page.originX, 0.0);
        EXPECT_LE(page.originX + page.tablePixelsX, w);
        EXPECT_LE(page.originY, h);
        EXPECT_GE(page.originY - page.tablePixelsY, 0.0);
        // originY is the table's bottom edge and rows grow downwards, so the tight side shows as a
        // margin of exactly 30 at the left or at the bottom.
        EXPECT_TRUE(page.originX == 30.0 || page.originY == h - 30.0);
    }
}

TEST_F(ViewPrint, APdfHasOnePage)
{
    AddSquare(100, -200, 50);
    Show(800, 600);
    qm::test::TempFolder folder;
    const std::string path = folder.File("drawing.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    const double before = g_DrawScale;
    PrintDrawing(printer, view.Geometry());
    EXPECT_EQ(g_DrawScale, before); // the view's scale is back
    std::ifstream in(path, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    // The [^s] keeps the page tree's own /Type /Pages out of the count.
    const std::regex page("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
}

} // namespace
