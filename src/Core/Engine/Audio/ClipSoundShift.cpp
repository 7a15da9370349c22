#include "Core/Engine/Audio/ClipSoundShift.h"

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Models/Audio/ChannelDelay.h"
#include "Core/Models/Effect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace oryn {
namespace {

constexpr double kLimitMs = 10.0 * 60.0 * 1000.0;

double finiteMs(double v)
{
    return std::isfinite(v) ? std::clamp(v, -kLimitMs, kLimitMs) : 0.0;
}

double numberOf(const Effect& effect, const char* key)
{
    const CodableValue value = effect.parameters.value(QString::fromLatin1(key));
    if (const double* d = value.asDouble())
        return finiteMs(*d);
    if (const qint64* i = value.asInt())
        return finiteMs(double(*i));
    return 0.0;
}

/// Delays each side of interleaved stereo by its own whole number of frames.
class SideDelayProcessor final : public AudioProcessor {
public:
    SideDelayProcessor(int left, int right)
        : m_frames{left, right}
    {
    }
    void prepare(const AudioProcessSetup&) override
    {
        for (int c = 0; c < 2; ++c)
            m_ring[c].assign(size_t(m_frames[c]), 0.0f);
        m_pos = {0, 0};
    }
    void process(float* interleaved, int frames) override
    {
        for (int c = 0; c < 2; ++c) {
            std::vector<float>& ring = m_ring[c];
            if (ring.empty())
                continue;
            size_t pos = m_pos[c];
            for (int i = 0; i < frames; ++i) {
                std::swap(interleaved[2 * i + c], ring[pos]);
                pos = pos + 1 == ring.size() ? 0 : pos + 1;
            }
            m_pos[c] = pos;
        }
    }
    void reset() override
    {
        for (std::vector<float>& ring : m_ring)
            std::fill(ring.begin(), ring.end(), 0.0f);
        m_pos = {0, 0};
    }

private:
    std::array<int, 2> m_frames;
    std::array<std::vector<float>, 2> m_ring;
    std::array<size_t, 2> m_pos{0, 0};
};

} // namespace

ClipSoundShift ClipSoundShift::of(const QList<Effect>& effects, int sampleRate)
{
    const auto last = std::find_if(effects.crbegin(), effects.crend(),
                                   [](const Effect& e) { return e.enabled && e.type == QLatin1String(kEffectType); });
    if (last == effects.crend() || sampleRate <= 0)
        return {};
    double side[2] = {0, 0};
    const CodableValue delays = last->parameters.value(QStringLiteral("channelDelaysJSON"));
    if (auto parsed = parseJson(delays.asString() ? delays.asString()->toUtf8() : QByteArray());
        parsed && parsed->is_array()) {
        int index = 0;
        for (const Json& entry : *parsed) {
            if (index == 2)
                break;
            ChannelDelay delay;
            if (fromJson(entry, delay) && delay.isEnabled)
                side[index] = finiteMs(delay.delayMs);
            ++index;
        }
    }
    const double nearest = std::min(side[0], side[1]);
    const auto samples = [sampleRate](double ms) { return qint64(std::llround(ms / 1000.0 * sampleRate)); };
    ClipSoundShift shift;
    shift.sourceDelay = samples(numberOf(*last, "offsetMs") + nearest);
    shift.leftDelay = int(samples(side[0] - nearest));
    shift.rightDelay = int(samples(side[1] - nearest));
    return shift;
}

std::unique_ptr<AudioProcessor> ClipSoundShift::sideDelays() const
{
    if (leftDelay <= 0 && rightDelay <= 0)
        return nullptr;
    return std::make_unique<SideDelayProcessor>(std::max(leftDelay, 0), std::max(rightDelay, 0));
}

} // namespace oryn
