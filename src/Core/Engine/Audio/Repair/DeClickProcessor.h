#pragma once

#include "Core/Engine/Audio/Repair/BlockRepairProcessor.h"
#include "Platform/Dsp/ClickDetector.h"

#include <vector>

namespace oryn {

/// De-Click: finds impulses in each block by linear prediction and fills them
/// from the sound on both sides (see ClickDetector). `strength` 0…1 sets how
/// far above the local median deviation a spike must stand (12× at 0, 5× at 1).
class DeClickProcessor : public BlockRepairProcessor {
public:
    explicit DeClickProcessor(double strength);

    /// Clicks mended so far.
    int repaired() const { return m_repaired; }

protected:
    void repairBlock(float* ring, int channel) override;
    void prepareRepair(const AudioProcessSetup& setup) override;

private:
    double m_k = 8.0;
    std::vector<ClickDetector> m_detectors;
    std::vector<bool> m_firstBlock;
    int m_repaired = 0;
};

} // namespace oryn
