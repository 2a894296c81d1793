/*
 * Decodes an icon file image by image, drops those that are unreadable, not square or of a size
 * already taken, and encodes the rest as PNG.
 */
#include "setup_ui/icon_images.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace qm::setup {

std::vector<IconImage> IconImages(const std::string& path)
{
    std::vector<IconImage> images;
    QImageReader reader(QString::fromStdString(path));
    // imageCount() can be 0 or -1, so one read is still tried; for a missing file it gives a null
    // image and the list stays empty.
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull() || image.width() != image.height())
            continue;
        const bool seen = std::any_of(images.begin(), images.end(),
                                      [&](const IconImage& e) { return e.size == image.width(); });
        if (seen)
            continue;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.save(&buffer, "PNG"))
            images.push_back({image.width(), png.toStdString()});
    }
    std::sort(images.begin(), images.end(), [](const IconImage& a, const IconImage& b) { return a.size > b.size; });
    return images;
}

} // namespace qm::setup
