/*
 * Keeps the settings and colour hints of the colorize tool and runs the frame count that unlocks
 * it. analyze() clears the old result, then either finishes at once or hands countFrames() to the
 * job slot; both ways end in one closure that sets count, completion flag and message together.
 * colorize() goes by that flag, so it does nothing until an analysis has counted at least one
 * frame. State changes are announced through the single changed() signal, which carries no detail
 * about what changed.
 */
#include "Core/Store/AIVision/AIColorizeStore.h"

#include "Platform/Foundation/JobSlot.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QPointer>
#include <QUuid>

#include <cmath>

namespace oryn {

namespace {

constexpr double kRateWithoutVideo = 30.0;

} // namespace

AIColorizeStore::AIColorizeStore(JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<qint64>>(jobs ? *jobs : JobRegistry::media()))
{
}

// Defined here because the header only forward-declares JobSlot, and the unique_ptr needs the
// complete type to destroy it.
AIColorizeStore::~AIColorizeStore() = default;

const QMap<QString, CodableColor>& AIColorizeStore::defaultHints()
{
    static const QMap<QString, CodableColor> hints{
        {QStringLiteral("Foliage"), {0.2, 0.65, 0.25, 1.0}}, {QStringLiteral("Road/Pavement"), {0.45, 0.42, 0.38, 1.0}},
        {QStringLiteral("Skin"), {0.9, 0.7, 0.55, 1.0}},     {QStringLiteral("Sky"), {0.3, 0.55, 0.9, 1.0}},
        {QStringLiteral("Water"), {0.2, 0.5, 0.75, 1.0}},
    };
    return hints;
}

QString AIColorizeStore::noMediaMessage()
{
    return QStringLiteral("Select a clip with media to analyse.");
}

std::optional<qint64> AIColorizeStore::framesFor(double seconds, double rate)
{
    const double product = seconds * rate;
    if (!std::isfinite(product))
        return std::nullopt;
    const double rounded = std::round(product);
    // 2^63 is the first value that does not fit; doubles below it convert exactly.
    constexpr double kLimit = 9223372036854775808.0;
    // Tested before the cast, because converting a double outside the qint64 range is undefined
    // behaviour. The lower bound itself is allowed, since -2^63 fits.
    if (rounded >= kLimit || rounded < -kLimit)
        return std::nullopt;
    // Very short media still counts as one frame: 0.01 s at 30 gives 0.3, which rounds to 0 and is
    // raised to 1.
    return std::max<qint64>(qint64(rounded), 1);
}

qint64 AIColorizeStore::countFrames(const MediaAsset& asset)
{
    // The fallback count; its 0 is what makes analyze() end with the no-media message.
    const auto stored = [&]() -> qint64 {
        return asset.frameRate > 0 && asset.durationFrames > 0 ? asset.durationFrames : 0;
    };
    const auto info = loadMediaFileInfo(asset.filePath);
    if (!info || !info->duration || !info->duration->isValid())
        return stored();
    const double seconds = info->duration->seconds();
    // Written as a negation so that a NaN duration takes the fallback too.
    if (!(seconds > 0))
        return stored();
    double rate = kRateWithoutVideo;
    // Only the first track is asked; one without a nominal rate leaves the default of 30 in place.
    if (!info->videoTracks.isEmpty() && info->videoTracks.front().nominalFrameRate)
        rate = *info->videoTracks.front().nominalFrameRate;
    const std::optional<qint64> frames = framesFor(seconds, rate);
    return frames ? *frames : stored();
}

void AIColorizeStore::setSelectedStyle(ColorizationStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    Q_EMIT changed();
}

void AIColorizeStore::setSaturationStrength(double value)
{
    // NaN has to be refused: it equals nothing, itself included, so once stored it would defeat
    // the unchanged test. Finite values are taken without clamping.
    if (!std::isfinite(value) || value == m_saturation)
        return;
    m_saturation = value;
    Q_EMIT changed();
}

void AIColorizeStore::setContrastBoost(double value)
{
    if (!std::isfinite(value) || value == m_contrast)
        return;
    m_contrast = value;
    Q_EMIT changed();
}

void AIColorizeStore::setHintStrength(const QString& id, double strength)
{
    if (!std::isfinite(strength))
        return;
    for (ColorHint& hint : m_hints) {
        if (hint.id == id) {
            if (hint.strength == strength)
                return;
            hint.strength = strength;
            Q_EMIT changed();
            return;
        }
    }
}

void AIColorizeStore::removeHint(const QString& id)
{
    if (m_hints.removeIf([&](const ColorHint& hint) { return hint.id == id; }) > 0)
        Q_EMIT changed();
}

void AIColorizeStore::addHint(const QString& region)
{
    const auto& defaults = defaultHints();
    const auto it = defaults.constFind(region);
    ColorHint hint;
    hint.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    hint.region = region;
    // The region name is kept even when it has no default colour, so free-form regions work and
    // only fall back to grey.
    hint.hintColor = it != defaults.constEnd() ? *it : CodableColor{0.5, 0.5, 0.5, 1.0};
    hint.strength = 0.7;
    m_hints.append(hint);
    Q_EMIT changed();
}

void AIColorizeStore::analyze(const std::optional<MediaAsset>& asset)
{
    // Reset and announced before any work starts, so the old count cannot unlock colorizing while
    // the new one is pending.
    m_isAnalyzing = true;
    m_analysisComplete = false;
    m_frameCount = 0;
    m_status.clear();
    Q_EMIT changed();
    const auto finish = [this](qint64 frames) {
        m_isAnalyzing = false;
        m_frameCount = frames;
        m_analysisComplete = frames > 0;
        m_status = frames > 0 ? QString() : noMediaMessage();
        Q_EMIT changed();
    };
    if (!asset) {
        // Drops an earlier job first; its late result would otherwise replace the empty one set
        // here.
        m_slot->cancel();
        finish(0);
        return;
    }
    // The asset is copied into the job, as the worker may read it after the caller's reference has
    // gone.
    m_slot->start([a = *asset](JobContext&) { return countFrames(a); }, finish);
}

void AIColorizeStore::cancel()
{
    m_slot->cancel();
    // A cancelled run leaves the completion flag false, as analyze() cleared it; cancelling after
    // a finished run keeps its count.
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

void AIColorizeStore::colorize(const Apply& apply)
{
    if (!canColorize())
        return;
    // Raised before the signal and the callback, so a nested call to colorize() returns at the
    // check above.
    m_isColorizing = true;
    m_progress = 1.0;
    Q_EMIT changed();
    const QPointer<AIColorizeStore> self(this);
    if (apply)
        apply(m_hints, m_style);
    // The hand-over may close the panel, and the store with it.
    if (!self)
        return;
    m_isColorizing = false;
    Q_EMIT changed();
}

} // namespace oryn
