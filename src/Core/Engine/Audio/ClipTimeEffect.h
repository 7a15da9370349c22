#pragma once

namespace oryn {

struct ClipSoundWindow;

/// A sound treatment that needs its clip's time: the mix hands it the window onto
/// the clip before preparing it. Without a window (a bus, an offline test without
/// one) the treatment reads its block only.
class ClipTimeEffect {
public:
    virtual ~ClipTimeEffect() = default;
    virtual void setWindow(const ClipSoundWindow& window) = 0;
};

} // namespace oryn
