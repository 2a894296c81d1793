// Work paths grouped by layer: one PathLayer per output layer, in output
// order, numbered with its slot in g_LayerTable. Cut layers get their ordered
// outlines with the cut overlap, hole layers their hole points, engrave and
// grade-engrave layers the scan lines of their outlines and images. The
// shapes of the list are cloned and never changed; every library result is
// copied and released at once. The caller owns the ring (FreePathLayers).
//
// An open outline on an engrave layer is reported once per call (message,
// then the job is marked aborted) and engraved all the same. A cancel seen
// between shapes or layers ends the call with a null ring.
#pragma once

#include "builder/tressle_calls.h"
#include "rings/path_ring.h"
#include "worker/worker_services.h"

class CShapeList;

PathLayer* BuildLayerWorkPaths(float flatness, const CShapeList& list, WorkerServices& services,
                               const TressleCalls& tressle = LibraryTressleCalls());

// The same for the simulation: flatness 0.05, every layer repeated for its
// passes, every mode but engrave and grade engrave taken as cut without
// overlap, scan lines at least 0.1 mm apart, no back-lash or grey steps.
PathLayer* BuildSimulationPaths(const CShapeList& list, WorkerServices& services,
                                const TressleCalls& tressle = LibraryTressleCalls());
