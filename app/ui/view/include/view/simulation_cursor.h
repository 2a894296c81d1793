// The animated simulation: a cursor over the ring of simulation paths that
// draws the head's path pixel by pixel, a budget of pixels a tick, in the
// order the machine works it: from the datum to the first object, along
// every segment, from object to object and layer to layer, and back to the
// datum. Free of any UI toolkit: a tick returns the pixels to set.
#pragma once

#include "rings/path_ring.h"

#include <cstdint>
#include <functional>
#include <vector>

// Pixels a tick for the SimulateSpeedLevel setting: half the level (at
// most 50) truncated, at least 1.
int SimulationPixelBudget(int speedLevel);

// 0xRRGGBB of a layer's strokes by its work mode: engrave and grade
// engrave red, everything else (cut, hole, unknown) pale blue.
std::uint32_t SimulationColour(int workMode);

// The view's mapping at the time of a tick.
struct SimulationMapping {
    double mmPerPixel = 1.0;
    double originX = 0.0;
    double originY = 0.0;
};

struct SimulationPixel {
    int x = 0; // client pixels
    int y = 0;
    std::uint32_t rgb = 0;
    friend bool operator==(const SimulationPixel&, const SimulationPixel&) = default;
};

class SimulationCursor {
public:
    // Starts at the ring's first layer with objects (the ring stays the
    // caller's); layers and objects without segments are skipped. Nothing
    // runs for a ring without any segment.
    void Start(const PathLayer* ring, double datumX, double datumY);
    void Stop();
    bool Running() const { return running_; }

    // Draws up to `budget` pixels. colourOf gives 0xRRGGBB for a PathLayer's
    // layer number and is asked for every stroke piece.
    void Tick(int budget, const SimulationMapping& mapping, const std::function<std::uint32_t(int)>& colourOf,
              std::vector<SimulationPixel>& out);

private:
    struct Stroke {
        float sx = 0, sy = 0, ex = 0, ey = 0;
    };
    // A pixel walk along the current stroke; true when it is finished.
    bool Walk(int& budget, const SimulationMapping& m, std::uint32_t rgb, std::vector<SimulationPixel>& out);
    void NextStroke();
    const PathObject* NextObject(const PathObject* object);

    const PathLayer* head_ = nullptr;
    const PathLayer* layer_ = nullptr;
    const PathObject* object_ = nullptr;
    const PathSegment* segment_ = nullptr;
    Stroke stroke_;
    float progress_ = 0.0f; // along the main axis, device units
    double datumX_ = 0.0;
    double datumY_ = 0.0;
    bool running_ = false;
};
