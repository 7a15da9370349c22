/*
 * Turns asset properties into short labels and compares them with the timeline's settings.
 * detectIssues() runs the three checks on each asset, and a check returns nothing when it finds no
 * mismatch. Both sides are reduced to the same kind of label, so comparing text is enough:
 * 1280x720 and 1920x1080 both read 16:9. Only readColorLabel() touches the disk; the rest works on
 * its arguments.
 */
#include "Core/Store/ClipConform/ConformRules.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/ClipConform/SequenceSettings.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QUuid>

#include <cmath>

namespace oryn::ConformRules {

namespace {

ConformIssue issue(const MediaAsset& asset, ConformIssueType type, QString current, QString target,
                   ConformIssueSeverity severity)
{
    return ConformIssue{.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                        .clipName = asset.name,
                        .issueType = type,
                        .currentValue = std::move(current),
                        .targetValue = std::move(target),
                        .severity = severity,
                        .autoFixable = false};
}

} // namespace

QString rateText(double fps)
{
    return QString::asprintf("%.3g fps", std::isfinite(fps) ? fps : 0.0);
}

QString aspectLabel(qint64 width, qint64 height)
{
    if (width < 1 || height < 1)
        return {};
    // The accepted bands, such as 1.718 to 1.838 for 16:9 and 1.273 to 1.393 for 4:3, do not
    // overlap, so the order of the tests does not matter. 2048x1080 gives 1.896, misses them all
    // and reads 1.90:1.
    const double q = double(width) / double(height);
    if (std::abs(q - 16.0 / 9.0) < 0.06)
        return QStringLiteral("16:9");
    if (std::abs(q - 0.5625) < 0.06)
        return QStringLiteral("9:16");
    if (std::abs(q - 4.0 / 3.0) < 0.06)
        return QStringLiteral("4:3");
    if (std::abs(q - 1.0) < 0.06)
        return QStringLiteral("1:1");
    return QString::asprintf("%.2f:1", q);
}

QString colorLabelOfPrimaries(const std::optional<QString>& primaries)
{
    if (!primaries)
        return QStringLiteral("Rec.709");
    if (*primaries == QLatin1String("bt2020"))
        return QStringLiteral("Rec.2020");
    if (*primaries == QLatin1String("smpte431") || *primaries == QLatin1String("smpte432"))
        return QStringLiteral("DCI-P3");
    return QStringLiteral("Rec.709");
}

QString colorLabelOfText(const QString& colorSpace)
{
    if (colorSpace.contains(QLatin1String("2020")))
        return QStringLiteral("Rec.2020");
    if (colorSpace.contains(QLatin1String("P3"), Qt::CaseInsensitive))
        return QStringLiteral("DCI-P3");
    return QStringLiteral("Rec.709");
}

std::optional<ConformIssue> frameRateIssue(const MediaAsset& asset, const SequenceSettings& sequence)
{
    // An unknown rate takes the sequence's own, so the difference is 0 and no issue is raised.
    const double rate = asset.frameRate > 0 && std::isfinite(asset.frameRate) ? asset.frameRate : sequence.frameRate;
    // Written as a negation so that a NaN difference also counts as no mismatch. 29.97 against 30
    // differs by 0.03 and passes; 25 against 29.97 differs by 4.97 and is reported.
    if (!(std::abs(rate - sequence.frameRate) > 0.1))
        return std::nullopt;
    return issue(asset, ConformIssueType::frameRate, rateText(rate), rateText(sequence.frameRate),
                 ConformIssueSeverity::warning);
}

std::optional<ConformIssue> aspectRatioIssue(const MediaAsset& asset, const SequenceSettings& sequence)
{
    // Each side falls back alone; with neither known the shape is the sequence's own.
    const qint64 w = asset.width && *asset.width > 0 ? *asset.width : sequence.width;
    const qint64 h = asset.height && *asset.height > 0 ? *asset.height : sequence.height;
    const QString label = aspectLabel(w, h);
    if (label.isEmpty() || label == sequence.aspectRatio)
        return std::nullopt;
    return issue(asset, ConformIssueType::aspectRatio, label, sequence.aspectRatio, ConformIssueSeverity::info);
}

std::optional<ConformIssue> colorSpaceIssue(const MediaAsset& asset, const std::optional<QString>& label,
                                            const SequenceSettings& sequence)
{
    if (!label || *label == sequence.colorSpace)
        return std::nullopt;
    // Rec.2020 media on a timeline of another space is an error; other differences, Rec.709 media
    // on a Rec.2020 timeline among them, are warnings.
    const auto severity =
        *label == QLatin1String("Rec.2020") ? ConformIssueSeverity::error : ConformIssueSeverity::warning;
    return issue(asset, ConformIssueType::colorSpace, *label, sequence.colorSpace, severity);
}

QList<ConformIssue> detectIssues(const QList<MediaAsset>& assets, const QList<std::optional<QString>>& labels,
                                 const SequenceSettings& sequence)
{
    QList<ConformIssue> out;
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const MediaAsset& asset = assets.at(i);
        // An asset beyond the end of the labels counts as having none, which skips its colour
        // check alone.
        for (auto found : {frameRateIssue(asset, sequence), aspectRatioIssue(asset, sequence),
                           colorSpaceIssue(asset, i < labels.size() ? labels.at(i) : std::nullopt, sequence)})
            if (found)
                out.append(*found);
    }
    return out;
}

std::optional<QString> readColorLabel(const QString& path)
{
    const auto info = loadMediaFileInfo(path);
    // No video means no label, whereas a first video track without primaries still gets Rec.709.
    if (!info || info->videoTracks.isEmpty())
        return std::nullopt;
    return colorLabelOfPrimaries(info->videoTracks.first().colorPrimaries);
}

} // namespace oryn::ConformRules
