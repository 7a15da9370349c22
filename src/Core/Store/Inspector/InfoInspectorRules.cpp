/*
 * Works out the texts, colours and choices of the info tab from a clip, its media asset and the
 * timeline. The functions keep no state and change nothing: those that answer an edit return the
 * new value for the caller to store, and an empty optional means either nothing to commit or a
 * value to clear. Media properties such as colour space and bit depth are inferred from the codec
 * name, picture height and channel count, not measured. User text is compared through sameText(),
 * so equal-looking spellings match.
 */
#include "Core/Store/Inspector/InfoInspectorRules.h"

#include "Core/Models/TextCase.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/Inspector/AudioInspectorRules.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

// Shown where a value is unknown, such as a file size, one side of the picture or a relationship.
const QString kDash = QStringLiteral("\u2014");

// Empty without a codec, so the keyword tests that follow all fail and the caller reaches its
// fallback.
QString lowerCodec(const MediaAsset& asset)
{
    return asset.codec ? asset.codec->toLower() : QString();
}

} // namespace

QString InfoInspectorRules::durationLabel(qint64 frames, double fps)
{
    return Timecode::readout(frames, fps);
}

// Counts in timeline frames at the timeline's rate, not the media's. Without a clip the text is
// empty rather than a dash.
QString InfoInspectorRules::clipDurationLabel(const std::optional<Clip>& clip, double timelineFps)
{
    if (!clip)
        return {};
    return Timecode::readout(clip->durationFrames, timelineFps);
}

QString InfoInspectorRules::fileSizeLabel(qint64 bytes)
{
    if (bytes <= 0)
        return kDash;
    const double size = static_cast<double>(bytes);
    // Units are powers of 1024, chosen before rounding: 1572864 bytes is 1.5 of the middle unit
    // and reads "1.5 MB", while 1536 bytes falls through to "2 KB".
    if (size / 1073741824.0 >= 1)
        return QString::asprintf("%.2f GB", size / 1073741824.0);
    if (size / 1048576.0 >= 1)
        return QString::asprintf("%.1f MB", size / 1048576.0);
    return QString::asprintf("%.0f KB", size / 1024.0);
}

QString InfoInspectorRules::fileSizeLabelFor(const QString& path)
{
    const QFileInfo info(path);
    // Only a regular file has a size that means anything here; devices and pipes do not.
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return kDash;
    return fileSizeLabel(info.size());
}

QString InfoInspectorRules::probeColorSpace(const MediaAsset& asset)
{
    const QString codec = lowerCodec(asset);
    // "log" is tested before "raw", so a codec name holding both reads "Log".
    if (codec.contains(QStringLiteral("log")))
        return QStringLiteral("Log");
    if (codec.contains(QStringLiteral("raw")))
        return QStringLiteral("Camera Raw");
    // The limit is inclusive: a height of 2160 gives "Rec. 2020", while 1080 or an unknown height
    // gives "Rec. 709".
    return asset.height && *asset.height >= 2160 ? QStringLiteral("Rec. 2020") : QStringLiteral("Rec. 709");
}

QString InfoInspectorRules::probeBitDepth(const MediaAsset& asset)
{
    if (!asset.codec)
        return QStringLiteral("8-bit");
    const QString codec = lowerCodec(asset);
    // Has to come before the general "prores" test: "ProRes 422 HQ" matches both and would
    // otherwise read "10-bit".
    if (codec.contains(QStringLiteral("422 hq")) || codec.contains(QStringLiteral("4444")))
        return QStringLiteral("12-bit");
    if (codec.contains(QStringLiteral("prores")) || codec.contains(QStringLiteral("hevc"))
        || codec.contains(QStringLiteral("265")))
        return QStringLiteral("10-bit");
    if (codec.contains(QStringLiteral("raw")))
        return QStringLiteral("12-bit");
    return QStringLiteral("8-bit");
}

QString InfoInspectorRules::probeAudioSampleRate(const MediaAsset& asset)
{
    // Answered before the channel count is looked at, so a ProRes asset shows a rate even when its
    // channels are unknown.
    if (lowerCodec(asset).contains(QStringLiteral("prores")))
        return QStringLiteral("48000 Hz");
    if (!asset.audioChannels || *asset.audioChannels < 1)
        return kDash;
    return QStringLiteral("48000 Hz");
}

QColor InfoInspectorRules::markerKindColor(std::optional<MarkerKind> kind)
{
    // A marker without a kind is treated as standard. The return after the switch gives the same
    // colour for a value outside the enumerators; markerKindSymbol() is built the same way, so a
    // new kind needs a case in both.
    switch (kind.value_or(MarkerKind::standard)) {
    case MarkerKind::standard: return ZODColor::literal(0.9, 0.62, 0.1);
    case MarkerKind::chapter: return ZODColor::literal(0.3, 0.7, 1.0);
    case MarkerKind::todoIncomplete: return ZODColor::literal(0.2, 0.8, 0.4);
    case MarkerKind::todoCompleted: return ZODColor::literal(0.2, 0.8, 0.4, 0.5);
    case MarkerKind::red: return ZODColor::literal(0.85, 0.22, 0.22);
    }
    return ZODColor::literal(0.9, 0.62, 0.1);
}

QString InfoInspectorRules::markerKindSymbol(std::optional<MarkerKind> kind)
{
    switch (kind.value_or(MarkerKind::standard)) {
    case MarkerKind::standard: return QStringLiteral("rhombus.fill");
    case MarkerKind::chapter: return QStringLiteral("bookmark.fill");
    case MarkerKind::todoIncomplete: return QStringLiteral("square");
    case MarkerKind::todoCompleted: return QStringLiteral("checkmark.square.fill");
    case MarkerKind::red: return QStringLiteral("circle.fill");
    }
    return QStringLiteral("rhombus.fill");
}

QString InfoInspectorRules::typeName(NLEClipType type)
{
    QString raw = rawValue(type);
    // Everything after the first letter is lowered, so capitals inside a raw value are lost. The
    // empty check leaves an empty raw value as it is.
    if (!raw.isEmpty())
        raw = raw.left(1).toUpper() + raw.mid(1).toLower();
    return raw;
}

std::optional<QString> InfoInspectorRules::speedLabel(const std::optional<double>& speed)
{
    // Normal speed has no label, but -1.0 does, since reversed playback is worth showing.
    // Non-finite speeds must leave here, because converting them to an integer below is undefined.
    if (!speed || *speed == 1.0 || !std::isfinite(*speed))
        return std::nullopt;
    // Truncated, not rounded: 0.999 reads "99%". The sign is dropped here and shown as the arrow
    // instead, so -2.0 reads "200%" after it.
    const qint64 percent = static_cast<qint64>(std::trunc(std::fabs(*speed) * 100.0));
    return (*speed < 0 ? QStringLiteral("\u21A9 ") : QString()) + QString::number(percent) + QLatin1Char('%');
}

QString InfoInspectorRules::formatLabel(const MediaAsset& asset)
{
    // Each side falls back on its own, so a known width of 1920 without a height still shows, with
    // a dash in the second place.
    const auto side = [](const std::optional<qint64>& v) { return v ? QString::number(*v) : kDash; };
    return side(asset.width) + QStringLiteral("\u00D7") + side(asset.height);
}

QString InfoInspectorRules::frameRateLabel(double fps)
{
    // The shortest text that reads back as the same number.
    char buffer[64];
    // to_chars writes no terminating zero, so the text is cut by the returned end pointer. If the
    // conversion fails, Qt's own number format is used.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, fps);
    QString text = error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString::number(fps);
    // Whole rates get a decimal so that 30 reads "30.0 fps", next to "29.97 fps". Exponent forms,
    // infinities and NaN are left alone, as ".0" would garble them.
    if (std::isfinite(fps) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text + QStringLiteral(" fps");
}

QString InfoInspectorRules::frameRateBadge(double fps)
{
    return QString::asprintf("%.2g", fps) + QStringLiteral(" fps");
}

QString InfoInspectorRules::channelBadge(const std::optional<qint64>& channels)
{
    // Unknown, zero and negative counts give an empty text, so there is no badge text to show; six
    // channels read "6ch".
    if (!channels || *channels < 1)
        return {};
    if (*channels == 1)
        return QStringLiteral("Mono");
    if (*channels == 2)
        return QStringLiteral("Stereo");
    return QString::number(*channels) + QStringLiteral("ch");
}

SpatialConform InfoInspectorRules::spatialConform(const MediaAsset& asset, double timelineFps, int timelineWidth,
                                                  int timelineHeight)
{
    SpatialConform result;
    // The tolerance lets near-equal rates pass: 29.97 against 30 differs by 0.03 and is no
    // mismatch, while 25 against 24 is.
    result.rateMismatch = std::fabs(asset.frameRate - timelineFps) > 0.1;
    // An unknown or zero width is never reported as a mismatch, since there is nothing to compare.
    result.sizeMismatch = asset.width && *asset.width >= 1 && *asset.width != timelineWidth;
    // The two lines are filled independently and stay empty without their mismatch, so a clip can
    // carry either, both or neither.
    if (result.rateMismatch)
        result.rateLine = QStringLiteral("Clip: ") + QString::asprintf("%.4g", asset.frameRate)
            + QStringLiteral(" fps \u00B7 Timeline: ") + QString::asprintf("%.4g", timelineFps)
            + QStringLiteral(" fps");
    if (result.sizeMismatch)
        result.sizeLine = QStringLiteral("Clip: %1\u00D7%2 \u00B7 Timeline: %3\u00D7%4")
                              .arg(asset.width.value_or(0))
                              .arg(asset.height.value_or(0))
                              .arg(timelineWidth)
                              .arg(timelineHeight);
    return result;
}

QString InfoInspectorRules::folderName(const QString& filePath)
{
    QString path = filePath;
    // Trailing slashes go first, or the last component would be taken as empty. The size test
    // keeps a lone "/" from being trimmed away.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A slash at position 0 means the item sits in the root, as in "/a.mov", and gives "/"; no
    // slash at all gives an empty text. Otherwise "/media/day1/a.mov" is cut to "/media/day1" and
    // gives "day1".
    if (slash <= 0)
        return slash == 0 ? QStringLiteral("/") : QString();
    return QFileInfo(path.left(slash)).fileName();
}

namespace {

/// Trims spaces and tabs only (not line breaks), as the name field does.
QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // The space category also takes in the no-break space, while line feeds and carriage returns
    // are control characters and stay.
    const auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    };
    while (start < end && blank(text[start]))
        ++start;
    // Stopping at start makes an all-blank text come out empty instead of running past the front.
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Composes both sides first, so an accented letter stored as one character equals the same letter
// followed by a combining accent. Case still matters.
bool sameText(const QString& a, const QString& b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace

std::optional<QString> InfoInspectorRules::committedName(const QString& draft, const QString& clipName)
{
    const QString trimmed = trimSpacesAndTabs(draft);
    // None tells the caller there is nothing to commit: the draft is blank, or trimming leaves the
    // name the clip already has.
    if (trimmed.isEmpty() || sameText(trimmed, clipName))
        return std::nullopt;
    return trimmed;
}

std::optional<QList<QString>> InfoInspectorRules::keywordsAfterAdding(const std::optional<Clip>& clip,
                                                                      const QString& draft)
{
    // Strips line breaks as well, unlike the clip name.
    const QString keyword = draft.trimmed();
    if (keyword.isEmpty())
        return std::nullopt;
    QList<QString> list = clip && clip->details().keywords ? *clip->details().keywords : QList<QString>();
    // A keyword already present returns the list unchanged, not none; none is kept for a blank
    // draft. Without a clip the result holds just the new keyword.
    if (std::none_of(list.begin(), list.end(), [&](const QString& k) { return sameText(k, keyword); }))
        list.append(keyword);
    return list;
}

// Drops each entry that matches, so duplicates go together, and keeps the order of the rest.
// Without a clip or keywords the list is empty.
QList<QString> InfoInspectorRules::keywordsAfterRemoving(const std::optional<Clip>& clip, const QString& keyword)
{
    QList<QString> list;
    if (clip && clip->details().keywords)
        for (const QString& k : *clip->details().keywords)
            if (!sameText(k, keyword))
                list.append(k);
    return list;
}

const QList<InspectorColorLabel>& InfoInspectorRules::colorLabels()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<InspectorColorLabel> labels{
        {QStringLiteral("red"), QStringLiteral("Red"), ZODColor::literal(0.85, 0.22, 0.22)},
        {QStringLiteral("orange"), QStringLiteral("Orange"), ZODColor::literal(0.9, 0.52, 0.12)},
        {QStringLiteral("yellow"), QStringLiteral("Yellow"), ZODColor::literal(0.88, 0.78, 0.1)},
        {QStringLiteral("green"), QStringLiteral("Green"), ZODColor::literal(0.2, 0.8, 0.35)},
        {QStringLiteral("blue"), QStringLiteral("Blue"), ZODColor::literal(0.2, 0.5, 0.95)},
        {QStringLiteral("purple"), QStringLiteral("Purple"), ZODColor::aiPurple()},
        {QStringLiteral("grey"), QStringLiteral("Grey"), ZODColor::literal(0.5, 0.5, 0.52)},
    };
    return labels;
}

// Picking the label the clip already has clears it, which is what none means here; another id is
// returned as the new label.
std::optional<QString> InfoInspectorRules::swatchChoice(const std::optional<Clip>& clip, const QString& id)
{
    if (clip && clip->details().colorLabel && sameText(*clip->details().colorLabel, id))
        return std::nullopt;
    return id;
}

QString InfoInspectorRules::ratingName(qint64 rating)
{
    switch (rating) {
    case 2: return QStringLiteral("Fair");
    case 3: return QStringLiteral("Good");
    case 4: return QStringLiteral("Great");
    case 5: return QStringLiteral("Excellent");
    // Takes 1 and also anything outside 2 to 5, so callers with an unrated clip have to deal with
    // that before asking for a name.
    default: return QStringLiteral("Reject");
    }
}

QString InfoInspectorRules::starTooltip(int star, const std::optional<qint64>& rating)
{
    // The same test as in starChoice(), so the tooltip announces exactly what a click will do;
    // change the two together.
    if (rating && *rating == star)
        return QStringLiteral("Clear rating");
    return CountText::of(star, u"star");
}

// With a rating of 3, clicking star 3 clears it and clicking star 2 sets 2.
std::optional<qint64> InfoInspectorRules::starChoice(int star, const std::optional<qint64>& rating)
{
    if (rating && *rating == star)
        return std::nullopt;
    return star;
}

const QList<QString>& InfoInspectorRules::roleMenuRoles()
{
    // These are the spellings currentMenuRole() returns. "unassigned" must stay in the list, as it
    // is also the answer for a clip without a role.
    static const QList<QString> roles{QStringLiteral("dialogue"), QStringLiteral("music"),
                                      QStringLiteral("sfx"),      QStringLiteral("broll"),
                                      QStringLiteral("title"),    QStringLiteral("narration"),
                                      QStringLiteral("ambient"),  QStringLiteral("unassigned")};
    return roles;
}

QString InfoInspectorRules::roleText(const std::optional<Clip>& clip)
{
    if (!clip || !clip->details().semanticRole)
        return QStringLiteral("Unassigned");
    return AudioInspectorRules::roleName(TextCase::capitalizedWords(*clip->details().semanticRole));
}

QString InfoInspectorRules::currentMenuRole(const std::optional<Clip>& clip)
{
    if (!clip || !clip->details().semanticRole || clip->details().semanticRole->isEmpty())
        return QStringLiteral("unassigned");
    // Returns the menu's own spelling, so the caller can compare it exactly. A role the menu lacks
    // gives an empty text, which differs from "unassigned": the clip has a role, but no menu item
    // stands for it.
    for (const QString& role : roleMenuRoles())
        if (sameText(role, *clip->details().semanticRole))
            return role;
    return {};
}

QString InfoInspectorRules::relationshipText(const std::optional<Clip>& clip)
{
    if (!clip || !clip->details().relationshipType)
        return kDash;
    const QString raw = rawValue(*clip->details().relationshipType);
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

QString InfoInspectorRules::splitEditText(qint64 offset)
{
    // The sign picks the kind and the number is shown without it: -12 reads "J-Cut (12f lead)" and
    // 12 reads "L-Cut (12f trail)". Zero takes the second form.
    if (offset < 0)
        return QStringLiteral("J-Cut (%1f lead)").arg(-offset);
    return QStringLiteral("L-Cut (%1f trail)").arg(offset);
}

QString InfoInspectorRules::takeLine(const Clip& clip, qint64 auditionTakeCount)
{
    // The stored index counts from zero and a missing one means the first take. The total is never
    // shown below 2, so a clip with no index and a count of 0 reads "Take 1 of 2".
    return QStringLiteral("Take %1 of %2")
        .arg(clip.details().auditionPickIndex.value_or(0) + 1)
        .arg(std::max<qint64>(auditionTakeCount, 2));
}

qint64 InfoInspectorRules::auditionTakeCount(const std::optional<Clip>& clip, const std::optional<Timeline>& timeline)
{
    // Zero covers a missing clip, a clip outside any audition and a missing timeline, as well as a
    // group id the timeline does not hold.
    if (!clip || !clip->details().auditionGroupID || !timeline)
        return 0;
    for (const AuditionGroup& group : timeline->auditionGroups)
        if (group.id == *clip->details().auditionGroupID)
            return group.alternateAssetIDs.size();
    return 0;
}

QList<Marker> InfoInspectorRules::sortedClipMarkers(QList<Marker> markers)
{
    // Stable, so markers on the same frame keep the order they came in and rows do not swap places
    // between refreshes.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
    return markers;
}

qint64 InfoInspectorRules::markerTimelineFrame(const std::optional<Clip>& clip, const Marker& marker)
{
    // Marker frames count from the clip's start: a marker at 20 in a clip starting at 100 is at
    // timeline frame 120. Without a clip the marker's own frame is returned.
    return (clip ? clip->timelineStartFrame : 0) + marker.frame;
}

QString InfoInspectorRules::markerTime(qint64 timelineFrame, double fps)
{
    return Timecode::readout(timelineFrame, fps, u"h:mm:ss");
}

QString InfoInspectorRules::transcriptStatus(qint64 wordCount)
{
    // Negative counts read as no transcript too.
    return wordCount < 1 ? QStringLiteral("No transcript") : CountText::of(wordCount, u"word");
}

} // namespace oryn
