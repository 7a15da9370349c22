#include "Actions/EffectWriter/EffectWriterRowTable.h"

// No row: the panel's result goes to the timeline as connected audio clips
// (DualSystemSyncApply), not as an effect row.
ORYN_EFFECT_WRITER_ROWS(ORYNDualSystemSyncPanel)
{
    (void)registry;
}
