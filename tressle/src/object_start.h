// Start-point choices: where a closed object starts and which way an open
// object runs. Distances are squared; ties go to the candidate met first.
#pragma once

#include <vector>

#include "path_point.h"

namespace tressle {

struct StartChoice {
    PathSegment* segment = nullptr; // becomes the head (or, reversed, the old tail)
    bool reverse = false;
    double distance = 0.0; // squared distance from the current point to the start
};

// Without autoStart: the first segment as it is. With it: a closed object's
// segment start nearest to p, or an open object reversed when its end point
// is strictly nearer than its start point.
StartChoice ChooseObjectStart(PathObject* object, bool autoStart, PathPoint p);

// A closed object's choice: the segment start of its ring nearest to p, the
// first met from the head on ties.
StartChoice NearestSegmentStart(PathSegment* head, PathPoint p);

// Makes the choice real: reverses the object or makes the segment its head.
void ApplyStartChoice(PathObject* object, const StartChoice& choice);

void ApplyNearestStart(PathObject* object, PathPoint p);

// Walk the objects in order from p, each object's end point becoming the next p.
void ChooseNearestStarts(const std::vector<PathObject*>& objects, PathPoint p);
// A closed object starts at its segment start strictly farthest from p; open
// objects stay as they are.
void ChooseFarthestStarts(const std::vector<PathObject*>& objects, PathPoint p);

} // namespace tressle
