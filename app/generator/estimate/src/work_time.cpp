/*
 * Estimates the duration of straight runs and of whole segment rings. The ring function adds up
 * segment lengths and passes each finished run to the single-run formula, which assumes a start
 * and a stop at rest.
 */
#include "estimate/work_time.h"

#include <cmath>

namespace {

bool UsableRate(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

float EstimateRunTime(float L, float v, float a)
{
    if (!UsableRate(v) || !UsableRate(a) || !(L > 0.0f))
        return 0.0f;
    // Speeding up and braking take v * v / (2a) each, so d is their sum. A run no longer than d
    // peaks at its midpoint, and each half takes sqrt(L / a).
    const float d = v * v / a;
    if (L > d)
        return (L - d) / v + 2.0f * v / a;
    return 2.0f * std::sqrt(L / a);
}

float EstimatePathTime(const PathObject* object, float v, float a)
{
    if (object == nullptr || object->segments == nullptr || !UsableRate(v) || !UsableRate(a))
        return 0.0f;
    const PathSegment* head = object->segments;
    float run = 0.0f;
    float total = 0.0f;
    float prevUx = 0.0f;
    float prevUy = 0.0f;
    double prevX = head->startX;
    double prevY = head->startY;
    const PathSegment* s = head;
    do {
        const auto dx = static_cast<float>(s->endX - prevX);
        const auto dy = static_cast<float>(s->endY - prevY);
        const float length = std::sqrt(dx * dx + dy * dy);
        run += length;
        float ux = prevUx;
        float uy = prevUy;
        if (length > 0.0f) {
            ux = dx / length;
            uy = dy / length;
        }
        // The length is already in run, so the turning segment counts towards the run it closes.
        if (std::fabs(ux - prevUx) > 1.0f || std::fabs(uy - prevUy) > 1.0f) {
            total += EstimateRunTime(run, v, a);
            run = 0.0f;
        }
        prevX = s->endX;
        prevY = s->endY;
        prevUx = ux;
        prevUy = uy;
        s = s->next;
    } while (s != head);
    return total + EstimateRunTime(run, v, a);
}
