#include "Export/DeliveryChecklistRules.h"

#include "Export/DeliveryMeasurements.h"
#include "Export/ExportReadinessRules.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn::DeliveryChecklistRules {

namespace {

using Cat = DeliveryRequirement::DeliveryCategory;
using St = DeliveryRequirement::DeliveryStatus;

struct Reading {
    QString current;
    St status = St::warning;
};

const QString kDash = QStringLiteral("\u2014");

Reading notChecked()
{
    return {QString::fromUtf16(kNotChecked), St::warning};
}

DeliveryRequirement row(Cat category, const char* label, const QString& required, const Reading& reading,
                        const char* fix = nullptr)
{
    DeliveryRequirement r;
    r.id = newUuidString();
    r.category = category;
    r.label = QString::fromUtf8(label);
    r.required = required;
    r.current = reading.current;
    r.status = reading.status;
    if (fix)
        r.fixAction = QString::fromUtf8(fix);
    return r;
}

Reading frameSize(const DeliveryMeasurements& m)
{
    const QString text =
        QStringLiteral("%1\u00D7%2").arg(std::max<qint64>(m.projectWidth, 1)).arg(std::max<qint64>(m.projectHeight, 1));
    return {text, m.projectHeight >= 1080 && m.projectWidth >= 1920 ? St::pass : St::warning};
}

bool near(double rate, std::initializer_list<double> rates, double tolerance)
{
    return std::any_of(rates.begin(), rates.end(), [&](double r) { return std::abs(rate - r) < tolerance; });
}

Reading frameRate(const DeliveryMeasurements& m, St status)
{
    if (!m.hasTimeline || !std::isfinite(m.frameRate) || m.frameRate <= 0)
        return notChecked();
    return {frameRateText(m.frameRate), status};
}

St onlineRateStatus(double rate)
{
    return near(rate, {24, 25, 30, 48, 50, 60, 23.976, 29.97, 59.94}, 0.05) ? St::pass : St::warning;
}

St broadcastRateStatus(double rate)
{
    return rate == 25 || std::abs(rate - 29.97) < 0.1 ? St::pass : St::warning;
}

/// Integrated loudness against [low, high] LUFS; outside gives `outside`.
Reading loudness(const DeliveryMeasurements& m, double low, double high, St outside)
{
    if (!m.mixLoudness)
        return notChecked();
    const double lufs = m.mixLoudness->integratedLUFS;
    if (!std::isfinite(lufs) || lufs <= -70)
        return {QStringLiteral("silent"), St::warning};
    return {QString::asprintf("%.1f LUFS", lufs), lufs >= low - 0.05 && lufs <= high + 0.05 ? St::pass : outside};
}

Reading sampleRate(const DeliveryMeasurements& m)
{
    if (!m.mixSampleRate)
        return notChecked();
    const int rate = *m.mixSampleRate;
    const QString text =
        rate % 1000 == 0 ? QStringLiteral("%1 kHz").arg(rate / 1000) : QString::asprintf("%.1f kHz", rate / 1000.0);
    return {text, rate == 48000 ? St::pass : St::warning};
}

Reading tracks(const DeliveryMeasurements& m)
{
    if (!m.mixLayout)
        return notChecked();
    switch (*m.mixLayout) {
    case MixOutputLayout::stereo: return {QStringLiteral("Stereo only"), St::warning};
    case MixOutputLayout::surround51: return {QStringLiteral("5.1 only"), St::warning};
    case MixOutputLayout::mono: return {QStringLiteral("Mono only"), St::fail};
    }
    return notChecked();
}

/// The project's colour space and the files' against Rec.709: a file or project
/// in another space is named; nothing stated at all is not checked.
Reading colorSpace(const DeliveryMeasurements& m)
{
    QStringList others;
    for (const QString& space : m.assetColorSpaces) {
        const QString title = DeliveryMeasurements::colorSpaceTitle(space);
        if (title != u"Rec.709" && !others.contains(title))
            others.append(title);
    }
    const QString project = m.projectColorSpace;
    if (project.isEmpty() && m.assetColorSpaces.isEmpty())
        return notChecked();
    QString text = project.isEmpty() ? QStringLiteral("Rec.709 media") : project;
    const bool projectOK = project.isEmpty() || project == u"Rec.709";
    if (!others.isEmpty())
        text += QStringLiteral(" · media in ") + others.join(QStringLiteral(", "));
    return {text, projectOK && others.isEmpty() ? St::pass : St::warning};
}

/// The delivery format's codec against the ones the target takes; a codec with
/// no encoder here fails, one the target does not take is `other`.
Reading codec(const DeliveryMeasurements& m, const QStringList& accepted, St other)
{
    if (m.deliveryFormat.trimmed().isEmpty())
        return notChecked();
    const auto named = ExportReadinessRules::deliveryCodec(m.deliveryFormat);
    if (!named)
        return {m.deliveryFormat.trimmed() + QStringLiteral(" (no codec named)"), St::warning};
    if (!named->available)
        return {named->title + QStringLiteral(" (no encoder here)"), St::fail};
    const bool takes =
        std::any_of(accepted.begin(), accepted.end(), [&](const QString& a) { return named->title.startsWith(a); });
    return {named->title, takes ? St::pass : other};
}

Reading fileName(const DeliveryMeasurements& m)
{
    const QString name = m.deliveryFileName();
    if (name.isEmpty())
        return {kDash, St::warning};
    if (const auto problem = DeliveryMeasurements::fileNameProblem(name))
        return {name + QStringLiteral(" (") + *problem + u')', St::fail};
    return {name, St::pass};
}

Reading captions(const DeliveryMeasurements& m)
{
    if (!m.hasTimeline)
        return notChecked();
    if (m.captionEntries == 0)
        return {QStringLiteral("Missing"), St::fail};
    QStringList formats;
    bool closed = false;
    for (CaptionFormat f : m.captionFormats) {
        formats.append(rawValue(f));
        closed = closed || f == CaptionFormat::ceaTEA || f == CaptionFormat::ceaTEN;
    }
    const QString text =
        QStringLiteral("%1 (%2)").arg(formats.join(QStringLiteral(", ")), CountText::of(m.captionEntries, u"caption"));
    return {text, closed ? St::pass : St::fail};
}

} // namespace

double loudnessTarget(DeliveryPlatform platform)
{
    switch (platform) {
    case DeliveryPlatform::youtube: return -16.0;
    case DeliveryPlatform::broadcast: return -23.0;
    case DeliveryPlatform::tiktok:
    case DeliveryPlatform::instagram:
    case DeliveryPlatform::cinema:
    case DeliveryPlatform::streaming:
    case DeliveryPlatform::social:
    case DeliveryPlatform::client: break;
    }
    return -15.0;
}

QString frameRateText(double rate)
{
    if (!std::isfinite(rate))
        return kDash;
    if (rate == std::floor(rate) && std::abs(rate) < 1e15)
        return QString::number(qint64(rate));
    return QString::asprintf("%.2f", rate);
}

QList<DeliveryRequirement> build(DeliveryPlatform platform, const DeliveryMeasurements& m)
{
    const bool titled = m.hasTimeline && !m.timelineName.isEmpty();
    const Reading title =
        titled ? Reading{QStringLiteral("Set"), St::pass} : Reading{QStringLiteral("Missing"), St::warning};
    switch (platform) {
    case DeliveryPlatform::youtube:
        return {row(Cat::video, "Resolution", QStringLiteral("1920\u00D71080 min"), frameSize(m), "Reframe"),
                row(Cat::video, "Frame Rate", QStringLiteral("24, 25, 30, 48, 50, 60 fps"),
                    frameRate(m, onlineRateStatus(m.frameRate))),
                row(Cat::video, "Codec", QStringLiteral("H.264 or H.265"),
                    codec(m, {QStringLiteral("H.264"), QStringLiteral("H.265")}, St::warning)),
                row(Cat::audio, "Loudness", QStringLiteral("-14 to -18 LUFS"), loudness(m, -18, -14, St::fail),
                    "Normalize"),
                row(Cat::audio, "Sample Rate", QStringLiteral("48 kHz"), sampleRate(m)),
                row(Cat::color, "Color Space", QStringLiteral("Rec.709 SDR or HDR10"), colorSpace(m)),
                row(Cat::metadata, "Title Tag", QStringLiteral("Required"), title, "Set Metadata"),
                row(Cat::naming, "File Name", QStringLiteral("No special characters"), fileName(m))};
    case DeliveryPlatform::broadcast:
        return {
            row(Cat::video, "Resolution", QStringLiteral("1920\u00D71080i or 1080p"), frameSize(m), "Reframe"),
            row(Cat::video, "Frame Rate", QStringLiteral("25 or 29.97 fps"),
                frameRate(m, broadcastRateStatus(m.frameRate))),
            row(Cat::video, "Codec", QStringLiteral("ProRes"), codec(m, {QStringLiteral("ProRes")}, St::fail),
                "Transcode"),
            row(Cat::audio, "Loudness", QStringLiteral("-23 LUFS EBU R128"), loudness(m, -24, -22, St::fail),
                "Normalize"),
            row(Cat::audio, "Tracks", QStringLiteral("Stereo + 5.1"), tracks(m), "Audio Mix"),
            row(Cat::color, "Color Space", QStringLiteral("Rec.709 broadcast"), colorSpace(m)),
            row(Cat::metadata, "Timecode", QStringLiteral("SMPTE drop-frame"), notChecked()),
            row(Cat::delivery, "Closed Captions", QStringLiteral("CEA-608/708 required"), captions(m), "Add Captions")};
    case DeliveryPlatform::tiktok:
    case DeliveryPlatform::instagram:
    case DeliveryPlatform::cinema:
    case DeliveryPlatform::streaming:
    case DeliveryPlatform::social:
    case DeliveryPlatform::client: break;
    }
    return {
        row(Cat::video, "Resolution", QStringLiteral("1080p recommended"), frameSize(m)),
        row(Cat::video, "Frame Rate", QStringLiteral("Match source"), frameRate(m, St::pass)),
        row(Cat::audio, "Loudness", QStringLiteral("-14 to -16 LUFS"), loudness(m, -16, -14, St::warning), "Normalize"),
        row(Cat::color, "Color Space", QStringLiteral("Rec.709"), colorSpace(m)),
        row(Cat::naming, "File Naming", QStringLiteral("Descriptive name"), fileName(m))};
}

QList<QPair<DeliveryRequirement::DeliveryCategory, QList<DeliveryRequirement>>>
grouped(const QList<DeliveryRequirement>& requirements)
{
    QList<QPair<Cat, QList<DeliveryRequirement>>> groups;
    for (const auto& c : EnumTraits<Cat>::cases) {
        QList<DeliveryRequirement> members;
        for (const DeliveryRequirement& r : requirements)
            if (r.category == c.value)
                members.append(r);
        if (!members.isEmpty())
            groups.append({c.value, members});
    }
    return groups;
}

} // namespace oryn::DeliveryChecklistRules
