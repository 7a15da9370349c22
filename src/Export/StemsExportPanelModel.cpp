/*
 * Keeps the stems panel's list and choices, and separately runs the export of chosen stems as a
 * job. Store notices set an out-of-date flag and start a timer; the list is made again by the
 * first reader or when the timer fires, and a second flag remembers that changed() is still owed.
 * The job copies its inputs, writes the stems in order and hands back one outcome with its status
 * text. Model and job do not call each other, so a caller carries the stems across.
 */
#include "Export/StemsExportPanelModel.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cmath>
#include <limits>

namespace oryn {

StemsExportPanelModel::StemsExportPanelModel(QObject* parent)
    : QObject(parent)
    , m_turn(new QTimer(this))
{
    m_turn->setSingleShot(true);
    // A zero interval fires once control is back in the event loop, so a run of edits in one
    // handler is over by then.
    m_turn->setInterval(0);
    connect(m_turn, &QTimer::timeout, this, &StemsExportPanelModel::endOfTurn);
}

StemsExportPanelModel::~StemsExportPanelModel() = default;

// Const because readers reach it through relist(). It does not emit; it sets m_unannounced and
// leaves changed() to setTimeline(), follow() or endOfTurn().
void StemsExportPanelModel::list(const std::optional<Timeline>& timeline, const QSet<QString>& soundingAssets,
                                 const QMap<QString, Timeline>& nested) const
{
    const std::optional<QString> id = timeline ? std::optional(timeline->id) : std::nullopt;
    QList<AudioStem> stems =
        timeline ? ORYNStemsExporter::buildStems(*timeline, soundingAssets, nested) : QList<AudioStem>{};
    if (m_listed && id == m_timelineId) {
        // The same timeline edited: a stem that stays keeps its tick.
        QHash<QString, bool> ticks;
        // Ticks are matched by role, not by position: if Dialogue is unticked and a Music stem
        // appears before it, Dialogue stays unticked and Music comes ticked.
        for (const AudioStem& s : std::as_const(m_stems))
            ticks.insert(s.role, s.selected);
        for (AudioStem& s : stems)
            s.selected = ticks.value(s.role, true);
    }
    m_listed = true;
    m_timelineId = id;
    // An equal list leaves m_unannounced as it is, so a change that an earlier read found is still
    // announced.
    if (stems == m_stems)
        return;
    m_stems = std::move(stems);
    m_unannounced = true;
}

void StemsExportPanelModel::setTimeline(const std::optional<Timeline>& timeline, const QSet<QString>& soundingAssets,
                                        const QMap<QString, Timeline>& nested)
{
    // Read before list(), which sets m_listed. The first listing is announced even when it is
    // empty.
    const bool first = !m_listed;
    list(timeline, soundingAssets, nested);
    if (m_unannounced || first) {
        m_unannounced = false;
        Q_EMIT changed();
    }
}

void StemsExportPanelModel::follow(EditorStore& store)
{
    // Without this, notices from the store followed before would go on marking the list out of
    // date.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = &store;
    m_listed = false; // another store's timeline starts ticked whatever its id
    // Every notice that can move the list; each only marks it out of date.
    connect(&store, &EditorStore::timelineChanged, this, &StemsExportPanelModel::markOutOfDate);
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, &StemsExportPanelModel::markOutOfDate);
    connect(&store, &EditorStore::compoundBreadcrumbChanged, this, &StemsExportPanelModel::markOutOfDate);
    connect(&store, &EditorStore::projectChanged, this, &StemsExportPanelModel::markOutOfDate);
    connect(&store, &QObject::destroyed, this, &StemsExportPanelModel::markOutOfDate);
    m_outOfDate = true;
    relist();
    // The changed() below is sent in any case and covers what relist() found; a flag left set
    // would announce the same list twice.
    m_unannounced = false;
    Q_EMIT changed();
}

void StemsExportPanelModel::markOutOfDate()
{
    m_outOfDate = true;
    // A running timer is left alone, so ten notices in one turn lead to one endOfTurn().
    if (!m_turn->isActive())
        m_turn->start();
}

void StemsExportPanelModel::endOfTurn()
{
    relist();
    // The flag may come from a reader that made the list earlier in this turn. relist() then does
    // nothing here, but listeners must still hear of the change.
    if (!m_unannounced)
        return;
    m_unannounced = false;
    Q_EMIT changed();
}

void StemsExportPanelModel::relist() const
{
    if (!m_outOfDate)
        return;
    m_outOfDate = false;
    // The pointer clears itself when the store is destroyed, and the list is then emptied.
    if (!m_store) {
        list(std::nullopt, {}, {});
        return;
    }
    // Either sign of sound is enough: the audio flag or a channel count above zero. An asset with
    // neither set counts as silent.
    QSet<QString> sounding;
    const std::optional<Project>& project = m_store->project();
    if (project)
        for (const MediaAsset& asset : project->mediaAssets)
            if (asset.hasAudio.value_or(false) || asset.audioChannels.value_or(0) > 0)
                sounding.insert(asset.id);
    list(m_store->currentTimeline(), sounding,
         project ? project->compoundTimelines.value_or(QMap<QString, Timeline>{}) : QMap<QString, Timeline>{});
}

// The reference is to the member itself, so a later listing changes what it shows; copy the list
// to keep it.
const QList<AudioStem>& StemsExportPanelModel::stems() const
{
    relist();
    return m_stems;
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
    relist();
    return std::count_if(m_stems.begin(), m_stems.end(), [](const AudioStem& s) { return s.selected; });
}

QString StemsExportPanelModel::selectionSummary() const
{
    const qsizetype ticked = selectedCount(); // brings the list up to date first
    return QStringLiteral("%1 of %2 selected").arg(QString::number(ticked), CountText::of(m_stems.size(), u"stem"));
}

QString StemsExportPanelModel::outputLabel() const
{
    if (!m_outputDir)
        return QStringLiteral("Choose Folder…");
    // The path is cleaned first because a trailing slash would leave no last component:
    // /media/Stems/ gives Stems. The root has none either way, so its whole path is shown.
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
    relist();
    // With a folder but no ticks this stays an empty list, not nullopt; canExport() is what asks
    // for at least one tick.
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
    // Everything is captured by value, so later edits to the timeline or the ticks do not reach a
    // running export.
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
            // Each stem gets an equal share of the range: halfway through the second of four, (1 +
            // 0.5) / 4 gives 0.375.
            control.progress = [&context, i, n = stems.size()](double f) { context.setProgress(float((i + f) / n)); };
            // A stem that fails once cancelling was asked for counts as cancelled, not as a
            // failure. One that is written all the same still counts as written, and the check at
            // the top of the loop stops the next.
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
        // Cleared before the signal, so a slot on finished() can start the next export at once.
        m_running = false;
        Q_EMIT finished(outcome);
    });
    return true;
}

QString StemsExportJob::statusText(const Outcome& o, const QString& outputDir)
{
    const QString folder = QFileInfo(QDir::cleanPath(outputDir)).fileName();
    QString text;
    // Cancelling wins over failures, so a cancelled export does not list them; failures in turn
    // win over the count of written stems.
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
