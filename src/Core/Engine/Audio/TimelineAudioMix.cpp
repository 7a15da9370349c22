#include "Core/Engine/Audio/TimelineAudioMix.h"

#include "Core/Engine/Audio/AudioClipSource.h"
#include "Core/Engine/Audio/AudioEffectChainCodec.h"
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/AutomationCurve.h"
#include "Core/Engine/Audio/ChannelRouting.h"
#include "Core/Engine/Audio/ClipSoundShift.h"
#include "Core/Engine/Audio/ClipSoundWindow.h"
#include "Core/Engine/Audio/ClipTimeEffect.h"
#include "Core/Engine/Audio/ClipWindowReader.h"
#include "Core/Engine/Audio/FileAudioClipSource.h"
#include "Core/Engine/Audio/KeyedEffect.h"
#include "Core/Engine/Audio/MappedPitchKeeper.h"
#include "Core/Engine/Audio/MappedVoiceRead.h"
#include "Core/Engine/Audio/MeterReadingTap.h"
#include "Core/Engine/Audio/MixBusGraph.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Engine/Audio/NestedMixSource.h"
#include "Core/Engine/Audio/PeakLimiterConfig.h"
#include "Core/Engine/Audio/ToneClipSource.h"
#include "Core/Engine/Audio/TruePeakLimiter.h"
#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/JsonCodec.h"

#include <soxr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace oryn {

namespace {

enum class Channels { asIs, mono, left, right, swap };
enum class MasterClass { front, centre, surround };
constexpr int kRetimeChunk = 1024;
// +24 dB: above every level the inspector, the role mixer and automation write.
constexpr double kMaxClipVolume = 16.0;

struct KeyPoint {
    double frame = 0;
    double value = 1;
    VolumeKeyframe::KeyframeCurve curve = VolumeKeyframe::KeyframeCurve::linear;
};

// The pitch shifter's record that only takes a speed's pitch change back. The
// speed moved the formants with the pitch, so they go back with it: kept formants
// would filter the sound by the speed's ratio.
constexpr const char* kKeepPitch =
    R"({"enabled":true,"semitones":0,"cents":0,"formantShift":0,"preserveFormants":false,)"
    R"("algorithm":"High Quality","speedCompensate":true})";

struct SoxrDeleter {
    void operator()(soxr_t s) const { soxr_delete(s); }
};

struct Voice {
    QString clipId;
    QString role;
    qint64 start = 0; ///< timeline samples
    qint64 length = 0;
    qint64 sourceStart = 0; ///< source samples
    double rate = 1.0;
    bool reversed = false;
    std::shared_ptr<const ClipTimeMap> map; ///< a speed that changes over the clip
    /// Where the block the effects are treating starts (clip samples), for the
    /// pitch keeper of a mapped clip; null without one.
    std::shared_ptr<qint64> blockStart;
    double volume = 1.0;
    std::vector<KeyPoint> keys;
    double framesPerSample = 30.0 / 48000.0;
    /// Across a transition the voice starts `lead` samples before its clip (from
    /// the media before the in point) and plays on `tail` samples past it; `crossIn`
    /// and `crossOut` are the transition's lengths at either end of the voice.
    /// Fades, keyframes and lanes keep counting from the clip's own start.
    qint64 lead = 0, tail = 0, crossIn = 0, crossOut = 0;
    qint64 fadeIn = 0, fadeOut = 0;
    bool fadeInEqualPower = false, fadeOutEqualPower = false;
    float panL = 1, panR = 1;
    std::optional<AutomationCurve> volumeLane, panLane;
    float polarity = 1;
    Channels channels = Channels::asIs;
    bool solo = false;
    int bus = -1; ///< node index in the bus graph, -1 for the master
    MasterClass masterClass = MasterClass::front;
    std::unique_ptr<AudioClipSource> source;
    std::vector<std::unique_ptr<AudioProcessor>> processors;
    /// The clip's sound at any place, for effects that work on the clip's time.
    std::shared_ptr<ClipWindowReader> window;
    /// Effects keyed by the dialogue (a ducker); the voice is then mixed after it.
    std::vector<KeyedEffect*> keyed;
    bool dialogue = false; ///< the voice sounds in the dialogue that keys them
    /// Left out of the output (a stem of other clips) but still part of the dialogue
    /// that keys a ducker, so the stem's clips are treated as in the full mix.
    bool keyOnly = false;
    // The effects' delay, made up by feeding them that far ahead of the output.
    int effectLatency = 0;
    qint64 nextEffectOffset = -1;
    std::vector<float> primeBuf;
    MeterReadingTap* reductionTap = nullptr; ///< the effects' reduction, for meters
    // Streaming state of a retimed clip.
    std::unique_ptr<std::remove_pointer_t<soxr_t>, SoxrDeleter> soxr;
    qint64 nextOut = -1;
    qint64 inPos = 0;
    std::vector<float> fifo, inBuf;
    qint64 fifoFrames = 0;
    std::vector<float> scratch; ///< reversed reads

    qint64 end() const { return start + length; }
    qint64 sourceEnd() const { return sourceStart + qint64(std::llround(double(length) * rate)); }

    double envelope(double frame) const
    {
        if (keys.empty())
            return 1.0;
        if (frame <= keys.front().frame)
            return keys.front().value;
        if (frame >= keys.back().frame)
            return keys.back().value;
        const auto next =
            std::upper_bound(keys.begin(), keys.end(), frame, [](double f, const KeyPoint& k) { return f < k.frame; });
        const KeyPoint& b = *next;
        const KeyPoint& a = *(next - 1);
        if (a.curve == VolumeKeyframe::KeyframeCurve::hold || b.frame <= a.frame)
            return a.value;
        double x = (frame - a.frame) / (b.frame - a.frame);
        if (a.curve == VolumeKeyframe::KeyframeCurve::smooth)
            x = x * x * (3 - 2 * x);
        return a.value + (b.value - a.value) * x;
    }

    qint64 clipLength() const { return length - lead - tail; }

    double gainAt(qint64 i) const
    {
        const qint64 c = i - lead; // the clip's own sample
        double g = volume * envelope(double(c) * framesPerSample);
        if (volumeLane)
            g *= std::max(volumeLane->at(double(c) * framesPerSample), 0.0);
        // A fade holds its end level over a transition's lead or tail.
        if (fadeIn > 0 && c < fadeIn) {
            const double x = double(std::max<qint64>(c, 0)) / double(fadeIn);
            g *= fadeInEqualPower ? std::sin(x * std::numbers::pi / 2) : x;
        }
        if (fadeOut > 0 && c >= clipLength() - fadeOut) {
            const double x = double(std::max<qint64>(clipLength() - c, 0)) / double(fadeOut);
            g *= fadeOutEqualPower ? std::sin(x * std::numbers::pi / 2) : x;
        }
        // A transition's sound mixes linearly, as its picture does.
        if (crossIn > 0 && i < crossIn)
            g *= double(i) / double(crossIn);
        if (crossOut > 0 && i >= length - crossOut)
            g *= double(length - i) / double(crossOut);
        return g;
    }

    /// Whether gainAt gives the clip's plain volume at every sample of [from, to):
    /// no keyframes or lane, and no fade or transition reaching into the stretch.
    bool steadyGain(qint64 from, qint64 to) const
    {
        return keys.empty() && !volumeLane && (fadeIn <= 0 || from - lead >= fadeIn)
            && (fadeOut <= 0 || to - 1 - lead < clipLength() - fadeOut) && (crossIn <= 0 || from >= crossIn)
            && (crossOut <= 0 || to - 1 < length - crossOut);
    }
};

Channels channelsOf(const std::optional<QString>& config)
{
    if (!config)
        return Channels::asIs;
    const QString c = config->trimmed().toLower();
    if (c == QLatin1String("mono"))
        return Channels::mono;
    // The inspector's "left_only" / "right_only" are also read through the source's
    // matrix (ChannelRouting::configurationMatrix); doing it here too changes nothing
    // then, and still holds for sources without a matrix.
    if (c == QLatin1String("left") || c == QLatin1String("left_only"))
        return Channels::left;
    if (c == QLatin1String("right") || c == QLatin1String("right_only"))
        return Channels::right;
    if (c == QLatin1String("swap"))
        return Channels::swap;
    return Channels::asIs;
}

bool containsIgnoringCase(const QSet<QString>& set, const QString& value)
{
    for (const QString& s : set) {
        if (s.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether the clip's kind sounds from a file of its own: what a compound or a
// multicam clip sounds is what it nests (NestedTimelines), never a file.
bool soundsFromItsFile(const Clip& clip)
{
    bool fromFile = false;
    switch (clip.type) {
    case NLEClipType::audio: fromFile = true; break;
    // A picture whose sound was detached is heard through its detached audio clip.
    case NLEClipType::video: fromFile = !clip.details().audioDetached.value_or(false); break;
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: fromFile = false; break;
    }
    return fromFile;
}

bool hasSound(const Clip& clip)
{
    return soundsFromItsFile(clip) && !clip.disabled && !clip.details().audio.muted && clip.assetId
        && clip.durationFrames > 0;
}

// A generated tone has no file: its sound is made as it plays.
std::optional<double> toneOf(const Clip& clip)
{
    return ClipKind::isAudio(clip.type) && !clip.assetId && !clip.disabled && !clip.details().audio.muted
            && clip.durationFrames > 0
        ? ToneClipSource::frequencyOf(clip.details().effects)
        : std::nullopt;
}

qint64 toSamples(double frames, double fps)
{
    return qint64(std::llround(frames * TimelineAudioMix::kSampleRate / fps));
}

// Effects that work on the clip's time (reverse, stutter, ...) read the clip from a
// source of their own through one window per voice.
template <class MakeSource>
void attachClipWindow(Voice& v, const MakeSource& makeSource, double tempoBPM)
{
    std::vector<ClipTimeEffect*> effects;
    for (auto& p : v.processors)
        if (auto* effect = dynamic_cast<ClipTimeEffect*>(p.get()))
            effects.push_back(effect);
    if (effects.empty())
        return;
    ClipWindowReader::Placement placement;
    placement.sourceStart = v.sourceStart;
    placement.length = v.length;
    placement.rate = v.rate;
    placement.reversed = v.reversed;
    std::array<float, 4> m{1, 0, 0, 1};
    switch (v.channels) {
    case Channels::asIs: break;
    case Channels::mono: m = {0.5f, 0.5f, 0.5f, 0.5f}; break;
    case Channels::left: m = {1, 0, 1, 0}; break;
    case Channels::right: m = {0, 1, 0, 1}; break;
    case Channels::swap: m = {0, 1, 1, 0}; break;
    }
    const float level = float(v.volume) * v.polarity;
    for (int i = 0; i < 2; ++i) {
        m[size_t(i)] *= level * v.panL;
        m[size_t(2 + i)] *= level * v.panR;
    }
    placement.matrix = m;
    v.window = std::make_shared<ClipWindowReader>(makeSource(), placement);
    if (!v.blockStart)
        v.blockStart = std::make_shared<qint64>(0);
    ClipSoundWindow window;
    window.length = v.length;
    window.tempoBPM = std::isfinite(tempoBPM) && tempoBPM > 0 ? tempoBPM : 0.0;
    window.blockStart = v.blockStart;
    window.read = [reader = v.window.get()](qint64 offset, int frames, float* out) {
        reader->read(offset, frames, out);
    };
    for (ClipTimeEffect* effect : effects)
        effect->setWindow(window);
}

} // namespace

struct TimelineAudioMix::State {
    TimelineAudioMixSettings settings;
    std::vector<Voice> voices;
    MixBusGraph graph;
    Report report;
    int maxBlock = 0;
    qint64 frameCount = 0;
    std::vector<float> voiceBuf;
    std::vector<float> dialogueKey; ///< the dialogue's sum of the block, for keyed effects
    bool anyKeyed = false;
    std::vector<float> master[3];
    float normalizeGain = 1.0f; ///< the settings' master gain
    std::atomic<float> masterVolume{1.0f}; ///< the master fader (playback only; 1 otherwise)
    float lastMasterGain = -1.0f;
    MasterBus masterBus; ///< as made, for `post`
    QList<AutomationLane> masterLanes; ///< as made, for `post`
    std::optional<AutomationCurve> masterLane;
    double framesPerSample = 30.0 / 48000.0;
    std::unique_ptr<TruePeakLimiter> limiter;
    int graphLatency = 0; ///< the buses' alignment delay at the master
    int latency = 0; ///< the graph's and the master limiter's
    qint64 nextStart = -1; ///< where the delayed stream goes on
    std::vector<float> preroll;
    AudioMeterTap* masterTap = nullptr;
    MeterReadingTap* limiterPeakTap = nullptr;
    MeterReadingTap* limiterReductionTap = nullptr;

    void renderVoice(Voice& v, qint64 offset, int n, float* out);
    void renderDry(Voice& v, qint64 offset, int n, float* out);
    static void reportReduction(Voice& v);
    void readRetimed(Voice& v, qint64 offset, int n, float* out);

    struct Planner;
};

void TimelineAudioMix::State::readRetimed(Voice& v, qint64 offset, int n, float* out)
{
    if (v.nextOut != offset) {
        soxr_clear(v.soxr.get());
        v.fifoFrames = 0;
        v.inPos = v.sourceStart + qint64(std::llround(double(offset) * v.rate));
        v.nextOut = offset;
    }
    const qint64 capacity = qint64(v.fifo.size() / 2);
    // A retimed clip sounds its source range alone: what the resampler reads past
    // the out point is silence, as the sound of a nested timeline ends where the
    // timeline does, so a clip and a compound of it sound alike to the last sample.
    const qint64 sourceEnd = v.sourceEnd();
    while (v.fifoFrames < n) {
        v.source->read(v.inPos, kRetimeChunk, v.inBuf.data());
        if (const qint64 inside = std::clamp<qint64>(sourceEnd - v.inPos, 0, kRetimeChunk); inside < kRetimeChunk)
            std::fill(v.inBuf.begin() + inside * 2, v.inBuf.begin() + qint64(kRetimeChunk) * 2, 0.0f);
        v.inPos += kRetimeChunk;
        size_t used = 0, made = 0;
        soxr_process(v.soxr.get(), v.inBuf.data(), kRetimeChunk, &used, v.fifo.data() + v.fifoFrames * 2,
                     size_t(capacity - v.fifoFrames), &made);
        v.fifoFrames += qint64(made);
        if (used < size_t(kRetimeChunk))
            v.inPos -= qint64(kRetimeChunk - used);
    }
    std::memcpy(out, v.fifo.data(), size_t(n) * 2 * sizeof(float));
    std::memmove(v.fifo.data(), v.fifo.data() + n * 2, size_t(v.fifoFrames - n) * 2 * sizeof(float));
    v.fifoFrames -= n;
    v.nextOut += n;
}

void TimelineAudioMix::State::renderVoice(Voice& v, qint64 offset, int n, float* out)
{
    if (v.effectLatency == 0) {
        if (v.blockStart)
            *v.blockStart = offset;
        renderDry(v, offset, n, out);
        for (auto& p : v.processors)
            p->process(out, n);
        reportReduction(v);
        return;
    }
    // Effects that look ahead hand out their input `effectLatency` frames late,
    // so they are fed the clip that far ahead; after a jump they start afresh on
    // the stretch before the output, whose own output is dropped.
    const qint64 ahead = v.effectLatency;
    const auto feed = [&](qint64 at, int count, float* buf) {
        const int inside = int(std::clamp<qint64>(v.length - at, 0, count));
        if (inside > 0)
            renderDry(v, at, inside, buf);
        std::fill(buf + size_t(inside) * 2, buf + size_t(count) * 2, 0.0f);
        if (v.blockStart)
            *v.blockStart = at;
        for (auto& p : v.processors)
            p->process(buf, count);
    };
    if (v.nextEffectOffset != offset) {
        for (auto& p : v.processors)
            p->reset();
        const int chunk = int(v.primeBuf.size() / 2);
        for (qint64 done = 0; done < ahead;) {
            const int m = int(std::min<qint64>(ahead - done, chunk));
            feed(offset + done, m, v.primeBuf.data());
            done += m;
        }
    }
    feed(offset + ahead, n, out);
    v.nextEffectOffset = offset + n;
    reportReduction(v);
}

void TimelineAudioMix::State::reportReduction(Voice& v)
{
    if (!v.reductionTap)
        return;
    float deepest = 0.0f;
    for (const auto& p : v.processors)
        deepest = std::min(deepest, p->gainReductionDB());
    v.reductionTap->write(deepest);
}

void TimelineAudioMix::State::renderDry(Voice& v, qint64 offset, int n, float* out)
{
    if (v.map) {
        MappedVoiceRead::read(*v.source, *v.map, v.framesPerSample, offset, n, v.scratch.data(),
                              int(v.scratch.size() / 2), out);
    } else if (!v.reversed && v.rate == 1.0) {
        v.source->read(v.sourceStart + offset, n, out);
    } else if (!v.reversed) {
        readRetimed(v, offset, n, out);
    } else {
        // Backwards: output sample i plays source position end − 1 − i × rate.
        const double first = double(v.sourceEnd() - 1) - double(offset) * v.rate;
        const double last = first - double(n - 1) * v.rate;
        const qint64 from = qint64(std::floor(last));
        const int span = int(qint64(std::floor(first)) - from + 2);
        float* s = v.scratch.data();
        v.source->read(from, span, s);
        for (int i = 0; i < n; ++i) {
            const double pos = first - double(i) * v.rate - double(from);
            const int k = std::clamp(int(std::floor(pos)), 0, span - 2);
            const float w = float(pos - double(k));
            out[2 * i] = s[2 * k] + (s[2 * k + 2] - s[2 * k]) * w;
            out[2 * i + 1] = s[2 * k + 1] + (s[2 * k + 3] - s[2 * k + 1]) * w;
        }
    }
    if (!v.panLane && v.steadyGain(offset, offset + n)) {
        // One gain over the stretch: the same products as below, in the same order,
        // in loops the compiler makes vector code of.
        const float g = float(v.gainAt(offset)) * v.polarity;
        const float panL = v.panL, panR = v.panR;
        switch (v.channels) {
        case Channels::asIs: break;
        case Channels::mono:
            for (int i = 0; i < n; ++i)
                out[2 * i] = out[2 * i + 1] = 0.5f * (out[2 * i] + out[2 * i + 1]);
            break;
        case Channels::left:
            for (int i = 0; i < n; ++i)
                out[2 * i + 1] = out[2 * i];
            break;
        case Channels::right:
            for (int i = 0; i < n; ++i)
                out[2 * i] = out[2 * i + 1];
            break;
        case Channels::swap:
            for (int i = 0; i < n; ++i)
                std::swap(out[2 * i], out[2 * i + 1]);
            break;
        }
        for (int i = 0; i < n; ++i) {
            out[2 * i] = out[2 * i] * g * panL;
            out[2 * i + 1] = out[2 * i + 1] * g * panR;
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        float l = out[2 * i], r = out[2 * i + 1];
        switch (v.channels) {
        case Channels::asIs: break;
        case Channels::mono: l = r = 0.5f * (l + r); break;
        case Channels::left: r = l; break;
        case Channels::right: l = r; break;
        case Channels::swap: std::swap(l, r); break;
        }
        const float g = float(v.gainAt(offset + i)) * v.polarity;
        float panL = v.panL, panR = v.panR;
        if (v.panLane) {
            const float pan =
                float(std::clamp(v.panLane->at(double(offset + i - v.lead) * v.framesPerSample), -1.0, 1.0));
            panL = pan > 0 ? 1 - pan : 1;
            panR = pan < 0 ? 1 + pan : 1;
        }
        out[2 * i] = l * g * panL;
        out[2 * i + 1] = r * g * panR;
    }
}

TimelineAudioMix::TimelineAudioMix(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

TimelineAudioMix::~TimelineAudioMix() = default;

namespace {

// Where the picture dissolves one clip into the next the sound crosses over the
// same frames: the outgoing clip plays on into the media past its out point while
// the incoming one starts as early from the media before its in point.
struct Crossed {
    std::optional<std::pair<qint64, qint64>> in, out; ///< timeline frames [start, end)
};

QHash<QString, Crossed> crossingsOf(const Timeline& timeline, const QHash<QString, qint64>& assetFrames)
{
    QHash<QString, Crossed> crossings;
    FramePlan::Options options;
    options.assetFrames = assetFrames;
    for (const FramePlan::Crossing& c : FramePlan::build(timeline, options).crossings()) {
        crossings[c.fromClipId].out = std::pair(c.start, c.endExclusive);
        crossings[c.clipId].in = std::pair(c.start, c.endExclusive);
    }
    return crossings;
}

/// What one clip sounds from, read once for all of its voices.
struct ClipSound {
    const Clip& clip;
    const AudioSettings& audio;
    std::optional<double> tone;
    QString path;
    ClipTimeMap timing;
    ClipSoundShift shift;
    /// What the clip nests, heard instead of a file; null for a clip of its own.
    const Timeline* nested = nullptr;
};

// A clip that nests a timeline is heard through it only while it sounds at all.
bool nestingHeard(const Clip& clip)
{
    return !clip.disabled && !clip.details().audio.muted && clip.durationFrames > 0;
}

// The roles (each once, ignoring case, as first spelt) the clips of `timeline`
// sound on, through what they nest down to the deepest nesting heard.
void addSoundingRoles(const Timeline& timeline, const QMap<QString, Timeline>& nested, int depth, QStringList& roles)
{
    for (const ClipList* clips : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *clips) {
            if (depth < NestedTimelines::kMaxDepth) {
                if (const std::optional<Timeline> inner = NestedTimelines::played(clip, timeline, nested)) {
                    if (nestingHeard(clip))
                        addSoundingRoles(*inner, nested, depth + 1, roles);
                    continue;
                }
            }
            if (!hasSound(clip) && !toneOf(clip))
                continue;
            const QString& role = clip.details().audio.role;
            if (!roles.contains(role, Qt::CaseInsensitive))
                roles.append(role);
        }
    }
}

// Whether a clip of `ids` sounds on the role `roleKey` (lower case) in `timeline`,
// or in what its clips nest: the clips a stem by clip hears through a nesting clip.
bool soundsAnyOf(const Timeline& timeline, const QMap<QString, Timeline>& nested, int depth, const QString& roleKey,
                 const QSet<QString>& ids)
{
    for (const ClipList* clips : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *clips) {
            if (depth < NestedTimelines::kMaxDepth) {
                if (const std::optional<Timeline> inner = NestedTimelines::played(clip, timeline, nested)) {
                    if (nestingHeard(clip) && soundsAnyOf(*inner, nested, depth + 1, roleKey, ids))
                        return true;
                    continue;
                }
            }
            if (ids.contains(clip.id) && clip.details().audio.role.toLower() == roleKey)
                return true;
        }
    }
    return false;
}

qint64 soundingEnd(const Timeline& timeline, const QHash<QString, QString>& assetPaths,
                   const QMap<QString, Timeline>& nested, int depth)
{
    qint64 end = 0;
    for (const ClipList* clips : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *clips) {
            bool sounds = false;
            const std::optional<Timeline> inner =
                depth < NestedTimelines::kMaxDepth ? NestedTimelines::played(clip, timeline, nested) : std::nullopt;
            if (inner)
                sounds = nestingHeard(clip) && soundingEnd(*inner, assetPaths, nested, depth + 1) > 0;
            else
                sounds = (hasSound(clip) && !assetPaths.value(*clip.assetId).isEmpty()) || toneOf(clip);
            if (sounds)
                end = std::max(end, clip.timelineStartFrame + clip.durationFrames);
        }
    }
    return end;
}

// A clip with per-channel routing sounds once per role its routes give (read
// through the routes of that role); without routing, once.
struct VoicePart {
    QString role;
    std::optional<ChannelAudioRole> routes; ///< the routes read; none: the file as it is
};

QList<VoicePart> partsOf(const AudioSettings& audio, const QList<ChannelRoute>& routes, bool handedSources)
{
    QList<VoicePart> parts;
    if (routes.isEmpty() || handedSources) {
        parts.append({audio.role, std::nullopt});
        return parts;
    }
    for (const ChannelAudioRole r : allCases<ChannelAudioRole>()) {
        const bool used = std::any_of(routes.begin(), routes.end(),
                                      [&](const ChannelRoute& route) { return route.enabled && route.role == r; });
        if (!used)
            continue;
        const bool own = r == ChannelAudioRole::mixed || r == ChannelAudioRole::custom;
        parts.append({own                                   ? audio.role
                          : r == ChannelAudioRole::ambiance ? QStringLiteral("ambience")
                                                            : rawValue(r),
                      r});
    }
    return parts;
}

// The clip's voice for one of its parts: everything but the processors and the source.
Voice partVoice(const Voice& v, const QString& role)
{
    Voice pv;
    pv.clipId = v.clipId;
    pv.role = role;
    pv.start = v.start;
    pv.length = v.length;
    pv.sourceStart = v.sourceStart;
    pv.rate = v.rate;
    pv.reversed = v.reversed;
    pv.map = v.map;
    pv.volume = v.volume;
    pv.keys = v.keys;
    pv.framesPerSample = v.framesPerSample;
    pv.lead = v.lead;
    pv.tail = v.tail;
    pv.crossIn = v.crossIn;
    pv.crossOut = v.crossOut;
    pv.fadeIn = v.fadeIn;
    pv.fadeOut = v.fadeOut;
    pv.panL = v.panL;
    pv.panR = v.panR;
    pv.volumeLane = v.volumeLane;
    pv.panLane = v.panLane;
    pv.polarity = v.polarity;
    pv.channels = v.channels;
    pv.solo = v.solo;
    pv.keyOnly = v.keyOnly;
    return pv;
}

MasterClass masterClassOf(std::optional<APSAudioRole> role)
{
    return role == APSAudioRole::dialogue || role == APSAudioRole::narration ? MasterClass::centre
        : role == APSAudioRole::ambience                                     ? MasterClass::surround
                                                                             : MasterClass::front;
}

// The clip's volume, keyframes and fades, in samples of the mix.
void setLevels(Voice& v, const AudioSettings& audio, double fps)
{
    // A stored level outside what any control writes (or not a number) never reaches the sum.
    v.volume = std::isfinite(audio.volume) ? std::clamp(audio.volume, 0.0, kMaxClipVolume) : 1.0;
    for (const VolumeKeyframe& k : audio.volumeKeyframes) {
        if (std::isfinite(k.volume))
            v.keys.push_back({double(k.frame), std::max(k.volume, 0.0), k.curve});
    }
    std::stable_sort(v.keys.begin(), v.keys.end(),
                     [](const KeyPoint& a, const KeyPoint& b) { return a.frame < b.frame; });
    v.framesPerSample = fps / TimelineAudioMix::kSampleRate;
    v.fadeIn = std::clamp<qint64>(toSamples(double(std::max<qint64>(audio.fadeInFrames, 0)), fps), 0, v.length);
    v.fadeOut = std::clamp<qint64>(toSamples(double(std::max<qint64>(audio.fadeOutFrames, 0)), fps), 0, v.length);
}

// A clip in a dissolve plays on past its edge over the dissolve's frames.
void crossOver(Voice& v, const Clip& clip, const Crossed& x, double fps)
{
    const qint64 clipEnd = clip.timelineStartFrame + clip.durationFrames;
    const auto [inStart, inEnd] = x.in.value_or(std::pair(clip.timelineStartFrame, clip.timelineStartFrame));
    const auto [outStart, outEnd] = x.out.value_or(std::pair(clipEnd, clipEnd));
    const qint64 start = toSamples(double(std::min(inStart, clip.timelineStartFrame)), fps);
    const qint64 end = toSamples(double(std::max(outEnd, clipEnd)), fps);
    v.lead = v.start - start;
    v.tail = end - v.end();
    v.crossIn = x.in ? toSamples(double(inEnd), fps) - start : 0;
    v.crossOut = x.out ? end - toSamples(double(outStart), fps) : 0;
    v.sourceStart -= v.lead;
    v.start = start;
    v.length = end - start;
}

// A split edit plays the clip's sound ahead of its picture (a J-cut: a negative
// offset) or on after it (an L-cut: positive), from the media before its in point
// or after its out point, at the clip's level, over the neighbour's sound: the
// lead or tail a transition would cross over, without the crossing. Never more
// than the clip is long, nor from before the file's start.
void splitEdit(Voice& v, const Clip& clip, double fps)
{
    const std::optional<qint64> offset = clip.details().audioEditOffset;
    if (!offset || *offset == 0 || *offset == std::numeric_limits<qint64>::min())
        return;
    const qint64 frames = std::min(std::abs(*offset), std::max<qint64>(clip.durationFrames, 0));
    qint64 extra = toSamples(double(frames), fps);
    if (*offset < 0) {
        extra = std::clamp<qint64>(v.sourceStart, 0, extra);
        v.lead += extra;
        v.start -= extra;
        v.sourceStart -= extra;
    } else {
        v.tail += extra;
    }
    v.length += extra;
}

} // namespace

/// Plans the voices of a mix, clip by clip, and then its master.
struct TimelineAudioMix::State::Planner {
    State& s;
    const Input& input;
    const AudioPostModel& post;
    double fps = 1.0;
    SourceFactory open;
    QHash<QString, Crossed> crossings;
    const AudioEffectRegistry& registry = AudioEffectRegistry::shared();
    std::vector<std::pair<qint64, qint64>> leftOut; ///< timeline spans of clips a stem leaves out

    void addClip(const Clip& clip);
    void addNested(const Clip& clip, Timeline inner);
    std::unique_ptr<AudioClipSource> nestedSource(const ClipSound& c, const Voice& v);
    std::optional<Voice> clipVoice(const ClipSound& c);
    void setPanAndRole(Voice& v, const AudioSettings& audio, const QString& roleKey) const;
    void addPart(const ClipSound& c, const Voice& v, const VoicePart& part, const QList<ChannelRoute>& routes);
    void addProcessors(Voice& pv, const ClipSound& c, bool fromFile);
    std::unique_ptr<AudioClipSource> fileSource(const ClipSound& c, const VoicePart& part,
                                                const QList<ChannelRoute>& routes) const;
    void finishVoices();
    void setUpMaster();
    void attachTaps();
};

void TimelineAudioMix::State::Planner::addClip(const Clip& clip)
{
    if (input.nestingDepth < NestedTimelines::kMaxDepth) {
        if (std::optional<Timeline> inner = NestedTimelines::played(clip, *input.timeline, input.nested)) {
            addNested(clip, std::move(*inner));
            return;
        }
    }
    const std::optional<double> tone = toneOf(clip);
    if (!hasSound(clip) && !tone)
        return;
    const ClipTimeMap timing = ClipTimeMap::of(clip, fps);
    if (timing.isHold())
        return;
    const QString path = tone ? QString() : input.assetPaths.value(*clip.assetId);
    if (path.isEmpty() && !tone)
        return;
    // A sync offset reads the source that much earlier or later (sound later for a
    // positive offset); sides delayed apart get a processor first.
    const ClipSoundShift shift = ClipSoundShift::of(clip.details().effects, kSampleRate);
    const ClipSound c{clip, clip.details().audio, tone, path, timing, shift, nullptr};
    const std::optional<Voice> v = clipVoice(c);
    if (!v)
        return;
    const QList<ChannelRoute> routes = ChannelRouting::routesOf(clip.details().effects);
    for (const VoicePart& part : partsOf(c.audio, routes, bool(input.sources)))
        addPart(c, *v, part, routes);
}

// A clip that nests a timeline sounds as that timeline's mix, once per role its
// clips sound on: the clip's own settings on that role, read from the mix of the
// nested clips of the role as a file is read. The nested clips count frames at this
// timeline's rate, as the picture path draws them.
void TimelineAudioMix::State::Planner::addNested(const Clip& clip, Timeline inner)
{
    if (!nestingHeard(clip))
        return;
    const ClipTimeMap timing = ClipTimeMap::of(clip, fps);
    if (timing.isHold())
        return;
    inner.frameRate = input.timeline->frameRate;
    QStringList roles;
    addSoundingRoles(inner, input.nested, input.nestingDepth + 1, roles);
    const ClipSoundShift shift = ClipSoundShift::of(clip.details().effects, kSampleRate);
    for (const QString& role : roles) {
        AudioSettings audio = clip.details().audio;
        audio.role = role;
        const ClipSound c{clip, audio, std::nullopt, QString(), timing, shift, &inner};
        if (const std::optional<Voice> v = clipVoice(c))
            addPart(c, *v, VoicePart{role, std::nullopt}, {});
    }
}

// The nested timeline's mix of the clip's role; what planning it found is reported
// as this mix's own (effects by the nesting clip's id, "/", and the nested clip's).
std::unique_ptr<AudioClipSource> TimelineAudioMix::State::Planner::nestedSource(const ClipSound& c, const Voice& v)
{
    auto made = std::make_unique<NestedMixSource>(input, *c.nested, c.audio.role.toLower());
    // Read backwards or in jumps, the nested mix is rendered ahead over what the
    // voice reads (and a little either side), so its effects run on as forwards.
    if (v.reversed) {
        constexpr qint64 kReadMargin = 4;
        made->bounce(v.sourceStart - kReadMargin, v.sourceEnd() + kReadMargin);
    } else if (v.map) {
        double lo = v.map->sourceFrameAt(0), hi = lo;
        const double frames = double(v.length) * v.framesPerSample;
        for (double f = 0; f <= frames + 1; f += 1) {
            lo = std::min(lo, v.map->sourceFrameAt(f));
            hi = std::max(hi, v.map->sourceFrameAt(f));
        }
        made->bounce(toSamples(std::floor(lo) - 1, fps), toSamples(std::ceil(hi) + 1, fps));
    }
    if (const Report* inner = made->report()) {
        for (const QString& file : inner->unreadableFiles)
            if (!s.report.unreadableFiles.contains(file))
                s.report.unreadableFiles.append(file);
        for (const QString& effect : inner->notProcessedEffects)
            if (const QString named = c.clip.id + u'/' + effect; !s.report.notProcessedEffects.contains(named))
                s.report.notProcessedEffects.append(named);
    }
    return made;
}

// The clip's voice before it is split by its routes; none when the clip is not
// heard in this mix at all.
std::optional<Voice> TimelineAudioMix::State::Planner::clipVoice(const ClipSound& c)
{
    const Clip& clip = c.clip;
    Voice v;
    v.clipId = clip.id;
    v.role = c.audio.role;
    v.start = toSamples(double(clip.timelineStartFrame), fps);
    v.length = toSamples(double(clip.timelineStartFrame + clip.durationFrames), fps) - v.start;
    if (v.length <= 0)
        return std::nullopt;
    v.sourceStart = toSamples(double(clip.sourceInFrame), fps);
    v.sourceStart -= c.shift.sourceDelay;
    v.rate = c.timing.rate();
    v.reversed = c.timing.reversed();
    if (!c.timing.isConstant())
        v.map = std::make_shared<const ClipTimeMap>(c.timing);
    setLevels(v, c.audio, fps);
    if (const auto x = crossings.constFind(clip.id); x != crossings.constEnd() && c.timing.isPlain())
        crossOver(v, clip, *x, fps);
    if (c.timing.isPlain())
        splitEdit(v, clip, fps);
    const QString roleKey = c.audio.role.toLower();
    // A stem leaves the other clips out of its output, but they still shape the
    // stem's own clips as in the full mix: a fade over another clip's sound is
    // equal-power, and dialogue keys the duckers.
    // A clip that nests a timeline is in a stem by clip when a clip it plays is.
    const bool clipLeftOut = s.settings.onlyClips
        && (c.nested ? !soundsAnyOf(*c.nested, input.nested, input.nestingDepth + 1, roleKey, *s.settings.onlyClips)
                     : !s.settings.onlyClips->contains(clip.id));
    if ((s.settings.onlyRoles && !s.settings.onlyRoles->contains(roleKey)) || clipLeftOut) {
        leftOut.push_back({v.start, v.end()});
        if (roleFromClipRole(c.audio.role) != APSAudioRole::dialogue)
            return std::nullopt;
        v.keyOnly = true;
    }
    setPanAndRole(v, c.audio, roleKey);
    const QList<AutomationLane> lanes = post.automationLanes.value(clip.id);
    v.volumeLane = AutomationCurve::of(lanes, AutomationParameter::volume);
    v.panLane = AutomationCurve::of(lanes, AutomationParameter::pan);
    return v;
}

// The clip's pan with its role's trim, its polarity, channels and solo.
void TimelineAudioMix::State::Planner::setPanAndRole(Voice& v, const AudioSettings& audio, const QString& roleKey) const
{
    double pan = std::isfinite(audio.pan) ? std::clamp(audio.pan, -1.0, 1.0) : 0.0;
    if (const auto trim = s.settings.roleTrims.constFind(roleKey); trim != s.settings.roleTrims.constEnd()) {
        if (std::isfinite(trim->gainDB))
            v.volume *= std::pow(10.0, trim->gainDB / 20.0);
        if (std::isfinite(trim->pan))
            pan = std::clamp(pan + trim->pan, -1.0, 1.0);
    }
    // Balance law: the side panned away from falls linearly to silence at full pan
    // while the other stays at unity, so a centred clip plays as recorded (ffmpeg:
    // pan=stereo|c0=(1-p)*c0|c1=c1 for p > 0).
    v.panL = float(pan > 0 ? 1 - pan : 1);
    v.panR = float(pan < 0 ? 1 + pan : 1);
    v.polarity = audio.phaseInverted.value_or(false) ? -1.0f : 1.0f;
    v.channels = channelsOf(audio.channelConfig);
    v.solo = audio.solo;
}

void TimelineAudioMix::State::Planner::addPart(const ClipSound& c, const Voice& v, const VoicePart& part,
                                               const QList<ChannelRoute>& routes)
{
    Voice pv = partVoice(v, part.role);
    const std::optional<APSAudioRole> role = roleFromClipRole(part.role);
    pv.bus = s.graph.busForRole(role, part.role);
    pv.masterClass = masterClassOf(role);
    // A file's channels are delayed one by one as they are read (below); a sound
    // made or handed over as stereo has its sides delayed instead.
    const bool fromFile = !c.tone && !c.nested && !input.sources;
    addProcessors(pv, c, fromFile);
    const auto makeSource = [&]() -> std::unique_ptr<AudioClipSource> {
        if (c.tone)
            return std::make_unique<ToneClipSource>(*c.tone);
        if (c.nested)
            return nestedSource(c, pv);
        std::unique_ptr<AudioClipSource> made = fileSource(c, part, routes);
        if (auto* file = dynamic_cast<FileAudioClipSource*>(made.get()); file && fromFile)
            file->setChannelDelays(c.shift.channelDelays);
        return made;
    };
    for (auto& p : pv.processors)
        if (auto* keyed = dynamic_cast<KeyedEffect*>(p.get()))
            pv.keyed.push_back(keyed);
    pv.dialogue = role == APSAudioRole::dialogue;
    std::unique_ptr<AudioClipSource> source = makeSource();
    attachClipWindow(pv, makeSource, input.timeline->bpm.value_or(0.0));
    if (auto* file = dynamic_cast<FileAudioClipSource*>(source.get()); file && !file->isOpen()) {
        if (!s.report.unreadableFiles.contains(c.path))
            s.report.unreadableFiles.append(c.path);
        return;
    }
    pv.source = std::move(source);
    if (!pv.reversed && pv.rate != 1.0) {
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        pv.soxr.reset(soxr_create(kSampleRate * pv.rate, kSampleRate, 2, &error, &io, &quality, nullptr));
        if (error || !pv.soxr)
            return;
    }
    if (!pv.keyOnly) {
        // A nesting clip played forward at one speed sounds as long as its nested
        // clips of the voice's role do, as those clips would un-nested.
        qint64 end = pv.end();
        if (const auto* nested = dynamic_cast<const NestedMixSource*>(pv.source.get());
            nested && !pv.reversed && !pv.map && pv.rate > 0) {
            const double heard = double(nested->soundingEnd() - pv.sourceStart) / pv.rate;
            end = std::clamp<qint64>(pv.start + qint64(std::ceil(heard)), pv.start, end);
        }
        s.frameCount = std::max(s.frameCount, end);
    }
    s.voices.push_back(std::move(pv));
}

// The voice's processors in the order the sound meets them: the sides' delays, a
// changing speed's pitch keeper, the clip's own effects, a retime's pitch keeper.
void TimelineAudioMix::State::Planner::addProcessors(Voice& pv, const ClipSound& c, bool fromFile)
{
    if (auto sides = fromFile ? nullptr : c.shift.sideDelays())
        pv.processors.push_back(std::move(sides));
    // A changing speed that keeps the pitch takes the speed's pitch change back as
    // the speed moves, before the clip's own effects.
    if (c.timing.keepsPitch() && pv.map) {
        pv.blockStart = std::make_shared<qint64>(0);
        pv.processors.push_back(std::make_unique<MappedPitchKeeper>(pv.map, pv.framesPerSample, pv.blockStart));
    }
    for (Effect effect : AudioEffectChainCodec::expand(c.clip.details().effects)) {
        if (effect.type == ClipSoundShift::kEffectType)
            continue;
        // A pitch shift that compensates the clip's speed needs to know it.
        if (effect.type == EffectTypeName::pitchShift)
            effect.parameters.insert(QStringLiteral("playbackRate"), CodableValue(pv.rate));
        auto made = registry.make(effect);
        if (made.processed)
            pv.processors.push_back(std::move(made.processor));
        else if (effect.enabled && effect.type.view().startsWith(QLatin1String("audio_")))
            s.report.notProcessedEffects.append(c.clip.id + QStringLiteral(": ") + effect.type.name());
    }
    // A retime that keeps the pitch takes the speed's pitch change back, through the
    // pitch shifter with no shift of its own.
    if (c.timing.keepsPitch() && !pv.map && !pv.reversed && pv.rate != 1.0) {
        Effect keep;
        keep.type = EffectTypeName::pitchShift;
        keep.parameters.insert(QStringLiteral("settingsJSON"), QString::fromLatin1(kKeepPitch));
        keep.parameters.insert(QStringLiteral("playbackRate"), CodableValue(pv.rate));
        if (auto made = registry.make(keep); made.processed)
            pv.processors.push_back(std::move(made.processor));
    }
}

// The clip's file, read through the part's routes or the clip's channel configuration.
std::unique_ptr<AudioClipSource> TimelineAudioMix::State::Planner::fileSource(const ClipSound& c, const VoicePart& part,
                                                                              const QList<ChannelRoute>& routes) const
{
    if (part.routes) {
        const ChannelAudioRole routeRole = *part.routes;
        return std::make_unique<FileAudioClipSource>(
            c.path, [routes, routeRole](int channels) { return ChannelRouting::matrix(routes, channels, routeRole); });
    }
    if (const std::optional<QString> config = c.audio.channelConfig;
        !input.sources && !ChannelRouting::configurationMatrix(config, 6).empty()) {
        return std::make_unique<FileAudioClipSource>(
            c.path, [config](int channels) { return ChannelRouting::configurationMatrix(config, channels); });
    }
    return open(c.path);
}

// Fades, monitoring and the voices nothing hears, once every clip has its voices.
void TimelineAudioMix::State::Planner::finishVoices()
{
    // Fades are equal-power where another clip sounds during them (a crossfade
    // keeps its loudness), linear where the clip fades from or to silence.
    const auto overlaps = [&](const Voice& v, qint64 from, qint64 to) {
        for (const Voice& o : s.voices) {
            if (&o != &v && o.start < to && from < o.end())
                return true;
        }
        return std::any_of(leftOut.begin(), leftOut.end(),
                           [&](const std::pair<qint64, qint64>& o) { return o.first < to && from < o.second; });
    };
    for (Voice& v : s.voices) {
        const qint64 clipStart = v.start + v.lead, clipEnd = v.end() - v.tail;
        v.fadeInEqualPower = v.fadeIn > 0 && overlaps(v, clipStart, clipStart + v.fadeIn);
        v.fadeOutEqualPower = v.fadeOut > 0 && overlaps(v, clipEnd - v.fadeOut, clipEnd);
    }
    // Monitoring: clip solo, role mute and solo are heard in playback only.
    if (s.settings.hearsMonitoring()) {
        const bool anySolo = std::any_of(s.voices.begin(), s.voices.end(), [](const Voice& v) { return v.solo; });
        std::erase_if(s.voices, [&](const Voice& v) {
            return (anySolo && !v.solo) || containsIgnoringCase(s.settings.mutedRoles, v.role)
                || (!s.settings.soloedRoles.isEmpty() && !containsIgnoringCase(s.settings.soloedRoles, v.role));
        });
    }
    std::erase_if(s.voices, [&](const Voice& v) { return !s.graph.reaches(v.bus); });
    s.anyKeyed =
        std::any_of(s.voices.begin(), s.voices.end(), [](const Voice& v) { return !v.keyOnly && !v.keyed.empty(); });
    // Dialogue kept only as a key goes when nothing listens to it (or it is not dialogue).
    std::erase_if(s.voices, [&](const Voice& v) { return v.keyOnly && (!s.anyKeyed || !v.dialogue); });
    s.report.voiceCount =
        int(std::count_if(s.voices.begin(), s.voices.end(), [](const Voice& v) { return !v.keyOnly; }));
}

// The master's gain, fader, automation and limiter.
void TimelineAudioMix::State::Planner::setUpMaster()
{
    const double masterDB = std::isfinite(s.settings.masterGainDB) ? s.settings.masterGainDB : 0.0;
    s.normalizeGain = float(std::pow(10.0, masterDB / 20.0));
    if (s.settings.hearsMonitoring())
        s.masterVolume = float(std::isfinite(post.masterBus.volume) ? std::max(post.masterBus.volume, 0.0) : 1.0);
    s.masterBus = post.masterBus;
    s.masterLanes = post.automationLanes.value(QStringLiteral("master"));
    s.masterLane = AutomationCurve::of(s.masterLanes, AutomationParameter::volume);
    s.graphLatency = s.graph.latencyFrames();
    s.latency = s.graphLatency;
    // Settings the limiter panel applied are heard wherever the mix plays; without
    // them the master limits only where the caller asks for it.
    if (!post.masterBus.limiterEnabled || !(s.settings.masterLimiter || post.masterBus.limiterSettings))
        return;
    // The limiter panel's settings when they read, else a true-peak limiter at the ceiling.
    PeakLimiterConfig config;
    std::optional<Json> stored;
    if (post.masterBus.limiterSettings)
        if (auto parsed = parseJson(post.masterBus.limiterSettings->toUtf8()))
            stored = std::move(*parsed);
    if (stored && fromJson(*stored, config)) {
        config.ceiling = post.masterBus.limiterCeiling;
        if (config.isEnabled)
            s.limiter = std::make_unique<TruePeakLimiter>(config.tuningAt(kSampleRate));
    } else {
        s.limiter = std::make_unique<TruePeakLimiter>(post.masterBus.limiterCeiling);
    }
    if (s.limiter)
        s.latency += s.limiter->latencyFrames();
}

void TimelineAudioMix::State::Planner::attachTaps()
{
    if (!input.taps)
        return;
    s.graph.attachTaps(*input.taps);
    s.masterTap = &input.taps->master();
    for (Voice& v : s.voices)
        if (!v.processors.empty())
            v.reductionTap = &input.taps->clip(v.clipId);
    s.limiterPeakTap = &input.taps->masterLimiterPeak();
    s.limiterReductionTap = &input.taps->masterLimiterReduction();
}

std::expected<std::unique_ptr<TimelineAudioMix>, TimelineAudioMixError> TimelineAudioMix::make(Input input)
{
    auto state = std::make_unique<State>();
    State& s = *state;
    s.settings = input.settings;
    const AudioPostModel post = input.post ? *input.post : AudioPostModel::defaults();
    const double fps = std::isfinite(input.timeline->frameRate) ? std::max(input.timeline->frameRate, 1.0) : 1.0;
    s.framesPerSample = fps / kSampleRate;
    auto graph = MixBusGraph::make(post, s.settings, fps);
    if (!graph)
        return std::unexpected(graph.error());
    s.graph = std::move(*graph);
    State::Planner planner{s, input, post, fps, input.sources ? input.sources : [](const QString& path) {
                               return std::unique_ptr<AudioClipSource>(std::make_unique<FileAudioClipSource>(path));
                           }};
    planner.crossings = crossingsOf(*input.timeline, input.assetFrames);
    for (const Clip& clip : input.timeline->primaryStoryline)
        planner.addClip(clip);
    for (const Clip& clip : input.timeline->connectedClips)
        planner.addClip(clip);
    planner.finishVoices();
    planner.setUpMaster();
    planner.attachTaps();
    auto mix = std::unique_ptr<TimelineAudioMix>(new TimelineAudioMix(std::move(state)));
    mix->prepare(kDefaultBlockFrames);
    return mix;
}

qint64 TimelineAudioMix::soundingEndFrame(const Timeline& timeline, const QHash<QString, QString>& assetPaths,
                                          const QMap<QString, Timeline>& nested)
{
    return soundingEnd(timeline, assetPaths, nested, 0);
}

void TimelineAudioMix::prepare(int maxBlockFrames)
{
    if (maxBlockFrames <= d->maxBlock)
        return;
    d->maxBlock = maxBlockFrames;
    const size_t stereo = size_t(maxBlockFrames) * 2;
    d->voiceBuf.assign(stereo, 0.0f);
    d->dialogueKey.assign(d->anyKeyed ? stereo : 0, 0.0f);
    for (auto& m : d->master)
        m.assign(stereo, 0.0f);
    const AudioProcessSetup setup{kSampleRate, 2, maxBlockFrames};
    for (Voice& v : d->voices) {
        v.source->prepare(std::max(maxBlockFrames, kRetimeChunk) + 2);
        if (v.window)
            v.window->prepare(maxBlockFrames);
        v.effectLatency = 0;
        for (auto& p : v.processors) {
            p->prepare(setup);
            v.effectLatency += std::max(p->latencyFrames(), 0);
        }
        v.nextEffectOffset = -1;
        v.primeBuf.assign(v.effectLatency > 0 ? size_t(maxBlockFrames) * 2 : 0, 0.0f);
        if (v.soxr) {
            v.inBuf.assign(size_t(kRetimeChunk) * 2, 0.0f);
            const qint64 perChunk = qint64(std::ceil(kRetimeChunk / v.rate)) + 64;
            v.fifo.assign(size_t(maxBlockFrames + perChunk * 2) * 2, 0.0f);
        }
        if (v.map) {
            v.scratch.assign(size_t(MappedVoiceRead::scratchFrames(maxBlockFrames)) * 2, 0.0f);
            v.source->prepare(MappedVoiceRead::scratchFrames(maxBlockFrames));
        } else if (v.reversed) {
            const double span = std::ceil(double(maxBlockFrames) * v.rate) + 4;
            v.scratch.assign(size_t(span) * 2, 0.0f);
            v.source->prepare(int(span));
        }
    }
    d->graph.prepare(setup);
    if (d->limiter)
        d->limiter->prepare(AudioProcessSetup{kSampleRate, channelCount(), maxBlockFrames});
    if (d->latency > 0) {
        d->preroll.assign(size_t(d->latency) * size_t(channelCount()), 0.0f);
        d->nextStart = -1;
    }
}

void TimelineAudioMix::reset()
{
    for (Voice& v : d->voices) {
        v.nextOut = -1;
        v.nextEffectOffset = -1;
        for (auto& p : v.processors)
            p->reset();
    }
    d->graph.reset();
    d->nextStart = -1;
    d->lastMasterGain = -1.0f;
}

bool TimelineAudioMix::post(const AudioPostModel& post)
{
    MasterBus master = post.masterBus;
    master.volume = d->masterBus.volume;
    if (!(master == d->masterBus) || post.automationLanes.value(QStringLiteral("master")) != d->masterLanes
        || !d->graph.post(post))
        return false;
    if (d->settings.hearsMonitoring())
        d->masterVolume.store(float(std::isfinite(post.masterBus.volume) ? std::max(post.masterBus.volume, 0.0) : 1.0),
                              std::memory_order_relaxed);
    return true;
}

int TimelineAudioMix::busCount() const
{
    return d->graph.size();
}

QString TimelineAudioMix::busID(int bus) const
{
    return d->graph.order()[size_t(bus)];
}

const float* TimelineAudioMix::busOutput(int bus) const
{
    return d->graph.output(bus);
}

int TimelineAudioMix::channelCount() const
{
    return oryn::channelCount(d->settings.layout);
}

qint64 TimelineAudioMix::frameCount() const
{
    return d->frameCount;
}

const TimelineAudioMix::Report& TimelineAudioMix::report() const
{
    return d->report;
}

void TimelineAudioMix::render(qint64 start, int count, float* out)
{
    if (count > d->maxBlock)
        prepare(count);
    const int channels = channelCount();
    State& s = *d;
    // The buses' alignment and the limiter hand sound out `latency` frames after
    // it went in: the mix runs that far ahead, and a jump first fills the delays
    // and the look-ahead again.
    if (s.latency > 0 && start != s.nextStart) {
        if (s.limiter)
            s.limiter->reset();
        s.lastMasterGain = -1.0f;
        for (int done = 0; done < s.latency;) {
            const int n = std::min(s.latency - done, s.maxBlock);
            float* at = s.preroll.data() + qsizetype(done) * channels;
            renderBlock(start + done, n, at);
            if (s.limiter)
                s.limiter->process(at, n);
            done += n;
        }
    }
    s.nextStart = start + count;
    while (count > 0) {
        const int n = std::min(count, d->maxBlock);
        renderBlock(start + s.latency, n, out);
        if (s.limiter) {
            s.limiter->process(out, n);
            if (s.limiterPeakTap) {
                s.limiterPeakTap->write(s.limiter->inputPeakDB());
                s.limiterReductionTap->write(s.limiter->gainReductionDB());
            }
        }
        if (s.masterTap)
            s.masterTap->write(out, n, channels, kSampleRate);
        start += n;
        count -= n;
        out += qsizetype(n) * channels;
    }
}

void TimelineAudioMix::renderBlock(qint64 start, int count, float* out)
{
    State& s = *d;
    const size_t values = size_t(count) * 2;
    for (auto& m : s.master)
        std::fill(m.begin(), m.begin() + qsizetype(values), 0.0f);
    s.graph.clear(count);
    const qint64 end = start + count;
    // Voices with effects keyed by the dialogue (a ducker) are mixed after the
    // others, once the dialogue of the block is summed.
    if (s.anyKeyed)
        std::fill(s.dialogueKey.begin(), s.dialogueKey.begin() + qsizetype(values), 0.0f);
    for (const bool keyedPass : {false, true}) {
        if (keyedPass && !s.anyKeyed)
            break;
        for (Voice& v : s.voices) {
            if (v.keyed.empty() == keyedPass)
                continue;
            const qint64 from = std::max(start, v.start);
            const qint64 to = std::min(end, v.end());
            if (from >= to)
                continue;
            const int n = int(to - from);
            for (KeyedEffect* keyed : v.keyed)
                keyed->setKey(s.dialogueKey.data() + (from - start) * 2, n);
            s.renderVoice(v, from - v.start, n, s.voiceBuf.data());
            if (!v.keyOnly) {
                float* target = v.bus >= 0 ? s.graph.input(v.bus) : s.master[int(v.masterClass)].data();
                target += (from - start) * 2;
                for (int i = 0; i < n * 2; ++i)
                    target[i] += s.voiceBuf[size_t(i)];
            }
            if (s.anyKeyed && v.dialogue && !keyedPass) {
                float* key = s.dialogueKey.data() + (from - start) * 2;
                for (int i = 0; i < n * 2; ++i)
                    key[i] += s.voiceBuf[size_t(i)];
            }
        }
    }
    float* const masters[3] = {s.master[0].data(), s.master[1].data(), s.master[2].data()};
    s.graph.process(start, count, masters);
    // The master gain: normalisation x the fader (playback) x automation, ramped
    // across the block when it moves; read where the sound leaving the buses is
    // on the timeline (they delay it by their alignment).
    const float fixed = s.normalizeGain * s.masterVolume.load(std::memory_order_relaxed);
    const auto masterAt = [&](qint64 sample) {
        const double frame = double(sample - s.graphLatency) * s.framesPerSample;
        return s.masterLane ? fixed * float(std::max(s.masterLane->at(frame), 0.0)) : fixed;
    };
    // Read every kMasterRampFrames, ramped in between.
    constexpr int kMasterRampFrames = 64;
    if (s.lastMasterGain < 0)
        s.lastMasterGain = masterAt(start);
    const float gFirst = s.lastMasterGain;
    s.lastMasterGain = masterAt(start + count);
    const float* front = s.master[0].data();
    const float* centre = s.master[1].data();
    const float* surround = s.master[2].data();
    // The gain is read once per stretch (at its ends) and ramped frame by frame
    // within it, so the loops over the frames stay plain arithmetic.
    for (int from = 0; from < count; from += kMasterRampFrames) {
        const int n = std::min(kMasterRampFrames, count - from);
        const float g0 = from == 0 ? gFirst : masterAt(start + from);
        const float g1 = masterAt(start + from + n);
        float gains[kMasterRampFrames];
        for (int i = 0; i < n; ++i)
            gains[i] = g0 == g1 ? g1 : g0 + (g1 - g0) * float(i + 1) / float(n);
        switch (s.settings.layout) {
        case MixOutputLayout::stereo:
            for (int i = 0; i < n; ++i) {
                const int k = 2 * (from + i);
                out[k] = gains[i] * (front[k] + centre[k] + surround[k]);
                out[k + 1] = gains[i] * (front[k + 1] + centre[k + 1] + surround[k + 1]);
            }
            break;
        case MixOutputLayout::mono:
            for (int i = 0; i < n; ++i) {
                const int k = 2 * (from + i);
                out[from + i] = gains[i] * 0.5f
                    * (front[k] + centre[k] + surround[k] + front[k + 1] + centre[k + 1] + surround[k + 1]);
            }
            break;
        case MixOutputLayout::surround51:
            for (int i = 0; i < n; ++i) {
                const int k = 2 * (from + i);
                const float g = gains[i];
                float* o = out + 6 * (from + i);
                o[0] = g * front[k];
                o[1] = g * front[k + 1];
                o[2] = g * 0.5f * (centre[k] + centre[k + 1]);
                o[3] = 0.0f;
                o[4] = g * surround[k];
                o[5] = g * surround[k + 1];
            }
            break;
        }
    }
}

} // namespace oryn
