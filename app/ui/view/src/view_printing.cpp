/*
 * Draws the scene on a printer page and runs the print, preview and page setup dialogs. All three
 * dialogs work on the same QPrinter, so settings accepted in one carry over to the next, and both
 * printing and preview draw through PrintDrawing.
 */
#include "view/view_printing.h"

#include "view/qt_canvas.h"
#include "view/scene_renderer.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

ViewGeometry PageGeometry(const ViewGeometry& view, int pageWidth, int pageHeight)
{
    ViewGeometry page;
    // Takes just the table size from the screen view; its zoom and scroll do not reach the page.
    page.Resize(pageWidth, pageHeight, view.tableWidth, view.tableHeight);
    return page;
}

void PrintDrawing(QPrinter& printer, const ViewGeometry& view)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // Valid only after begin succeeds, since the size comes from the device being painted on.
    const QRect area = painter.viewport();
    const ViewGeometry page = PageGeometry(view, area.width(), area.height());
    const SceneScale scale(page);
    SceneInputs inputs = CurrentSceneInputs(true);
    inputs.invertHandles = false; // a printer cannot invert what lies beneath
    BitmapCache bitmaps;
    RenderScene(painter, page, inputs, bitmaps, QRect(0, 0, area.width(), area.height()));
    painter.end();
}

ViewPrinting::ViewPrinting(QWidget& parent)
    : parent_(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    printer_->setPageOrientation(QPageLayout::Landscape);
}

ViewPrinting::~ViewPrinting() = default;

bool ViewPrinting::Print(const ViewGeometry& view)
{
    // The result tells whether the dialog was accepted, not how the printing went.
    QPrintDialog dialog(printer_.get(), &parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    PrintDrawing(*printer_, view);
    return true;
}

void ViewPrinting::PrintPreview(const ViewGeometry& view)
{
    QPrintPreviewDialog dialog(printer_.get(), &parent_);
    // The view is captured by value, so repeated repaints use the geometry from when the preview
    // opened.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [view](QPrinter* printer) { PrintDrawing(*printer, view); });
    dialog.exec();
}

void ViewPrinting::PrintSetup()
{
    QPageSetupDialog dialog(printer_.get(), &parent_);
    dialog.exec();
}
