#pragma once
// Small timelines and in-memory sounds for the mix tests.

#include "Core/Engine/Audio/MemoryAudioClipSource.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace oryn::test {

/// 30 fps, so one frame is 1600 samples at 48 kHz.
inline constexpr qint64 kSamplesPerFrame = 1600;

inline Clip soundClip(const QString& id, NLEClipType type, qint64 start, qint64 duration, const QString& asset,
                      const QString& role = QStringLiteral("dialogue"))
{
    Clip c;
    c.id = id;
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = 0;
    c.sourceOutFrame = duration;
    c.assetId = asset;
    c.name = id;
    c.editDetails().audio.role = role;
    return c;
}

inline Clip connected(Clip c)
{
    c.layerIndex = -1;
    c.parentClipId = QStringLiteral("none");
    c.connectionFrame = c.timelineStartFrame;
    return c;
}

/// A sound that is `left` and `right` everywhere for `seconds`.
inline QList<float> steady(float left, float right, double seconds = 5)
{
    const qint64 frames = qint64(seconds * 48000);
    QList<float> s(frames * 2);
    for (qint64 i = 0; i < frames; ++i) {
        s[2 * i] = left;
        s[2 * i + 1] = right;
    }
    return s;
}

/// Sounds by asset id; the asset's "path" is its id.
struct MemorySounds {
    QHash<QString, QList<float>> sounds;

    QHash<QString, QString> paths() const
    {
        QHash<QString, QString> result;
        for (auto it = sounds.begin(); it != sounds.end(); ++it)
            result.insert(it.key(), it.key());
        return result;
    }
    TimelineAudioMix::SourceFactory factory() const
    {
        const QHash<QString, QList<float>> copy = sounds;
        return [copy](const QString& path) {
            return std::unique_ptr<AudioClipSource>(std::make_unique<MemoryAudioClipSource>(copy.value(path)));
        };
    }
};

/// The energy of a − b over the energy of b, in dB, over their common length: how
/// far a treated sound lies from a reference (−90 dB and below: the same sound).
inline double differenceDB(const QList<float>& a, const QList<float>& b)
{
    double diff = 0, ref = 0;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        diff += double(a[i] - b[i]) * double(a[i] - b[i]);
        ref += double(b[i]) * double(b[i]);
    }
    return 10 * std::log10(diff / std::max(ref, 1e-30) + 1e-30);
}

/// The mix's output over [start, start + count).
inline QList<float> renderMix(TimelineAudioMix& mix, qint64 start, qint64 count)
{
    QList<float> out(count * mix.channelCount());
    mix.render(start, int(count), out.data());
    return out;
}

inline std::unique_ptr<TimelineAudioMix> makeMix(const Timeline& timeline, const MemorySounds& sounds,
                                                 const AudioPostModel* post = nullptr,
                                                 TimelineAudioMixSettings settings = {},
                                                 const QHash<QString, qint64>& assetFrames = {})
{
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths = sounds.paths();
    input.assetFrames = assetFrames;
    input.post = post;
    input.settings = std::move(settings);
    input.sources = sounds.factory();
    auto made = TimelineAudioMix::make(std::move(input));
    return made ? std::move(*made) : nullptr;
}

} // namespace oryn::test
