// The one renderer of the drawing view, for the screen, the printer and
// grabs. Paint order: background, table grid and frame (client pixels),
// then in view pixels the drawing with its array copies, the datum marker
// and the selection handles. Tool feedback and the simulation trail are
// layers the view paints above this.
#pragma once

#include "path2d/geometry.h"
#include "settings/project_params.h"
#include "view/outline_cache.h"
#include "view/view_geometry.h"

#include <QColor>
#include <QRect>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class BitmapCache;
class CSelectShape;
class CShape;
class CShapeList;
class QImage;
class QPainter;

inline const QColor kViewBackground(240, 250, 253);

struct SceneInputs {
    const CShapeList* shapes = nullptr;
    const CSelectShape* selection = nullptr;
    bool shapesShown = true;
    int boundsOnly = 0;          // IfShowArrayBound
    ArrayParamBlock array;       // g_ArrayParam
    int laserHeadPos = 0;        // LaserHeadPos
    UserOriginBlock userOrigin;  // g_UserOrigin
    // Whether the surface can invert pixels (raster images); the printer
    // draws the handles in black instead.
    bool invertHandles = true;
    // The shapes' union bounds when already known (device mm).
    std::optional<qm::RectF> shapesBox;
    // When set, the drawings of the shapes at this zoom, kept from paint to
    // paint and drawn straight into the pixels of an image. Changed on the
    // GUI thread only; bands only draw the drawings their bins hold.
    OutlineCache* outlines = nullptr;
    // A shape, whether it is too small for more than a point, and its
    // drawing from the outlines (null figures: it draws itself).
    struct Candidate {
        const CShape* shape;
        bool point;
        OutlineCache::Stored drawing;
    };
    // The shapes worth culling in some rows of the client, in list order.
    struct Bin {
        QRect rows;
        std::vector<Candidate> shapes;
    };
    // When set, the bins drawn here in place of the whole list (not for
    // array copies, which draw the whole list).
    std::optional<std::span<const Bin>> bins;
};

// The inputs from the settings and the document's globals.
SceneInputs CurrentSceneInputs(bool shapesShown);

// The box of the drawing with its array copies (device mm), from the
// drawing's own box; counts below 1 count as 1.
qm::RectF ArrayOutputBox(const qm::RectF& drawing, const ArrayParamBlock& array);

// Where the datum marker sits, in device mm: the user origin when set,
// else the anchor of the box for LaserHeadPos 0..8 (others: the centre).
qm::PointF DatumMarkerPoint(const qm::RectF& outputBox, int laserHeadPos, const UserOriginBlock& userOrigin);

// Renders into `painter` (client pixels) the part `clip` of the scene:
// shapes outside it are skipped, and the painter is clipped to it unless
// clipPainter is false. g_DrawScale must match `geometry` (SceneScale).
void RenderScene(QPainter& painter, const ViewGeometry& geometry, const SceneInputs& inputs, BitmapCache& bitmaps,
                 const QRect& clip, bool clipPainter = true);

// Renders the whole scene into `image` (client size, RGB32), in `bands`
// horizontal bands on threads when bands > 1. The bounds of every shape are
// filled on the calling thread first; the threads only read the model.
// With inputs.outlines, the drawings of the shapes not used are dropped.
void RenderSceneImage(QImage& image, const ViewGeometry& geometry, const SceneInputs& inputs, BitmapCache& bitmaps,
                      int bands);

// Sets g_DrawScale for a geometry and puts the old value back at the end.
class SceneScale {
public:
    explicit SceneScale(const ViewGeometry& geometry);
    ~SceneScale();
    SceneScale(const SceneScale&) = delete;
    SceneScale& operator=(const SceneScale&) = delete;

private:
    double saved_;
};
