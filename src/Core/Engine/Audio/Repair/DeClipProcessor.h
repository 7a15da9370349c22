#pragma once

#include "Core/Engine/Audio/Repair/BlockRepairProcessor.h"

namespace oryn {

/// De-Clip: each run of 3 or more samples at or above 0.999 in magnitude (per
/// channel) is redrawn by the cubic through the two samples either side of it, so
/// a flattened peak gets its curve back (and may go above full scale, which the
/// float output keeps). Runs longer than 5 ms are left alone (not clipping).
class DeClipProcessor : public BlockRepairProcessor {
public:
    static constexpr float kClipLevel = 0.999f;
    static constexpr int kMinRun = 3;

    int repaired() const { return m_repaired; }

protected:
    void repairBlock(float* ring, int channel) override;
    void prepareRepair(const AudioProcessSetup& setup) override;

private:
    int m_maxRun = 240;
    int m_repaired = 0;
};

} // namespace oryn
