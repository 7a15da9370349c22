#include "Export/EDLExporter.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TransitionSpan.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/EDLTransitionCode.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ProposedFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace oryn::EDLExporter {

namespace {

constexpr qsizetype kReelWidth = 8;

bool breaksLines(QChar c)
{
    switch (c.unicode()) {
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default: return c.category() == QChar::Other_Control;
    }
}

// Trimmed, on one line: every line break or control character becomes a space.
QString oneLine(const QString& text)
{
    QString result = text.trimmed();
    for (QChar& c : result) {
        if (breaksLines(c))
            c = QLatin1Char(' ');
    }
    return result.trimmed();
}

RationalFrameRate rateOf(const Timeline& timeline)
{
    const double fps = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : timeline.frameRate;
    return RationalFrameRate::fromFramesPerSecond(fps);
}

QString code(qint64 frame, RationalFrameRate rate, bool drop)
{
    return Timecode::format(frame, drop ? TimecodeFormat::hmsfDrop : TimecodeFormat::hmsf, rate);
}

QString paddedReel(const QString& reel)
{
    QString cut = reel.left(kReelWidth);
    // Never split a character written as two UTF-16 units.
    if (cut.size() == kReelWidth && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut.leftJustified(kReelWidth, QLatin1Char(' '));
}

} // namespace

QString timecode(qint64 frame, double fps, bool dropFrame)
{
    const RationalFrameRate rate = RationalFrameRate::fromFramesPerSecond(fps);
    return code(frame, rate, dropFrame && rate.supportsDropFrame());
}

QString reelName(const Clip& clip)
{
    const QString source = clip.assetId.value_or(clip.name);
    QString reel;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c.isSpace() || c.isPunct() || breaksLines(c) || c.category() == QChar::Other_Format)
            continue;
        reel.append(c);
    }
    reel = reel.toUpper();
    // Eight characters, a pair of UTF-16 units counting as one.
    qsizetype end = 0;
    for (int kept = 0; end < reel.size() && kept < kReelWidth; ++kept)
        end += reel[end].isHighSurrogate() && end + 1 < reel.size() ? 2 : 1;
    reel.truncate(end);
    return reel.isEmpty() ? QStringLiteral("REEL0001") : reel;
}

namespace {

QString quotedName(const Clip& clip)
{
    return QString::fromUtf8("“") + oneLine(clip.name) + QString::fromUtf8("”");
}

/// One track's clips in start order (equal starts keep their list order).
struct Track {
    QString name;
    QList<const Clip*> clips;
};

/// Where one clip's event lies once the dissolves around it are placed.
struct Placement {
    qint64 recordIn = 0;
    qint64 recordOut = 0;
    qint64 sourceIn = 0;
    /// Set when the clip comes in through a transition of this many frames.
    qint64 dissolveIn = 0;
    /// That transition's edit field ("D", "W001").
    QString edit;
    /// It passes through black: two dissolves by way of the black reel.
    bool throughBlack = false;
};

// The reel that stands for black in a list.
constexpr auto kBlackReel = "BL";

class EventWriter {
public:
    EventWriter(QStringList& lines, EDLResult& result, RationalFrameRate rate, bool drop)
        : m_lines(lines)
        , m_result(result)
        , m_rate(rate)
        , m_drop(drop)
    {
    }

    void write(const Track& primaryOrLane, bool primary)
    {
        const QList<const Clip*>& clips = primaryOrLane.clips;
        QList<Placement> places(clips.size());
        for (qsizetype i = 0; i < clips.size(); ++i) {
            places[i].recordIn = clips[i]->timelineStartFrame;
            places[i].recordOut = frames::plus(clips[i]->timelineStartFrame, clips[i]->durationFrames);
            places[i].sourceIn = clips[i]->sourceInFrame;
        }
        // A dissolve into clip i starts before the cut by the part of its length
        // that its alignment puts there; the clip before ends where it starts.
        for (qsizetype i = 0; i < clips.size(); ++i) {
            const Clip& out = *clips[i];
            const Clip* next = i + 1 < clips.size() ? clips[i + 1] : nullptr;
            const bool joined = next
                && frames::plus(out.timelineStartFrame, out.durationFrames) == next->timelineStartFrame
                && channel(out, primary, primaryOrLane.name) == channel(*next, primary, primaryOrLane.name);
            const auto transition = TransitionSpan::between(out, joined ? next : nullptr);
            if (!transition) {
                // Set but drawn by nothing: it plays as a cut, and is written as one.
                if (const auto& own = out.details().transitionOut; own && !own->type.isEmpty()
                    && own->type != QLatin1String(TransitionEffect::kRemoveType) && own->durationFrames >= 1
                    && !EDLTransitionCode::kernelOf(own->type))
                    m_result.notWritten.append(QStringLiteral("the %1 after %2 (not drawn, written as a cut)")
                                                   .arg(own->displayName().toLower(), quotedName(out)));
                continue;
            }
            const auto code =
                EDLTransitionCode::of(*transition, channel(out, primary, primaryOrLane.name).startsWith(u'A'));
            if (!joined || !code) {
                m_result.notWritten.append(QStringLiteral("the %1 after %2 (written as a cut)")
                                               .arg(transition->displayName().toLower(), quotedName(out)));
                continue;
            }
            const Clip& in = *next;
            qint64 length = std::min({transition->durationFrames, out.durationFrames, in.durationFrames});
            if (length < 1)
                continue;
            qint64 before = length / 2;
            if (transition->alignment == QLatin1String("start_on_cut"))
                before = 0;
            else if (transition->alignment == QLatin1String("end_on_cut"))
                before = length;
            if (!withoutHeldFrames(*transition, out, in, before, length))
                continue;
            if (code->reversed)
                m_result.notWritten.append(QStringLiteral("the reverse direction of the %1 after %2 (written as %3)")
                                               .arg(transition->displayName().toLower(), quotedName(out), code->edit));
            if (code->plainDissolve)
                m_result.notWritten.append(QStringLiteral("the %1 after %2 (written as a plain dissolve)")
                                               .arg(transition->displayName().toLower(), quotedName(out)));
            const qint64 start = in.timelineStartFrame - before;
            places[i].recordOut = std::max(places[i].recordIn, start);
            places[i + 1].recordIn = start;
            places[i + 1].sourceIn = std::max<qint64>(0, in.sourceInFrame - before);
            places[i + 1].dissolveIn = length;
            places[i + 1].edit = code->edit;
            places[i + 1].throughBlack = code->throughBlack && length >= 2;
        }
        for (qsizetype i = 0; i < clips.size(); ++i) {
            const Clip& clip = *clips[i];
            const QString track = channel(clip, primary, primaryOrLane.name);
            const qint64 number = nextNumber();
            if (places[i].throughBlack) {
                writeThroughBlack(number, *clips[i - 1], places[i - 1], clip, places[i], track);
                continue;
            }
            if (places[i].dissolveIn > 0) {
                const Clip& out = *clips[i - 1];
                const qint64 held = frames::plus(out.sourceInFrame, places[i - 1].recordOut - out.timelineStartFrame);
                m_lines << eventLine(number, out, track, QStringLiteral("C"), std::nullopt, held, held,
                                     places[i].recordIn, places[i].recordIn);
                m_lines << eventLine(number, clip, track, places[i].edit, places[i].dissolveIn, places[i].sourceIn,
                                     frames::plus(places[i].sourceIn, places[i].recordOut - places[i].recordIn),
                                     places[i].recordIn, places[i].recordOut);
            } else {
                m_lines << eventLine(number, clip, track, QStringLiteral("C"), std::nullopt, places[i].sourceIn,
                                     frames::plus(places[i].sourceIn, places[i].recordOut - places[i].recordIn),
                                     places[i].recordIn, places[i].recordOut);
            }
            motionLine(clip, places[i].sourceIn);
            if (places[i].dissolveIn > 0) {
                m_lines << QStringLiteral("* FROM CLIP NAME:  ") + oneLine(clips[i - 1]->name);
                m_lines << QStringLiteral("* TO CLIP NAME:  ") + oneLine(clip.name);
            } else {
                m_lines << QStringLiteral("* FROM CLIP NAME:  ") + oneLine(clip.name);
            }
            if (clip.disabled)
                m_lines << QStringLiteral("* DISABLED");
            m_lines << QString();
        }
    }

private:
    /// Before the incoming clip's first frame of media the editor holds that frame,
    /// which an event cannot: the list's transition starts later by those frames
    /// (so the source keeps in step with the record) and says so. False when
    /// nothing of it is left: a cut.
    bool withoutHeldFrames(const TransitionEffect& transition, const Clip& out, const Clip& in, qint64& before,
                           qint64& length)
    {
        const qint64 held = std::max<qint64>(0, before - std::max<qint64>(0, in.sourceInFrame));
        if (held == 0)
            return true;
        before -= held;
        length -= held;
        const QString name = transition.displayName().toLower();
        m_result.notWritten.append(length < 1 ? QStringLiteral("the %1 after %2 (no media before %3, written as a cut)")
                                                    .arg(name, quotedName(out), quotedName(in))
                                              : QStringLiteral("%1 of the %2 after %3 (written %4 shorter)")
                                                    .arg(CountText::of(held, u"held frame"), name, quotedName(out),
                                                         CountText::of(held, u"frame")));
        return length >= 1;
    }

    static QString channel(const Clip& clip, bool primary, const QString& laneTrack)
    {
        if (!primary)
            return laneTrack;
        return ClipKind::isAudio(clip.type) ? QStringLiteral("A") : QStringLiteral("V");
    }

    /// A dip through black from `out` into `in`: out to the black reel over the
    /// first half, then from it into `in` over the second; two events.
    void writeThroughBlack(qint64 number, const Clip& out, const Placement& outPlace, const Clip& in,
                           const Placement& inPlace, const QString& track)
    {
        const QString black = QString::fromLatin1(kBlackReel);
        const qint64 half = inPlace.dissolveIn / 2;
        const qint64 dark = frames::plus(inPlace.recordIn, half);
        const qint64 held = frames::plus(out.sourceInFrame, outPlace.recordOut - out.timelineStartFrame);
        m_lines << eventLine(number, reelName(out), track, QStringLiteral("C"), std::nullopt, held, held,
                             inPlace.recordIn, inPlace.recordIn);
        m_lines << eventLine(number, black, track, QStringLiteral("D"), half, 0, half, inPlace.recordIn, dark);
        m_lines << QStringLiteral("* FROM CLIP NAME:  ") + oneLine(out.name);
        m_lines << QString();
        const qint64 second = nextNumber();
        const qint64 entry = frames::plus(inPlace.sourceIn, half);
        m_lines << eventLine(second, black, track, QStringLiteral("C"), std::nullopt, 0, 0, dark, dark);
        m_lines << eventLine(second, reelName(in), track, QStringLiteral("D"), inPlace.dissolveIn - half, entry,
                             frames::plus(entry, inPlace.recordOut - dark), dark, inPlace.recordOut);
        motionLine(in, entry);
        m_lines << QStringLiteral("* TO CLIP NAME:  ") + oneLine(in.name);
        if (in.disabled)
            m_lines << QStringLiteral("* DISABLED");
        m_lines << QString();
    }

    qint64 nextNumber()
    {
        ++m_result.eventCount;
        m_number = m_number % 999 + 1;
        return m_number;
    }

    QString tc(qint64 frame) const { return code(frame, m_rate, m_drop); }

    QString eventLine(qint64 number, const Clip& clip, const QString& track, const QString& edit,
                      std::optional<qint64> length, qint64 sourceIn, qint64 sourceOut, qint64 recordIn,
                      qint64 recordOut) const
    {
        return eventLine(number, reelName(clip), track, edit, length, sourceIn, sourceOut, recordIn, recordOut);
    }

    QString eventLine(qint64 number, const QString& reel, const QString& track, const QString& edit,
                      std::optional<qint64> length, qint64 sourceIn, qint64 sourceOut, qint64 recordIn,
                      qint64 recordOut) const
    {
        return QString::asprintf("%03lld", static_cast<long long>(number)) + QStringLiteral("  ") + paddedReel(reel)
            + QLatin1Char(' ') + track.leftJustified(4, QLatin1Char(' ')) + QStringLiteral("  ")
            + edit.leftJustified(4, QLatin1Char(' ')) + QLatin1Char(' ')
            + (length ? QString::asprintf("%03lld", static_cast<long long>(*length)) : QStringLiteral("   "))
            + QLatin1Char(' ') + tc(sourceIn) + QLatin1Char(' ') + tc(sourceOut) + QLatin1Char(' ') + tc(recordIn)
            + QLatin1Char(' ') + tc(recordOut);
    }

    /// The M2 line of a clip played at another speed or backwards.
    void motionLine(const Clip& clip, qint64 entry)
    {
        const double speed = clip.details().speed.value_or(1.0);
        const bool reversed = clip.details().reversed.value_or(false);
        if (!std::isfinite(speed) || speed <= 0) {
            if (clip.details().speed)
                m_result.notWritten.append(QStringLiteral("the speed of %1").arg(quotedName(clip)));
            return;
        }
        if (!clip.details().speedKeyframes.isEmpty())
            m_result.notWritten.append(
                QStringLiteral("the speed ramp of %1 (written at its base speed)").arg(quotedName(clip)));
        if (speed == 1.0 && !reversed)
            return;
        const double framesPerSecond =
            (reversed ? -1.0 : 1.0) * speed * double(m_rate.numerator) / double(m_rate.denominator);
        m_lines << QStringLiteral("M2   ") + paddedReel(reelName(clip)) + QString(7, QLatin1Char(' '))
                + QString::asprintf("%05.1f", framesPerSecond) + QString(16, QLatin1Char(' ')) + tc(entry);
    }

    QStringList& m_lines;
    EDLResult& m_result;
    RationalFrameRate m_rate;
    bool m_drop;
    qint64 m_number = 0;
};

/// The connected clips by lane: pictures above the storyline (V2 for the lowest
/// lane), sound below (A2 for the nearest), each lane in start order.
struct Lanes {
    QList<Track> pictures;
    QList<Track> sounds;
};

Lanes lanesOf(const Timeline& timeline, EDLResult& result)
{
    QMap<qint64, Track> video;
    QMap<qint64, Track> audio;
    for (const Clip& clip : timeline.connectedClips) {
        switch (clip.type) {
        case NLEClipType::gap: break;
        case NLEClipType::adjustment:
            result.notWritten.append(QStringLiteral("adjustment clip %1").arg(quotedName(clip)));
            break;
        case NLEClipType::audio: audio[std::max<qint64>(1, -clip.layerIndex)].clips.append(&clip); break;
        case NLEClipType::video:
        case NLEClipType::title:
        case NLEClipType::compound:
        case NLEClipType::multicam:
        case NLEClipType::generated:
        case NLEClipType::generator: video[std::max<qint64>(1, clip.layerIndex)].clips.append(&clip); break;
        }
    }
    Lanes lanes;
    const auto number = [&](QMap<qint64, Track>& byLane, QChar letter, QList<Track>& into) {
        int n = 2;
        for (Track& track : byLane) {
            track.name = letter + QString::number(n++);
            std::stable_sort(track.clips.begin(), track.clips.end(), [](const Clip* a, const Clip* b) {
                return a->timelineStartFrame < b->timelineStartFrame;
            });
            into.append(track);
        }
    };
    number(video, QLatin1Char('V'), lanes.pictures);
    number(audio, QLatin1Char('A'), lanes.sounds);
    for (const Track& track : lanes.sounds)
        result.extraTracks.append(track.name);
    return lanes;
}

QStringList header(const QString& title, bool drop)
{
    return {QStringLiteral("TITLE: ") + oneLine(title),
            drop ? QStringLiteral("FCM: DROP FRAME") : QStringLiteral("FCM: NON-DROP FRAME"), QString()};
}

} // namespace

EDLResult build(const Timeline& timeline, const QString& projectName)
{
    const RationalFrameRate rate = rateOf(timeline);
    const bool drop = rate.supportsDropFrame();
    EDLResult result;
    QStringList lines = header(projectName, drop);

    Track primary;
    for (const Clip& clip : timeline.primaryStoryline) {
        switch (clip.type) {
        case NLEClipType::gap: break;
        case NLEClipType::adjustment:
            result.notWritten.append(QStringLiteral("adjustment clip %1").arg(quotedName(clip)));
            break;
        case NLEClipType::video:
        case NLEClipType::audio:
        case NLEClipType::title:
        case NLEClipType::compound:
        case NLEClipType::multicam:
        case NLEClipType::generated:
        case NLEClipType::generator: primary.clips.append(&clip); break;
        }
    }
    std::stable_sort(primary.clips.begin(), primary.clips.end(),
                     [](const Clip* a, const Clip* b) { return a->timelineStartFrame < b->timelineStartFrame; });

    const Lanes lanes = lanesOf(timeline, result);
    EventWriter writer(lines, result, rate, drop);
    writer.write(primary, true);
    for (const Track& track : lanes.sounds)
        writer.write(track, false);
    result.text = lines.join(QLatin1Char('\n'));

    // One picture channel per list: each lane of connected pictures is a list on V.
    for (Track track : lanes.pictures) {
        EDLLaneList lane;
        lane.track = track.name;
        QStringList laneLines = header(projectName + u' ' + track.name, drop);
        EDLResult counted;
        EventWriter laneWriter(laneLines, counted, rate, drop);
        const QString laneName = track.name;
        track.name = QStringLiteral("V");
        laneWriter.write(track, false);
        lane.text = laneLines.join(QLatin1Char('\n'));
        lane.eventCount = counted.eventCount;
        for (const QString& item : counted.notWritten)
            result.notWritten.append(item + QStringLiteral(" on ") + laneName);
        result.pictureLanes.append(lane);
    }
    return result;
}

QString generate(const Timeline& timeline, const QString& projectName)
{
    return build(timeline, projectName).text;
}

QString proposedFileName(const QString& projectName)
{
    return ProposedFileName::withExtension(oneLine(projectName), QStringLiteral("edl"));
}

QString laneFilePath(const QString& path, const QString& track)
{
    QString base = path;
    if (base.endsWith(QLatin1String(".edl"), Qt::CaseInsensitive))
        base.chop(4);
    return base + u'.' + track + QStringLiteral(".edl");
}

std::expected<EDLResult, FileError> save(const Timeline& timeline, const QString& projectName, const QString& path)
{
    EDLResult result = build(timeline, projectName);
    // The lanes' lists first: the main list is only written when all of them were.
    for (EDLLaneList& lane : result.pictureLanes) {
        const QString lanePath = laneFilePath(path, lane.track);
        if (auto written = AtomicFile::write(lanePath, lane.text.toUtf8()); !written)
            return std::unexpected(written.error());
        lane.fileName = QFileInfo(lanePath).fileName();
    }
    if (auto written = AtomicFile::write(path, result.text.toUtf8()); !written)
        return std::unexpected(written.error());
    return result;
}

} // namespace oryn::EDLExporter
