// CPreviewWnd: the open dialog's preview pane. It shows a white box with a
// frame and, while the preview is valid, the picture the loader rendered.
#pragma once

#include "path2d/geometry.h"

#include <QImage>
#include <QWidget>

#include <functional>

class CShapeList;

namespace qm::ui {

class CPreviewWnd : public QWidget {
public:
    explicit CPreviewWnd(QWidget* parent = nullptr);

    void SetPicture(QImage picture);
    void SetValid(bool valid);
    bool Valid() const { return valid_; }
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool valid_ = false;
};

// The shapes' outlines fitted into a transparent picture of the pane's size
// (5-pixel margins, centred); a null picture when nothing is drawn, or when
// stop(), asked now and then while drawing, said true. Safe on any thread.
QImage RenderPreview(const CShapeList& shapes, const RectF& bounds, QSize pane,
                     const std::function<bool()>& stop = {});

} // namespace qm::ui
