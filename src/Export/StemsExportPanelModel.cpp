#include "Export/StemsExportPanelModel.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/CountText.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace oryn {

StemsExportPanelModel::StemsExportPanelModel(QObject* parent)
    : QObject(parent)
{
}

void StemsExportPanelModel::setTimeline(const std::optional<Timeline>& timeline, const QSet<QString>& soundingAssets,
                                        const QMap<QString, Timeline>& nested)
{
    const std::optional<QString> id = timeline ? std::optional(timeline->id) : std::nullopt;
    if (m_listed && id == m_timelineId && soundingAssets == m_sounding)
        return;
    m_listed = true;
    m_timelineId = id;
    m_sounding = soundingAssets;
    m_stems = timeline ? ORYNStemsExporter::buildStems(*timeline, soundingAssets, nested) : QList<AudioStem>{};
    Q_EMIT changed();
}

void StemsExportPanelModel::setSelected(int index, bool selected)
{
    if (index < 0 || index >= m_stems.size() || m_stems[index].selected == selected)
        return;
    m_stems[index].selected = selected;
    Q_EMIT changed();
}

void StemsExportPanelModel::setFormat(StemFormat format)
{
    if (m_format == format)
        return;
    m_format = format;
    Q_EMIT changed();
}

void StemsExportPanelModel::setOutputDir(const QString& folder)
{
    if (folder.isEmpty() || m_outputDir == folder)
        return;
    m_outputDir = folder;
    Q_EMIT changed();
}

bool StemsExportPanelModel::canExport() const
{
    return !m_exporting && m_outputDir && selectedCount() > 0;
}

qsizetype StemsExportPanelModel::selectedCount() const
{
    return std::count_if(m_stems.begin(), m_stems.end(), [](const AudioStem& s) { return s.selected; });
}

QString StemsExportPanelModel::selectionSummary() const
{
    return QStringLiteral("%1 of %2 selected")
        .arg(QString::number(selectedCount()), CountText::of(m_stems.size(), u"stem"));
}

QString StemsExportPanelModel::outputLabel() const
{
    if (!m_outputDir)
        return QStringLiteral("Choose Folder…");
    const QString name = QFileInfo(QDir::cleanPath(*m_outputDir)).fileName();
    return name.isEmpty() ? QDir::cleanPath(*m_outputDir) : name;
}

void StemsExportPanelModel::setStatusMessage(const QString& text)
{
    if (m_status == text)
        return;
    m_status = text;
    Q_EMIT changed();
}

std::optional<QList<AudioStem>> StemsExportPanelModel::startExport()
{
    if (!m_outputDir || m_exporting)
        return std::nullopt;
    QList<AudioStem> ticked;
    for (const AudioStem& s : m_stems)
        if (s.selected)
            ticked.append(s);
    m_exporting = true;
    Q_EMIT changed();
    return ticked;
}

QString StemsExportPanelModel::durationLabel(double seconds)
{
    return Timecode::clockText(Timecode::secondsFields(seconds), u"mm:ss");
}

// ---------------------------------------------------------------------------

StemsExportJob::StemsExportJob(QObject* parent)
    : QObject(parent)
{
    m_job.setProgressHandler([this](float fraction) { Q_EMIT progress(fraction); });
}

StemsExportJob::~StemsExportJob() = default;

void StemsExportJob::cancel()
{
    // The export still reports how many stems it wrote before it stopped.
    m_job.requestStop();
}

bool StemsExportJob::start(const QList<AudioStem>& stems, StemFormat format, const QString& outputDir,
                           const Timeline& timeline, const QMap<QString, Timeline>& nested,
                           const QHash<QString, MediaAsset>& assets)
{
    if (m_running)
        return false;
    m_running = true;
    auto work = [stems, format, outputDir, timeline, nested, assets](JobContext& context) {
        const auto cancel = context.cancelFlag();
        Outcome outcome;
        for (int i = 0; i < stems.size(); ++i) {
            if (cancel->load()) {
                outcome.cancelled = true;
                break;
            }
            StemsExportControl control;
            control.cancelled = cancel.get();
            control.progress = [&context, i, n = stems.size()](double f) { context.setProgress(float((i + f) / n)); };
            auto written =
                ORYNStemsExporter::exportStem(stems[i], timeline, nested, assets, outputDir, format, control);
            if (written)
                outcome.written.append(QFileInfo(*written).fileName());
            else if (cancel->load())
                outcome.cancelled = true;
            else
                outcome.failures.append(stems[i].displayName + QStringLiteral(": ")
                                        + written.error().errorDescription());
        }
        outcome.statusText = statusText(outcome, outputDir);
        return outcome;
    };
    m_job.start(std::move(work), [this](const Outcome& outcome) {
        m_running = false;
        Q_EMIT finished(outcome);
    });
    return true;
}

QString StemsExportJob::statusText(const Outcome& o, const QString& outputDir)
{
    const QString folder = QFileInfo(QDir::cleanPath(outputDir)).fileName();
    QString text;
    if (o.cancelled)
        text = QStringLiteral("Stem export cancelled; %1 written before it stopped.").arg(o.written.size());
    else if (o.failures.isEmpty())
        text = QStringLiteral("Exported %1 to %2.").arg(CountText::of(o.written.size(), u"stem"), folder);
    else
        text = QStringLiteral("%1 failed: %2")
                   .arg(CountText::of(o.failures.size(), u"stem"), o.failures.join(QStringLiteral("; ")));
    return text;
}

} // namespace oryn
