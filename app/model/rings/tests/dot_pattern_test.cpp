#include "ring_fixture.h"
