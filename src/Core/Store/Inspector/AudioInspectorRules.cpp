/*
 * Pure rules behind the audio tab, from equaliser curve maths and waveform steps to sync texts,
 * role tables, channel labels and clip lookups. Nothing here changes a clip or a timeline; each
 * result follows from the arguments and from fixed tables. The role and channel lists are static
 * locals, built on first use and handed out by reference. The clip functions work on the caller's
 * data, and the paired clip is returned as a copy.
 */
#include "Core/Store/Inspector/AudioInspectorRules.h"

#include "Core/Engine/Audio/AudioParameterSchemas.h"
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn::AudioInspectorRules {

double clampedGain(const EQBandGains& g, double f)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // frequencies.
    if (!(f > 0) || !std::isfinite(f))
        return 0;
    // The bands the clip's "audio_eq" effect runs, at the rate the timeline mix plays.
    const double sum = ParametricEQProcessor::responseDB(
        ParametricEQProcessor::inspectorBands(g.low, g.lowMid, g.mid, g.highMid, g.high), f,
        TimelineAudioMix::kSampleRate);
    // Tested before the clamp, since std::clamp would turn an infinite sum into a plausible 12 dB
    // and let NaN through.
    if (!std::isfinite(sum))
        return 0;
    // Neighbouring bands overlap and their gains add up, so a summed 15 dB is drawn at 12.
    return std::clamp(sum, -12.0, 12.0);
}

double curveFrequency(double x, double width)
{
    // Keeps a zero or negative width from dividing by zero or mirroring the curve.
    const double w = std::max(width, 1.0);
    // The added constant is log10(20) and the factor 3 spans three decades. On a width of 300, x =
    // 0 gives 20 Hz, x = 150 about 632 Hz and x = 300 gives 20 kHz. An x outside the width is not
    // limited.
    return std::pow(10.0, x / w * 3 + 1.3010299956639813);
}

qsizetype waveformStride(qsizetype sampleCount, double width)
{
    // Finiteness is tested before the cast because converting NaN or infinity to an integer is
    // undefined.
    const qsizetype w = std::isfinite(width) && width >= 1 ? qsizetype(width) : 0;
    if (w == 0)
        return 0;
    // The division rounds down, so 1000 samples on 300 points step by 3 and visit 334 values,
    // slightly more than there are columns. With fewer samples than columns the step stays 1, so a
    // loop using it still advances.
    return std::max<qsizetype>(1, sampleCount / w);
}

QString syncCommand(double offsetFrames)
{
    // Truncation moves toward zero on both sides: 2.7 gives 2 and -2.7 gives -2. NaN and infinity
    // are sent as 0.
    const double truncated = std::isfinite(offsetFrames) ? std::trunc(offsetFrames) : 0.0;
    return QStringLiteral("sync audio offset ") + QString::number(qint64(truncated));
}

QString syncVerdict(std::optional<qint64> offsetFrames, bool hasPairedSound)
{
    // Asked first, because without a paired sound the offset says nothing, whether it is set or
    // not.
    if (!hasPairedSound)
        return QStringLiteral("No paired video sound to compare with");
    if (!offsetFrames)
        return QStringLiteral("No match with the paired video's sound");
    if (*offsetFrames == 0)
        return QStringLiteral("In sync with the paired video");
    const qint64 n = *offsetFrames;
    const qint64 magnitude = n < 0 ? -n : n;
    // A positive offset means early and a negative one late: 3 reads "3 frames early" with "+3",
    // and -1 reads "1 frame late" with a typographic minus sign. The sign is its own argument
    // because the magnitude is already positive.
    return QStringLiteral("Audio is %1 %2 \u2014 try %3%4 offset")
        .arg(CountText::of(magnitude, u"frame"), n > 0 ? QStringLiteral("early") : QStringLiteral("late"),
             n > 0 ? QStringLiteral("+") : QStringLiteral("\u2212"), QString::number(magnitude));
}

const QStringList& roles()
{
    static const QStringList list{QStringLiteral("dialogue"), QStringLiteral("music"), QStringLiteral("sfx"),
                                  QStringLiteral("broll"),    QStringLiteral("title"), QStringLiteral("narration"),
                                  QStringLiteral("ambient")};
    return list;
}

QStringList subroles(const QString& role)
{
    if (role == QLatin1String("dialogue"))
        return {QStringLiteral("dialogue.english"), QStringLiteral("dialogue.french"),
                QStringLiteral("dialogue.interview")};
    if (role == QLatin1String("music"))
        return {QStringLiteral("music.score"), QStringLiteral("music.source"), QStringLiteral("music.theme")};
    if (role == QLatin1String("sfx"))
        return {QStringLiteral("sfx.ambience"), QStringLiteral("sfx.foley"), QStringLiteral("sfx.designed")};
    if (role == QLatin1String("broll"))
        return {QStringLiteral("broll.aibroll"), QStringLiteral("broll.cutaway"), QStringLiteral("broll.insert")};
    return {};
}

QString capitalised(const QString& text)
{
    // Everything is lowered first, so only the word starts need touching below. Only white space
    // starts a new word; "b-roll" becomes "B-roll".
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

QString roleName(const QString& role)
{
    // Case is ignored here, unlike in the colour lookup, so "SFX" gets its proper name but no
    // named colour.
    if (role.compare(QLatin1String("broll"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("B-Roll");
    if (role.compare(QLatin1String("sfx"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SFX");
    return capitalised(role);
}

std::optional<QColor> namedRoleColor(const QString& role)
{
    if (role == QLatin1String("dialogue"))
        return ZODColor::roleDialogue();
    if (role == QLatin1String("broll"))
        return ZODColor::roleBRoll();
    if (role == QLatin1String("music"))
        return ZODColor::roleMusic();
    if (role == QLatin1String("sfx"))
        return ZODColor::roleSFX();
    if (role == QLatin1String("title"))
        return ZODColor::roleTitle();
    // "narration" and "ambient" are in the role list yet end here, so roleColor gives them the
    // disabled colour.
    return std::nullopt;
}

QColor roleColor(const QString& role)
{
    return namedRoleColor(role).value_or(ZODColor::textDisabled());
}

const QList<ChannelConfigOption>& channelMenuOptions()
{
    static const QList<ChannelConfigOption> list{
        {QStringLiteral("stereo"), QStringLiteral("Stereo"), QStringLiteral("rectangle.split.2x1")},
        {QStringLiteral("dual_mono"), QStringLiteral("Dual Mono"), QStringLiteral("rectangle.split.2x1.fill")},
        {QStringLiteral("left_only"), QStringLiteral("Left Only"), QStringLiteral("l.square")},
        {QStringLiteral("right_only"), QStringLiteral("Right Only"), QStringLiteral("r.square")},
    };
    return list;
}

const QList<ChannelConfigOption>& channelConfigurations()
{
    static const QList<ChannelConfigOption> list = [] {
        // A copy of the menu's four options, so appending the fifth leaves the menu list as it is.
        QList<ChannelConfigOption> all = channelMenuOptions();
        all.append(
            {QStringLiteral("surround_51"), QStringLiteral("Surround 5.1"), QStringLiteral("rectangle.3.group")});
        return all;
    }();
    return list;
}

QString channelMenuLabel(const QString& config, std::optional<qint64> sourceChannels)
{
    // An empty optional never equals 1, so an unknown channel count skips this case and gets the
    // ordinary label.
    if (sourceChannels == 1 && config == QLatin1String("stereo"))
        return QStringLiteral("Mono");
    for (const ChannelConfigOption& o : channelMenuOptions()) {
        if (o.value == config)
            return o.label;
    }
    return QStringLiteral("Stereo");
}

QString soundRole(const Clip& clip)
{
    const QString role = clip.details().semanticRole.value_or(QString());
    return role.compare(QLatin1String("video"), Qt::CaseInsensitive) == 0 ? QString() : role;
}

std::optional<Clip> pairedVideoClip(const Timeline& timeline, const Clip& clip)
{
    // A storyline clip must leave here, or the search by start frame below could return the clip
    // itself.
    const bool inStoryline = std::any_of(timeline.primaryStoryline.begin(), timeline.primaryStoryline.end(),
                                         [&](const Clip& c) { return c.id == clip.id; });
    if (inStoryline)
        return std::nullopt;
    // A parent id that matches no storyline clip falls through to the search by position.
    if (clip.parentClipId) {
        for (const Clip& c : timeline.primaryStoryline)
            if (c.id == *clip.parentClipId)
                return c;
    }
    for (const Clip& c : timeline.primaryStoryline) {
        // The end frame is exclusive: a clip starting at 100 and lasting 50 covers 100 to 149, and
        // a start at 150 belongs to the next one.
        if (c.timelineStartFrame <= clip.timelineStartFrame
            && clip.timelineStartFrame < c.timelineStartFrame + c.durationFrames)
            return c;
    }
    return std::nullopt;
}

double effectNumber(const Clip& clip, EffectType type, const QString& key)
{
    for (const Effect& e : clip.details().effects) {
        if (e.type != type)
            continue;
        const auto found = e.parameters.constFind(key);
        // The first effect of the type decides alone; a later one of the same type is not searched
        // for the key.
        if (found == e.parameters.constEnd())
            return 0;
        double v = 0;
        // A value stored in another type (a switch stored as true) reads by its
        // parameter's rule, as the mix reads it.
        if (const EffectParameterSchema* schema = AudioParameterSchemas::find(type, key)) {
            const auto n = CodableNumber::finite(AudioParameterSchemas::read(*schema, *found));
            // A key with a schema is settled here and never reaches the plain reading below; a
            // schema of another kind gives 0.
            return schema->kind == EffectParameterSchema::Kind::number && n ? *n : 0.0;
        }
        if (const double* d = found->asDouble())
            v = *d;
        else if (const qint64* i = found->asInt())
            v = double(*i);
        return std::isfinite(v) ? v : 0.0;
    }
    return 0;
}

} // namespace oryn::AudioInspectorRules
