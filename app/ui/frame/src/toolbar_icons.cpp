/*
 * Paints the picture for a command id at run time instead of loading an image. CommandIcon first
 * asks LayerButtonColour: a value of zero or more gives a plain swatch, and a negative one sends
 * the id on to Draw. Draw picks hand-placed shapes by id, turns one run of ids into alignment
 * pictures and gives the remaining ids a letter tile. Coordinates are pixels on a grid of about 16
 * by 15 with y growing downwards, so another icon size would need new numbers.
 */
#include "frame/toolbar_icons.h"

#include "frame/command_table.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

namespace {

const QColor kInk(40, 40, 40);
const QColor kBlue(30, 90, 200);
const QColor kRed(200, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kFolder(230, 190, 80);

// The outline cuts the top right corner from (10, 1) to (13, 4); the two lines then meet at (10,
// 4) and close that cut into a folded corner.
void Page(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

// The lens is centred on (6, 6), where the minus stroke crosses the optional upright one to make a
// plus. The handle starts at (9, 9), just inside the rim, so no gap shows.
void Magnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.drawLine(QPointF(9, 9), QPointF(14, 14));
    p.setPen(QPen(kInk, 1));
    p.drawLine(4, 6, 8, 6);
    if (plus)
        p.drawLine(6, 4, 6, 8);
}

// The head is a triangle with its tip on `to`, its base a third of the way back and n as the
// sideways half width. From (1, 8) to (9, 8), d is (8, 0), n is (0, 2) and d / 3 rounds to (3, 0),
// so the base corners are (6, 10) and (6, 6). The division for n truncates: if both parts of d are
// below 4 in size, n is zero and the head shrinks to a line.
void Arrow(QPainter& p, QPoint from, QPoint to, const QColor& colour)
{
    p.setPen(QPen(colour, 1.5));
    p.drawLine(from, to);
    p.setBrush(colour);
    const QPoint d = to - from;
    const QPoint n(-d.y() / 4, d.x() / 4);
    p.drawPolygon(QPolygon({to, to - d / 3 + n, to - d / 3 - n}));
}

// Modes 0 to 3 set two bars against a line at the left, right, top and bottom; 4 and 5 centre them
// on an upright and a level line. Any other mode, in practice 6, nests a red box in a blue one,
// both centred on (7.5, 7).
void AlignBars(QPainter& p, int mode)
{
    p.setPen(kInk);
    p.setBrush(kBlue);
    switch (mode) {
    case 0: p.drawLine(1, 1, 1, 14); p.drawRect(2, 3, 10, 3); p.drawRect(2, 9, 6, 3); break;
    case 1: p.drawLine(14, 1, 14, 14); p.drawRect(3, 3, 10, 3); p.drawRect(7, 9, 6, 3); break;
    case 2: p.drawLine(1, 1, 14, 1); p.drawRect(3, 2, 3, 10); p.drawRect(9, 2, 3, 6); break;
    case 3: p.drawLine(1, 13, 14, 13); p.drawRect(3, 2, 3, 10); p.drawRect(9, 6, 3, 6); break;
    case 4: p.drawLine(7, 0, 7, 14); p.drawRect(2, 3, 11, 3); p.drawRect(4, 9, 7, 3); break;
    case 5: p.drawLine(1, 7, 14, 7); p.drawRect(3, 2, 3, 11); p.drawRect(9, 4, 3, 7); break;
    default: p.drawRect(2, 2, 11, 10); p.setBrush(kRed); p.drawRect(5, 5, 5, 4); break;
    }
}

void Letter(QPainter& p, QChar letter, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 3, 3);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    // Text is drawn with the pen, which was off so that the tile got no outline.
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QString(letter));
}

// Expects a fresh painter: several cases set a pen but no brush and rely on Qt's default of no
// fill to stay hollow.
void Draw(QPainter& p, int id)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (id) {
    case 57600: Page(p); break;
    case 57601:
        p.setPen(kInk);
        p.setBrush(kFolder);
        p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
        break;
    case 57603:
        p.setPen(kInk);
        p.setBrush(kBlue);
        p.drawRect(1, 1, 13, 13);
        p.setBrush(kPaper);
        p.drawRect(4, 1, 7, 5);
        p.drawRect(3, 9, 9, 5);
        break;
    case 32771: Page(p); Arrow(p, QPoint(1, 8), QPoint(9, 8), kBlue); break;
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 30 and sweeping 300 leaves a 60 degree gap on the right, beside the arrow.
    case 32775: p.setPen(QPen(kBlue, 1.5)); p.drawArc(QRectF(2, 2, 11, 11), 30 * 16, 300 * 16); Arrow(p, QPoint(11, 2), QPoint(13, 6), kBlue); break;
    case 32776:
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(3, 13), QPoint(6, 10), QPoint(9, 14), QPoint(11, 13), QPoint(8, 9), QPoint(12, 9)}));
        break;
    case 32779: Magnifier(p, true); break;
    case 32778: Magnifier(p, false); break;
    case 32780:
        Arrow(p, QPoint(8, 7), QPoint(8, 1), kInk); Arrow(p, QPoint(8, 7), QPoint(8, 14), kInk);
        Arrow(p, QPoint(8, 7), QPoint(1, 7), kInk); Arrow(p, QPoint(8, 7), QPoint(15, 7), kInk);
        break;
    case 32781: p.setPen(kInk); p.setBrush(QColor(240, 250, 253)); p.drawRect(1, 2, 13, 10); Magnifier(p, false); break;
    case 32782: p.setPen(kInk); p.setBrush(Qt::NoBrush); p.drawRect(1, 1, 13, 12); p.setBrush(kRed); p.drawEllipse(4, 4, 7, 6); break;
    case 57643: Arrow(p, QPoint(13, 9), QPoint(2, 9), kBlue); break;
    case 57644: Arrow(p, QPoint(2, 9), QPoint(13, 9), kBlue); break;
    case 32784: p.setPen(QPen(kInk, 1.5)); p.drawLine(2, 13, 13, 2); break;
    case 32785: p.setPen(QPen(kInk, 1.5)); p.drawRect(2, 3, 11, 9); break;
    case 32786: p.setPen(QPen(kInk, 1.5)); p.drawPolyline(QPolygon({QPoint(1, 13), QPoint(5, 3), QPoint(10, 10), QPoint(14, 2)})); break;
    case 32787: p.setPen(QPen(kInk, 1.5)); p.drawEllipse(QRectF(1.5, 3, 12, 9)); break;
    case 32790: p.setPen(QPen(kBlue, 1.5)); p.drawArc(QRectF(2, 2, 11, 11), 90 * 16, 270 * 16); Arrow(p, QPoint(4, 2), QPoint(8, 2), kBlue); break;
    // The hollow triangle mirrors the filled one across the line x = 7: each x becomes 14 - x, so
    // 1 turns into 13. The next case does the same across y = 7.
    case 32792: p.setPen(kInk); p.drawLine(7, 0, 7, 14); p.setBrush(kBlue); p.drawPolygon(QPolygon({QPoint(6, 3), QPoint(1, 11), QPoint(6, 11)})); p.setBrush(Qt::NoBrush); p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(13, 11), QPoint(8, 11)})); break;
    case 32791: p.setPen(kInk); p.drawLine(0, 7, 15, 7); p.setBrush(kBlue); p.drawPolygon(QPolygon({QPoint(3, 6), QPoint(11, 1), QPoint(11, 6)})); p.setBrush(Qt::NoBrush); p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(11, 13), QPoint(11, 8)})); break;
    case 32795: p.setPen(kInk); p.drawLine(2, 12, 12, 3); p.setBrush(kRed); p.drawRect(1, 11, 3, 3); p.drawRect(11, 2, 3, 3); break;
    case 32793: p.setPen(kInk); p.setBrush(Qt::NoBrush); p.drawRect(1, 5, 8, 8); Arrow(p, QPoint(6, 8), QPoint(14, 1), kBlue); break;
    case 32789: p.setPen(kInk); p.setBrush(kBlue); p.drawRect(1, 1, 5, 5); p.drawRect(9, 1, 5, 5); p.drawRect(1, 8, 5, 5); p.drawRect(9, 8, 5, 5); break;
    case 32783: p.setPen(kInk); p.setBrush(Qt::NoBrush); p.drawRect(1, 1, 13, 12); p.setBrush(kBlue); p.drawRect(5, 5, 5, 4); break;
    case 32807: p.setPen(kInk); p.setBrush(Qt::black); p.drawRect(1, 2, 7, 10); p.setBrush(kPaper); p.drawRect(8, 2, 6, 10); break;
    case 32886: p.setPen(QPen(kInk, 1)); p.drawRect(4, 4, 7, 6); p.setPen(QPen(kRed, 1)); p.drawRect(1, 1, 13, 12); break;
    // Control points above and below the ends bend the curve into an S. The braces are needed
    // because a switch may not jump past the initialised path to a later label.
    case 32804: p.setPen(QPen(kInk, 1.5)); { QPainterPath path(QPointF(1, 12)); path.cubicTo(5, -2, 10, 17, 14, 3); p.drawPath(path); } break;
    case 32877: p.setPen(kInk); p.setBrush(QColor(40, 160, 60)); p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 7), QPoint(4, 12)})); break;
    default:
        // 32797 to 32803 become modes 0 to 6.
        if (id >= 32797 && id <= 32803) {
            AlignBars(p, id - 32797);
        } else {
            const CommandRow* row = FindCommand(id);
            // An id without a table row, or with an empty key, shows a question mark.
            const QChar first = row != nullptr && row->key[0] != '\0' ? QChar::fromLatin1(row->key[0]) : QChar('?');
            Letter(p, first, id == 32891 || id == 32892 ? kBlue : QColor(90, 110, 140));
        }
        break;
    }
}

} // namespace

QIcon CommandIcon(int id)
{
    QPixmap pixmap(kToolbarIconSize);
    // A new pixmap holds undefined pixels, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const long colour = LayerButtonColour(id);
    // Zero counts as a colour, black; a negative value alone means that the id has no layer
    // colour.
    if (colour >= 0) {
        painter.setPen(QColor(60, 60, 60));
        // This QColor constructor ignores the alpha byte, so a value such as 0xFF0000 comes out
        // opaque.
        painter.setBrush(QColor(static_cast<QRgb>(colour)));
        painter.drawRect(1, 1, 13, 12);
    } else {
        Draw(painter, id);
    }
    // Painting must be finished before the icon takes its copy of the pixmap.
    painter.end();
    QIcon icon(pixmap);
    // The layer buttons keep their colour when disabled, as one picture
    // serves every state.
    if (colour >= 0)
        icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}
