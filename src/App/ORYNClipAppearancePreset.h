#pragma once

// The preset lives with the timeline panel, which offers it too.
#include "TimelineCanvas/ORYNClipAppearancePreset.h"
