// Print, Print Preview and Print Setup of the drawing view on one printer:
// one page with the table and the drawing fitted to the printable area,
// aspect kept, drawn by the view's renderer.
#pragma once

#include "view/view_geometry.h"

#include <memory>

class QPrinter;
class QRect;
class QWidget;

// The view mapping that fits the table into a page of this size (device
// pixels of the printer), the zoom and table size otherwise of `view`.
ViewGeometry PageGeometry(const ViewGeometry& view, int pageWidth, int pageHeight);

// Draws the page onto the printer (the document's current drawing).
void PrintDrawing(QPrinter& printer, const ViewGeometry& view);

class ViewPrinting {
public:
    explicit ViewPrinting(QWidget& parent);
    ~ViewPrinting();

    QPrinter& Printer() { return *printer_; }
    // The print dialog, then the page; false when cancelled.
    bool Print(const ViewGeometry& view);
    void PrintPreview(const ViewGeometry& view);
    void PrintSetup();

private:
    QWidget& parent_;
    std::unique_ptr<QPrinter> printer_;
};
