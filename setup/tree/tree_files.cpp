// Writes the files the shipped tree needs beside the programs: syscfg.ini
// with the built-in defaults and the product name, and the icons title.ico
// (the program) and file.ico (its project files).
#include "config/config_files.h"
#include "inifile/ini_file.h"
#include "settings/sys_config.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <string>

namespace {

// Positions and pen widths are fractions of the size, so the drawing scales as a whole: at 48 the
// beam is 4.8 pixels wide and the page outline 2.
QImage Icon(int size, bool document)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    if (document) {
        QPainterPath page;
        page.moveTo(s * 0.2, s * 0.06);
        // The top edge stops at 0.62 and slants down to 0.82, 0.26, which cuts off the page's
        // upper right corner.
        page.lineTo(s * 0.62, s * 0.06);
        page.lineTo(s * 0.82, s * 0.26);
        page.lineTo(s * 0.82, s * 0.94);
        page.lineTo(s * 0.2, s * 0.94);
        page.closeSubpath();
        p.setPen(QPen(QColor(60, 60, 70), s / 24));
        p.setBrush(QColor(250, 250, 250));
        p.drawPath(page);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 44, 52));
        p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
    }
    // A beam falling on a spark.
    p.setPen(QPen(QColor(230, 40, 40), s / 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.5, s * 0.18), QPointF(s * 0.5, s * 0.66));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 40));
    // Drawn after the beam to cover its lower end: the circle's top is at 0.74 - 0.12 = 0.62,
    // above the beam's end at 0.66.
    p.drawEllipse(QPointF(s * 0.5, s * 0.74), s * 0.12, s * 0.12);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <product name>\n", argv[0]);
        return 2;
    }
    // Must be set before the application object is created, which loads the platform plugin; it
    // lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string folder = std::string(argv[1]) + "/";
    const std::string syscfg = folder + kSysConfigFileName;
    if (!WriteSysConfigFile(syscfg, SysConfig{}))
        return 1;
    CIniFile ini;
    // The defaults are already on disk, so this reopens the file to set just the version. A zero
    // from WriteString or a failed Flush ends the run with 1, while 2 is kept for wrong arguments.
    ini.SetPathName(syscfg.c_str());
    if (ini.WriteString("BaseInfo", "Version", argv[2]) == 0 || !ini.Flush())
        return 1;
    if (!Icon(48, false).save(QString::fromStdString(folder + "title.ico"), "ICO") ||
        !Icon(48, true).save(QString::fromStdString(folder + "file.ico"), "ICO"))
        return 1;
    return 0;
}
