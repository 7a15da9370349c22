/*
 * Turns one set of measurements into the list of readiness checks. Each rule is a function from
 * the measurements to a `Finding` that is passed, failed or not checked; `check` joins it with a
 * title, category, severity and optional fix, and `build` lists the results in a fixed order. The
 * rules measure nothing themselves, apart from asking whether an encoder is available.
 * `deliveryCodec` and `durationLimitSeconds` share their parsing and limits with the codec and
 * duration rules, so other callers get the same answers as the list.
 */
#include "Export/ExportReadinessRules.h"

#include "Core/Models/Timecode.h"
#include "Export/AdvancedExportConfig.h"
#include "Export/AdvancedExportEncoding.h"
#include "Export/DeliveryChecklistRules.h"
#include "Export/ExportReadinessMeasurements.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn::ExportReadinessRules {

namespace {

using Cat = ReadinessCheckCategory;
using Sev = ReadinessSeverity;
using Codec = AdvancedExportConfig::VideoCodec;

// `passed` is false for an unchecked finding too, so `checked` has to be read first to tell
// "failed" from "unknown".
struct Finding {
    bool passed = false;
    bool checked = true;
    QString detail;
};

Finding pass(QString detail)
{
    return {true, true, std::move(detail)};
}

Finding fail(QString detail)
{
    return {false, true, std::move(detail)};
}

Finding notChecked(QString why)
{
    return {false, false, std::move(why)};
}

// Every call makes a new id, so the same check has a different id after each `build`.
ReadinessCheck check(const char* title, Cat category, Sev severity, const Finding& finding, const char* fix = nullptr)
{
    ReadinessCheck c;
    c.id = newUuidString();
    c.title = QString::fromUtf8(title);
    c.category = category;
    c.severity = severity;
    c.passed = finding.passed;
    c.checked = finding.checked;
    c.detail = finding.detail;
    // A fix is offered only for a real failure; a passed or unchecked finding leaves the label
    // unset even when the rule has one.
    if (fix && finding.checked && !finding.passed) {
        c.autoFixable = true;
        c.fixLabel = QString::fromUtf8(fix);
    }
    return c;
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Only the plus sign is added here, since a negative number brings its own. Zero gets none.
QString signedNumber(double value, int decimals)
{
    return (value > 0 ? QStringLiteral("+") : QString()) + number(value, decimals);
}

/// The first names, and how many more there are.
QString listed(const QStringList& names, int shown = 3)
{
    // Five names with `shown` at 3 give the first three and "and 2 more".
    QStringList first = names.mid(0, shown);
    QString text = first.join(QStringLiteral(", "));
    if (names.size() > shown)
        text += QStringLiteral(" and %1 more").arg(names.size() - shown);
    return text;
}

QString counted(qsizetype n, const char* one, const char* many)
{
    return QString::number(n) + u' ' + QString::fromUtf8(n == 1 ? one : many);
}

QString rateText(double rate)
{
    return DeliveryChecklistRules::frameRateText(rate);
}

// Reduces the size by its greatest common divisor: 3840 and 2160 share 240, which gives "16:9".
// Sides below 1 count as 1, so an unset size cannot divide by zero.
QString shapeOf(qint64 width, qint64 height)
{
    qint64 a = std::max<qint64>(width, 1);
    qint64 b = std::max<qint64>(height, 1);
    while (b != 0)
        a = std::exchange(b, a % b);
    return QStringLiteral("%1:%2").arg(std::max<qint64>(width, 1) / a).arg(std::max<qint64>(height, 1) / a);
}

// The problem reported by the measurement is preferred; `fallback` is for a measurement that is
// absent without a reason, as after a cancel.
QString unmeasured(const QString& problem, const char* fallback)
{
    return QStringLiteral("Not checked: ") + (problem.isEmpty() ? QString::fromUtf8(fallback) : problem);
}

Finding loudness(const ExportReadinessMeasurements& m)
{
    if (!m.delivery.hasTimeline)
        return notChecked(QStringLiteral("No timeline loaded"));
    if (!m.delivery.mixLoudness)
        return notChecked(unmeasured(m.delivery.loudnessProblem, "the mix could not be measured"));
    const double lufs = m.delivery.mixLoudness->integratedLUFS;
    // Silence can come as minus infinity, so the finite test has to stand before any arithmetic or
    // printing of the value.
    if (!std::isfinite(lufs) || lufs <= -70)
        return fail(QStringLiteral("The mix is silent"));
    const QString text = QStringLiteral("Integrated loudness: ") + number(lufs, 1) + QStringLiteral(" LUFS");
    const double off = lufs - kTargetLUFS;
    // The extra 0.05 is half a step of the one decimal shown, so a mix whose printed distance
    // equals the tolerance is not failed for a hidden fraction.
    if (std::abs(off) <= kLoudnessTolerance + 0.05)
        return pass(text);
    return fail(text + QStringLiteral(" \u2014 ") + number(std::abs(off), 1)
                + (off > 0 ? QStringLiteral(" LU above the target") : QStringLiteral(" LU below the target")));
}

Finding clipping(const ExportReadinessMeasurements& m)
{
    if (!m.delivery.hasTimeline)
        return notChecked(QStringLiteral("No timeline loaded"));
    if (!m.delivery.mixLoudness)
        return notChecked(unmeasured(m.delivery.loudnessProblem, "the mix could not be measured"));
    const double peak = m.delivery.mixLoudness->truePeakDBFS;
    // A silent mix passes here although it fails the loudness rule: this one asks only about
    // peaks, and silence has none.
    if (!std::isfinite(peak) || peak <= -120)
        return pass(QStringLiteral("No sound above silence"));
    const QString text = QStringLiteral("Peak level: ") + signedNumber(peak, 1) + QStringLiteral(" dBTP \u2014 ");
    // The limit itself fails: 0.0 dBTP counts as clipping, -0.1 does not.
    return peak >= 0 ? fail(text + QStringLiteral("clipping")) : pass(text + QStringLiteral("safe"));
}

Finding roles(const ExportReadinessMeasurements& m)
{
    if (!m.delivery.hasTimeline)
        return notChecked(QStringLiteral("Cannot check without timeline"));
    // `clipsWithoutRole` is filled only from clips with sound, so this case has to come first;
    // otherwise a silent timeline would be told that all its clips have roles.
    if (m.clipsWithSound == 0)
        return pass(QStringLiteral("No clips with sound"));
    if (m.clipsWithoutRole.isEmpty())
        return pass(QStringLiteral("All clips have role assignments"));
    return fail(counted(m.clipsWithoutRole.size(), "clip", "clips") + QStringLiteral(" without a role: ")
                + listed(m.clipsWithoutRole));
}

Finding black(const ExportReadinessMeasurements& m)
{
    if (!m.delivery.hasTimeline)
        return notChecked(QStringLiteral("No timeline loaded"));
    // An unset list means the detector gave no answer, an empty one that it found nothing. Only
    // the second may pass.
    if (!m.blackStretches)
        return notChecked(unmeasured(m.blackProblem, "the pictures could not be drawn"));
    if (m.blackStretches->isEmpty())
        return pass(QStringLiteral("No black stretches of 2 s or more"));
    // The fallback rate serves only to turn frames into times for the text. At 25 fps a stretch
    // from frame 300 to 375 reads as 12 s to 15 s.
    const double fps = m.delivery.frameRate > 0 ? m.delivery.frameRate : 30.0;
    QStringList ranges;
    for (const BlackStretch& s : *m.blackStretches)
        ranges.append(durationText(double(s.startFrame) / fps) + u'\u2013' + durationText(double(s.endFrame) / fps)
                      + QStringLiteral(" (") + number(double(s.frames()) / fps, 1) + QStringLiteral(" s)"));
    return fail(counted(m.blackStretches->size(), "black stretch", "black stretches") + QStringLiteral(": ")
                + listed(ranges, 2));
}

Finding frameRate(const ExportReadinessMeasurements& m)
{
    const double rate = m.delivery.frameRate;
    if (!m.delivery.hasTimeline || !std::isfinite(rate) || rate <= 0)
        return notChecked(QStringLiteral("No timeline loaded"));
    // The project's rate is compared first, and a mismatch there hides differing files until it is
    // resolved. Without a project, or with an unusable project rate, the comparison is skipped.
    if (m.hasProject && std::isfinite(m.projectFrameRate) && m.projectFrameRate > 0
        && std::abs(m.projectFrameRate - rate) > 0.01)
        return fail(
            QStringLiteral("Timeline %1 fps, project %2 fps").arg(rateText(rate), rateText(m.projectFrameRate)));
    if (!m.filesAtOtherRates.isEmpty()) {
        // Only the first file is named; the total is added when there are more.
        const auto& [name, other] = m.filesAtOtherRates.first();
        QString text = QStringLiteral("%1 is %2 fps in a %3 fps timeline").arg(name, rateText(other), rateText(rate));
        if (m.filesAtOtherRates.size() > 1)
            text +=
                QStringLiteral(" (") + CountText::of(m.filesAtOtherRates.size(), u"file") + QStringLiteral(" in all)");
        return fail(text);
    }
    return pass(QStringLiteral("Timeline FPS matches project: %1fps").arg(rateText(rate)));
}

Finding aspect(const ExportReadinessMeasurements& m)
{
    if (!m.delivery.hasTimeline)
        return notChecked(QStringLiteral("No timeline loaded"));
    const QString sequence = shapeOf(m.delivery.projectWidth, m.delivery.projectHeight);
    // `mismatchedShape` belongs to the first clip in the list, so the text for several clips gives
    // it as the first one's shape, not as that of all.
    const qsizetype n = m.mismatchedClipIDs.size();
    if (n == 0)
        return pass(QStringLiteral("No mismatches found"));
    if (n == 1)
        return fail(QStringLiteral("1 clip is %1 in a %2 sequence").arg(m.mismatchedShape, sequence));
    return fail(QStringLiteral("%1 are not %2 (the first is %3)")
                    .arg(CountText::of(n, u"clip"))
                    .arg(sequence, m.mismatchedShape));
}

Finding renderFiles(const ExportReadinessMeasurements& m)
{
    if (!m.delivery.hasTimeline)
        return notChecked(QStringLiteral("No timeline loaded"));
    // Unset means that no cache folder was given or the measuring did not get that far; an empty
    // list means every frame is covered.
    if (!m.unrenderedRanges)
        return notChecked(QStringLiteral("Not checked: the render cache has no folder"));
    if (m.unrenderedRanges->isEmpty())
        return pass(QStringLiteral("All rendered"));
    qint64 frames = 0;
    // The end frame is exclusive, so the difference is the length. Ranges 0-48 and 96-120 make 72
    // frames, or 3 s at 24 fps.
    for (const auto& [start, end] : *m.unrenderedRanges)
        frames += end - start;
    const qsizetype segments = m.unrenderedRanges->size();
    QString text = CountText::of(segments, u"segment") + u' ' + CountText::verb(segments, u"needs", u"need")
        + QStringLiteral(" rendering");
    if (m.delivery.frameRate > 0)
        text += QStringLiteral(" (") + durationText(double(frames) / m.delivery.frameRate) + u')';
    return fail(text);
}

// Serves both the offline and the proxy-only list. `hasTimeline` is passed in because an empty
// list alone would look like a pass when there is nothing to check.
Finding media(const QStringList& files, const char* one, const char* many, const char* fine, bool hasTimeline)
{
    if (!hasTimeline)
        return notChecked(QStringLiteral("No timeline loaded"));
    if (files.isEmpty())
        return pass(QString::fromUtf8(fine));
    return fail(counted(files.size(), one, many) + QStringLiteral(": ") + listed(files));
}

Finding colour(const ExportReadinessMeasurements& m)
{
    const DeliveryMeasurements& d = m.delivery;
    if (!d.hasTimeline)
        return notChecked(QStringLiteral("No timeline loaded"));
    QStringList spaces;
    // Spaces are compared by title, so two raw names with the same title count as one space.
    for (const QString& space : d.assetColorSpaces) {
        const QString title = DeliveryMeasurements::colorSpaceTitle(space);
        if (!spaces.contains(title))
            spaces.append(title);
    }
    // With no space at all, the count of files that state none tells silent files from a timeline
    // without video.
    if (spaces.isEmpty())
        return notChecked(d.assetsWithoutColorSpace > 0 ? QStringLiteral("Not checked: the files state no colour space")
                                                        : QStringLiteral("Not checked: no video files"));
    const QString project = d.projectColorSpace;
    // Clips that disagree among themselves are reported before the project is looked at, so the
    // comparison below has exactly one clip space to deal with.
    if (spaces.size() > 1)
        return fail(QStringLiteral("Clips in ") + spaces.join(QStringLiteral(", ")));
    if (!project.isEmpty() && project != spaces.first())
        return fail(QStringLiteral("Project %1, clips in %2").arg(project, spaces.first()));
    return pass(QStringLiteral("All clips: ") + spaces.first());
}

Finding title(const ExportReadinessMeasurements& m)
{
    if (!m.hasProject)
        return notChecked(QStringLiteral("No project"));
    // Absent metadata and a title of only spaces are both treated as no title.
    const QString t = m.metadata ? m.metadata->title.trimmed() : QString();
    if (t.isEmpty())
        return fail(QStringLiteral("No title in the project info"));
    return pass(QStringLiteral("Title: ") + t);
}

Finding credits(const ExportReadinessMeasurements& m)
{
    if (!m.hasProject)
        return notChecked(QStringLiteral("No project"));
    const QString director = m.metadata ? m.metadata->director.trimmed() : QString();
    const QString editor = m.metadata ? m.metadata->editor.trimmed() : QString();
    // Collects both names before failing, so that one message covers every empty field.
    QStringList empty;
    if (director.isEmpty())
        empty.append(QStringLiteral("Director"));
    if (editor.isEmpty())
        empty.append(QStringLiteral("Editor"));
    if (empty.isEmpty())
        return pass(QStringLiteral("Director: %1 \u00B7 Editor: %2").arg(director, editor));
    return fail(empty.join(QStringLiteral(", ")) + u' ' + CountText::noun(empty.size(), u"field")
                + QStringLiteral(" empty"));
}

Finding captions(const ExportReadinessMeasurements& m)
{
    if (!m.delivery.hasTimeline)
        return notChecked(QStringLiteral("No timeline loaded"));
    if (m.delivery.captionEntries == 0)
        return pass(QStringLiteral("No captions in project"));
    // The two problems are counted independently, so one caption can appear in both: it may
    // overlap another and also run past the end.
    QStringList problems;
    if (m.captionsPastEnd > 0)
        problems.append(counted(m.captionsPastEnd, "caption runs", "captions run") + QStringLiteral(" past the end"));
    if (m.overlappingCaptions > 0)
        problems.append(counted(m.overlappingCaptions, "caption overlaps", "captions overlap")
                        + QStringLiteral(" another on its lane"));
    if (!problems.isEmpty())
        return fail(problems.join(QStringLiteral(" \u00B7 ")));
    return pass(counted(m.delivery.captionEntries, "caption", "captions")
                + QStringLiteral(" within the programme, none overlapping"));
}

// A codec named in a delivery format, with the container it is judged in.
struct CodecChoice {
    Codec codec;
    AdvancedExportConfig::VideoContainer container;
};

// Searches the lowercased text for known names, and the first match wins: "H.264 or H.265" is read
// as H.264. Text without a known name gives nothing, which the codec rule reports as not checked.
std::optional<CodecChoice> codecNamed(const QString& format)
{
    using Ct = AdvancedExportConfig::VideoContainer;
    const QString f = format.toLower();
    if (f.contains(u"h.264") || f.contains(u"h264") || f.contains(u"avc"))
        return CodecChoice{Codec::h264, Ct::mp4};
    if (f.contains(u"h.265") || f.contains(u"h265") || f.contains(u"hevc"))
        return CodecChoice{Codec::h265, Ct::mp4};
    if (f.contains(u"av1"))
        return CodecChoice{Codec::av1, Ct::mp4};
    if (f.contains(u"vp9"))
        return CodecChoice{Codec::vp9, Ct::webm};
    if (f.contains(u"prores"))
        return CodecChoice{
            // The narrower names are tried first and plain ProRes falls through to 422: "ProRes
            // 422 HQ" gives HQ, "ProRes" gives 422.
            f.contains(u"4444")
                ? Codec::prores4444
                : (f.contains(u"hq") ? Codec::proresHQ : (f.contains(u"lt") ? Codec::proresLT : Codec::prores422)),
            Ct::mov};
    if (f.contains(u"dnx"))
        return CodecChoice{Codec::dnxhd, Ct::mov};
    return std::nullopt;
}

QString codecTitle(Codec codec)
{
    // There is no default case, so compilers that warn about unhandled enum values point here when
    // a codec is added. The cases that break use the codec's raw value as their title.
    switch (codec) {
    case Codec::h264: return QStringLiteral("H.264");
    case Codec::h265: return QStringLiteral("H.265");
    case Codec::av1: return QStringLiteral("AV1");
    case Codec::vp9: return QStringLiteral("VP9");
    case Codec::proresLT:
    case Codec::prores422:
    case Codec::proresHQ:
    case Codec::prores4444:
    case Codec::dnxhd: break;
    }
    return rawValue(codec);
}

/// The codecs a platform takes; none when any will do.
std::optional<QList<Codec>> acceptedBy(const QString& platform)
{
    const QString p = platform.trimmed().toLower();
    const QList<Codec> prores{Codec::proresLT, Codec::prores422, Codec::proresHQ, Codec::prores4444};
    // Names must match in full after trimming and lowercasing: " YouTube " is known, "YouTube
    // Shorts" is not and so places no restriction on the codec.
    if (p == u"youtube")
        return QList<Codec>{Codec::h264, Codec::h265, Codec::av1, Codec::vp9, Codec::dnxhd} + prores;
    if (p == u"vimeo")
        return QList<Codec>{Codec::h264, Codec::h265} + prores;
    if (p == u"tiktok" || p == u"instagram" || p == u"facebook" || p == u"x" || p == u"twitter" || p == u"linkedin")
        return QList<Codec>{Codec::h264, Codec::h265};
    if (p == u"broadcast")
        return QList<Codec>{Codec::dnxhd} + prores;
    return std::nullopt;
}

Finding codec(const ExportReadinessMeasurements& m)
{
    // A project without stored metadata is judged by the default format and platform, so the rule
    // still gives an answer.
    const ProjectMetadata defaults;
    const QString format = m.metadata ? m.metadata->deliveryFormat : defaults.deliveryFormat;
    const QString platform = m.metadata ? m.metadata->targetPlatform : defaults.targetPlatform;
    const std::optional<CodecChoice> choice = codecNamed(format);
    if (!choice)
        return notChecked(QStringLiteral("Not checked: no codec named in \u201c%1\u201d").arg(format));
    const QString name = codecTitle(choice->codec);
    // The tests run from the system to the target: encoder present, codec allowed in its
    // container, codec taken by the platform. Only the first obstacle is reported, and the later
    // ones matter once it is gone.
    if (!AdvancedExportConfig::isAvailable(choice->codec))
        return fail(QStringLiteral("No %1 encoder on this system").arg(name));
    AdvancedExportConfig config;
    config.videoCodec = choice->codec;
    config.container = choice->container;
    if (const auto refused = AdvancedExportEncoding::pairRefusal(config, false))
        return fail(*refused);
    const auto accepted = acceptedBy(platform);
    // An unset list means any codec will do. H.264 for "Broadcast" fails here, since that list
    // holds only DNxHD and ProRes.
    if (accepted && !accepted->contains(choice->codec))
        return fail(QStringLiteral("%1 is not accepted by %2").arg(name, platform.trimmed()));
    // Reached only after the platform test, so the general wording for H.264 cannot hide a
    // refusal.
    if (choice->codec == Codec::h264)
        return pass(QStringLiteral("%1 \u2014 broadly compatible").arg(name));
    return pass(accepted ? QStringLiteral("%1 \u2014 accepted by %2").arg(name, platform.trimmed())
                         : QStringLiteral("%1 \u2014 encoder available").arg(name));
}

Finding duration(const ExportReadinessMeasurements& m)
{
    const double fps = m.delivery.frameRate;
    // The rate has to be usable before the division below; a zero rate would give an infinite
    // duration.
    if (!m.delivery.hasTimeline || !std::isfinite(fps) || fps <= 0)
        return notChecked(QStringLiteral("No timeline loaded"));
    const ProjectMetadata defaults;
    const QString platform = (m.metadata ? m.metadata->targetPlatform : defaults.targetPlatform).trimmed();
    const double seconds = double(std::max<qint64>(m.programmeFrames, 0)) / fps;
    const QString length = QStringLiteral("Duration: ") + durationText(seconds);
    const std::optional<double> limit = durationLimitSeconds(platform);
    // A platform without a known limit is not a pass, but the length is still shown.
    if (!limit)
        return notChecked(length + QStringLiteral(" \u2014 no length limit known for \u201c%1\u201d").arg(platform));
    // Uses the largest unit that divides the limit evenly: 43200 s becomes "12h", 900 s "15 min",
    // and 140 s stays "140 s".
    const QString limitText = *limit >= 3600 && std::fmod(*limit, 3600) == 0
        ? QStringLiteral("%1h").arg(qint64(*limit / 3600)) // not a clock: a platform's limit in words
        : (std::fmod(*limit, 60) == 0 ? QStringLiteral("%1 min").arg(qint64(*limit / 60))
                                      : QStringLiteral("%1 s").arg(qint64(*limit)));
    // A programme exactly as long as the limit passes. At 150 s against a limit of 140 s the text
    // gives 10 s over.
    if (seconds <= *limit)
        return pass(length + QStringLiteral(" \u2014 under %1 %2 limit").arg(platform, limitText));
    return fail(
        length
        + QStringLiteral(" \u2014 %1 over the %2 %3 limit").arg(durationText(seconds - *limit), platform, limitText));
}

} // namespace

// Reads the format as the codec rule does, but leaves the container and platform aside. The
// encoder question is answered from what was learnt once per process;
// `ExportReadinessPlan::measure` asks it early so that this call does not have to open encoders.
std::optional<DeliveryCodec> deliveryCodec(const QString& deliveryFormat)
{
    const std::optional<CodecChoice> choice = codecNamed(deliveryFormat);
    if (!choice)
        return std::nullopt;
    return DeliveryCodec{codecTitle(choice->codec), AdvancedExportConfig::isAvailable(choice->codec)};
}

// Lowercase names after trimming, in seconds. Vimeo and broadcast have accepted codecs above but
// no limit here, so their duration is reported as not checked.
std::optional<double> durationLimitSeconds(const QString& platform)
{
    const QString p = platform.trimmed().toLower();
    if (p == u"youtube")
        return 12.0 * 3600;
    if (p == u"tiktok")
        return 10.0 * 60;
    if (p == u"instagram" || p == u"linkedin")
        return 15.0 * 60;
    if (p == u"facebook")
        return 240.0 * 60;
    if (p == u"x" || p == u"twitter")
        return 140.0;
    return std::nullopt;
}

QString durationText(double seconds)
{
    // Infinite, undefined and negative times show a dash, and must not reach the integer
    // conversion below.
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("\u2014");
    // Whole seconds, rounded down: 89.9 shows as 89 s. The small addition keeps a quotient such as
    // 2.9999999 from showing as 2, and the cap keeps the conversion within the range of qint64.
    const qint64 whole = qint64(std::min(std::floor(seconds + 1e-6), 1e12));
    return Timecode::shortClock(Timecode::unitFields(whole));
}

QList<ReadinessCheck> build(const ExportReadinessMeasurements& m)
{
    const bool timeline = m.delivery.hasTimeline;
    // The list order is the order in which the checks are returned. A rule with a last text
    // argument offers that fix when it fails; the others can only be resolved by hand.
    return {
        check("Loudness within -14 LUFS", Cat::audio, Sev::warning, loudness(m), "Normalize"),
        check("No audio clipping", Cat::audio, Sev::error, clipping(m)),
        check("All audio tracks have roles", Cat::audio, Sev::info, roles(m), "Auto-assign"),
        check("No black frames", Cat::video, Sev::error, black(m)),
        check("Frame rate consistent", Cat::video, Sev::error, frameRate(m)),
        check("No aspect ratio mismatches", Cat::video, Sev::warning, aspect(m), "Letterbox All"),
        check("Render files current", Cat::video, Sev::info, renderFiles(m), "Render Now"),
        check("No offline media", Cat::media, Sev::error,
              media(m.offlineFiles, "file missing", "files missing", "All source files located", timeline)),
        check("No proxy-only clips", Cat::media, Sev::warning,
              media(m.proxyOnlyFiles, "file plays from its proxy only", "files play from their proxies only",
                    "All clips using originals", timeline)),
        check("Color space consistent", Cat::media, Sev::warning, colour(m)),
        check("Project title set", Cat::metadata, Sev::info, title(m)),
        check("Creator credits filled", Cat::metadata, Sev::info, credits(m)),
        check("Captions checked for sync", Cat::captions, Sev::info, captions(m)),
        check("Codec compatible with target", Cat::technical, Sev::error, codec(m)),
        check("Duration under platform limit", Cat::technical, Sev::warning, duration(m)),
    };
}

} // namespace oryn::ExportReadinessRules
