#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"

#include <vector>

namespace oryn {

/// A repair that needs sound on both sides of what it mends: the sound is cut into
/// blocks per channel, and each block is handed to `repairBlock` once the next one
/// has arrived, with the previous block before it as history:
///
///     [ previous | block being repaired | next ]   (each kBlock frames)
///
/// The repair may change the block and the next one. Output lags by two blocks
/// (`latencyFrames`); the offline render compensates. Buffers are made in
/// `prepare`; `process` allocates nothing.
class BlockRepairProcessor : public AudioProcessor {
public:
    static constexpr int kBlock = 4096;

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    int latencyFrames() const override { return 2 * kBlock; }
    void reset() override;

protected:
    /// `ring` holds 3 × kBlock samples of one channel; repair [kBlock, 2 × kBlock).
    virtual void repairBlock(float* ring, int channel) = 0;
    virtual void prepareRepair(const AudioProcessSetup& setup) = 0;

private:
    int m_channels = 1;
    int m_fill = 0;
    std::vector<float> m_rings; ///< per channel, 3 × kBlock
    std::vector<float> m_out; ///< interleaved, kBlock frames ready to hand out
};

} // namespace oryn
