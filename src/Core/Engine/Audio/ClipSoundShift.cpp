/*
 * Reduces a clip's effect stack to whole sample counts and, on request, turns the first two of
 * them into a stereo delay processor. The static factory picks one effect, reads its numbers
 * through the helpers that bound them, and splits the result into a single shift of the source
 * plus delays of 0 or more per channel. The processor keeps one ring buffer per side, which must
 * be sized by its prepare step before sound passes through it.
 */
#include "Core/Engine/Audio/ClipSoundShift.h"

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Models/Audio/ChannelDelay.h"
#include "Core/Models/Effects/Effect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace oryn {
namespace {

constexpr double kLimitMs = 10.0 * 60.0 * 1000.0;
constexpr double kChannelLimitMs = 1000.0;
/// Entries read from the list at most (a file has no more channels than this).
constexpr size_t kMaxChannels = 64;

double finiteMs(double v)
{
    // The finite test comes first because clamping leaves a NaN as it is, and a NaN can't be
    // rounded to a sample count.
    return std::isfinite(v) ? std::clamp(v, -kLimitMs, kLimitMs) : 0.0;
}

double numberOf(const Effect& effect, const char* key)
{
    const CodableValue value = effect.parameters.value(QString::fromLatin1(key));
    // A number may be stored as a floating-point or an integer value, so both are tried; a missing
    // key or another kind of value gives 0.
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
        // Each ring is exactly as long as its side's delay, so a side without delay gets an empty
        // ring and is passed through untouched.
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
                // The slot holds the sample written one full ring earlier, so one swap both emits
                // the delayed sample and stores the new one. With a ring of 3 frames the output is
                // 0, 0, 0, then the first input. The position carries over between blocks.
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
    // Searching from the back makes the last enabled effect win.
    const auto last = std::find_if(effects.crbegin(), effects.crend(),
                                   [](const Effect& e) { return e.enabled && e.type == kEffectType; });
    if (last == effects.crend() || sampleRate <= 0)
        return {};
    std::vector<double> channel;
    const CodableValue delays = last->parameters.value(QStringLiteral("channelDelaysJSON"));
    if (auto parsed = parseJson(delays.asString() ? delays.asString()->toUtf8() : QByteArray());
        parsed && parsed->is_array()) {
        for (const Json& entry : *parsed) {
            if (channel.size() == kMaxChannels)
                break;
            ChannelDelay delay;
            const bool used = fromJson(entry, delay) && delay.isEnabled && std::isfinite(delay.delayMs);
            // An unusable entry still takes its place as 0, so that later entries keep their
            // channel numbers.
            channel.push_back(used ? std::clamp(delay.delayMs, -kChannelLimitMs, kChannelLimitMs) : 0.0);
        }
    }
    // Channels without an entry are not delayed, so the smallest delay is at most 0.
    double nearest = 0;
    for (double ms : channel)
        nearest = std::min(nearest, ms);
    const auto samples = [sampleRate](double ms) { return qint64(std::llround(ms / 1000.0 * sampleRate)); };
    ClipSoundShift shift;
    // At 48 kHz, an offset of 10 ms with delays of -4, 6 and 20 ms gives a source delay of 288
    // samples (6 ms) and channel delays of 0, 480 and 1152.
    shift.sourceDelay = samples(numberOf(*last, "offsetMs") + nearest);
    bool any = false;
    for (double ms : channel) {
        shift.channelDelays.push_back(int(samples(ms - nearest)));
        any = any || shift.channelDelays.back() > 0;
    }
    // Channels past the list are delayed by what the nearest took off.
    if (nearest < 0)
        shift.channelDelays.resize(kMaxChannels, int(samples(-nearest)));
    // A list of zeros is dropped, so it compares equal to a shift without channel delays.
    if (!any && nearest >= 0)
        shift.channelDelays.clear();
    return shift;
}

std::unique_ptr<AudioProcessor> ClipSoundShift::sideDelays() const
{
    const int left = channelDelays.size() > 0 ? channelDelays[0] : 0;
    const int right = channelDelays.size() > 1 ? channelDelays[1] : 0;
    if (left <= 0 && right <= 0)
        return nullptr;
    return std::make_unique<SideDelayProcessor>(std::max(left, 0), std::max(right, 0));
}

} // namespace oryn
