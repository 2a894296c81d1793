#include "rings/path_ring.h"
