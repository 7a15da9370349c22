#include "Core/Store/Captions/CaptionLanesModel.h"

#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionFileWriter.h"
#include "Core/Engine/Captions/CaptionProgrammeStart.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/MainThreadDelivery.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <cmath>
#include <expected>

namespace oryn {

namespace {

struct LaneFile {
    QString path;
    QByteArray bytes;
};

struct ExportOutcome {
    QStringList written;
    QString failure;
};

} // namespace

CaptionLanesModel::CaptionLanesModel(EditorStore& store, QObject* parent)
    : CaptionLanesModel(store, JobRegistry::shared(), parent)
{
}

CaptionLanesModel::CaptionLanesModel(EditorStore& store, JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_jobs(jobs)
{
    connect(&m_store, &EditorStore::timelineChanged, this, &CaptionLanesModel::timelineMoved);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &CaptionLanesModel::timelineMoved);
    connect(&m_store, &EditorStore::projectChanged, this, &CaptionLanesModel::timelineMoved);
    const QList<CaptionLane> all = lanes();
    if (!all.isEmpty())
        m_selectedLane = all.first().layerIndex;
}

CaptionLanesModel::~CaptionLanesModel() = default;

bool CaptionLanesModel::hasTimeline() const
{
    return m_store.currentTimeline().has_value();
}

double CaptionLanesModel::frameRate() const
{
    const auto timeline = m_store.currentTimeline();
    return timeline && std::isfinite(timeline->frameRate) && timeline->frameRate >= 1 ? timeline->frameRate : 30.0;
}

QList<CaptionLane> CaptionLanesModel::lanes() const
{
    const auto timeline = m_store.currentTimeline();
    return timeline ? CaptionLaneEdits::lanes(*timeline) : QList<CaptionLane>{};
}

std::optional<CaptionLane> CaptionLanesModel::activeLane() const
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline || !m_selectedLane)
        return std::nullopt;
    return CaptionLaneEdits::lane(*timeline, *m_selectedLane);
}

QList<CaptionEntry> CaptionLanesModel::visibleEntries() const
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline || !m_selectedLane)
        return {};
    return CaptionLaneEdits::entries(*timeline, *m_selectedLane);
}

qsizetype CaptionLanesModel::count(qint64 layerIndex) const
{
    const auto timeline = m_store.currentTimeline();
    return timeline ? CaptionLaneEdits::count(*timeline, layerIndex) : 0;
}

void CaptionLanesModel::timelineMoved()
{
    // Undo can take the selected lane or entry away; the selection follows.
    const QList<CaptionLane> all = lanes();
    const bool laneThere = m_selectedLane
        && std::any_of(all.begin(), all.end(), [&](const CaptionLane& l) { return l.layerIndex == *m_selectedLane; });
    if (!laneThere)
        m_selectedLane = all.isEmpty() ? std::nullopt : std::optional<qint64>(all.first().layerIndex);
    if (m_selectedEntry) {
        const QList<CaptionEntry> shown = visibleEntries();
        if (std::none_of(shown.begin(), shown.end(), [&](const CaptionEntry& e) { return e.id == *m_selectedEntry; }))
            m_selectedEntry.reset();
    }
    Q_EMIT changed();
}

void CaptionLanesModel::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT changed();
}

void CaptionLanesModel::commit(const QString& name, const Timeline& before, const Timeline& after)
{
    m_store.execute(std::make_shared<TimelineSnapshotCommand>(name, before, after, false));
}

void CaptionLanesModel::selectLane(qint64 layerIndex)
{
    if (m_selectedLane == layerIndex)
        return;
    m_selectedLane = layerIndex;
    Q_EMIT changed();
}

void CaptionLanesModel::selectEntry(const std::optional<QString>& entryID)
{
    if (m_selectedEntry == entryID)
        return;
    m_selectedEntry = entryID;
    Q_EMIT changed();
}

void CaptionLanesModel::addEntry()
{
    const auto before = m_store.currentTimeline();
    if (!before || !m_selectedLane)
        return;
    QString id;
    const auto after = CaptionLaneEdits::addEntry(*before, *m_selectedLane, &id);
    if (!after) {
        setStatus(QStringLiteral("No room for a caption after the last one."));
        return;
    }
    commit(QStringLiteral("Add Caption"), *before, *after);
    m_selectedEntry = id;
    setStatus(QStringLiteral("Caption added"));
}

void CaptionLanesModel::nudge(const QString& entryID, qint64 frames)
{
    const auto before = m_store.currentTimeline();
    if (!before)
        return;
    const auto after = CaptionLaneEdits::nudge(*before, entryID, frames);
    if (!after) {
        if (frames != 0)
            setStatus(QStringLiteral("The caption cannot move there."));
        return;
    }
    commit(QStringLiteral("Nudge Caption"), *before, *after);
    setStatus(QStringLiteral("Nudged %1%2 fr").arg(frames > 0 ? QStringLiteral("+") : QString()).arg(frames));
}

void CaptionLanesModel::deleteEntry(const QString& entryID)
{
    const auto before = m_store.currentTimeline();
    if (!before)
        return;
    const auto after = CaptionLaneEdits::deleteEntry(*before, entryID);
    if (!after) {
        setStatus(QStringLiteral("That caption is no longer in the timeline."));
        return;
    }
    if (m_selectedEntry == entryID)
        m_selectedEntry.reset();
    commit(QStringLiteral("Delete Caption"), *before, *after);
    setStatus(QStringLiteral("Caption deleted"));
}

void CaptionLanesModel::editActiveLane(const std::function<void(CaptionLane&)>& edit)
{
    const auto before = m_store.currentTimeline();
    auto settings = activeLane();
    if (!before || !settings)
        return;
    edit(*settings);
    if (const auto after = CaptionLaneEdits::withLane(*before, *settings))
        commit(QStringLiteral("Caption Lane Settings"), *before, *after);
}

void CaptionLanesModel::setEnabled(bool enabled)
{
    editActiveLane([enabled](CaptionLane& l) { l.isEnabled = enabled; });
}

void CaptionLanesModel::setBurnIn(bool burnIn)
{
    editActiveLane([burnIn](CaptionLane& l) { l.burnIn = burnIn; });
}

void CaptionLanesModel::setFormat(CaptionFormat format)
{
    editActiveLane([format](CaptionLane& l) { l.format = format; });
}

void CaptionLanesModel::importFile(const QString& path)
{
    using Read = std::pair<std::expected<QList<CaptionCue>, CaptionFileError>, CaptionReadNotes>;
    ++m_busy;
    setStatus(QStringLiteral("Importing %1…").arg(QFileInfo(path).fileName()));
    auto job = m_jobs.start([path](JobContext&) -> Read {
        CaptionReadNotes notes;
        auto cues = CaptionFileReader::read(path, nullptr, &notes);
        return {std::move(cues), std::move(notes)};
    });
    QPointer<CaptionLanesModel> self(this);
    MainThreadDelivery::later(job.future(), [self, path](const Read& result) {
        const auto& read = result.first;
        const QString notesText = result.second.text();
        const QString skippedNote = notesText.isEmpty() ? QString() : u' ' + notesText;
        if (!self)
            return;
        --self->m_busy;
        const auto before = self->m_store.currentTimeline();
        if (!read) {
            self->setStatus(read.error().description());
        } else if (!before) {
            self->setStatus(QStringLiteral("Open a timeline to import captions."));
        } else {
            const qint64 layer = self->m_selectedLane.value_or(CaptionLaneEdits::nextFreeLayer(*before));
            qsizetype added = 0;
            QList<qsizetype> refused;
            CaptionClipLayout::ProgrammeEnds openEnds;
            // A file timed from a programme start goes from the timeline's start, as
            // the editor's own caption import places it.
            const auto programmeStart = CaptionProgrammeStart::of(*read, result.second.programmeStart);
            const QList<CaptionCue> placed = programmeStart ? programmeStart->placedAtStart(*read) : *read;
            const auto after = CaptionLaneEdits::importCues(
                *before, layer, CaptionClipLayout::withProgrammeEnd(placed, *before, &openEnds), &added, &refused);
            QString openEndsText = openEnds.text();
            if (programmeStart)
                openEndsText = programmeStart->text(before->frameRate)
                    + (openEndsText.isEmpty() ? QString() : QString(u' ' + openEndsText));
            const QString openEndsNote = openEndsText.isEmpty() ? QString() : u' ' + openEndsText;
            if (!after) {
                self->setStatus((refused.isEmpty()
                                     ? result.second.refusalText()
                                     : QStringLiteral("No captions imported: their times are outside what a "
                                                      "timeline can hold."))
                                + skippedNote);
            } else {
                self->commit(QStringLiteral("Import ") + CountText::of(added, u"Caption"), *before, *after);
                self->m_selectedLane = layer;
                QString message = QStringLiteral("Imported %1 from %2.")
                                      .arg(CountText::of(added, u"caption"), QFileInfo(path).fileName());
                if (!refused.isEmpty())
                    message += QStringLiteral(" %1 with times outside the timeline left out.").arg(refused.size());
                self->setStatus(message + openEndsNote + skippedNote);
            }
        }
        Q_EMIT self->importFinished();
    });
}

QString CaptionLanesModel::safeFileName(const QString& text)
{
    QString name;
    for (QChar c : text) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format)
            name += u'_';
        else
            name += c;
    }
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    name = name.left(100).trimmed();
    return name.isEmpty() ? QStringLiteral("Captions") : name;
}

void CaptionLanesModel::exportAll(const QString& folder)
{
    const auto timeline = m_store.currentTimeline();
    QList<LaneFile> files;
    if (timeline) {
        const QString stem = safeFileName(timeline->name);
        for (const CaptionLane& lane : CaptionLaneEdits::lanes(*timeline)) {
            if (!lane.isEnabled)
                continue;
            QString extension;
            const QByteArray bytes = CaptionFileWriter::write(
                lane.format, CaptionLaneEdits::cues(*timeline, lane.layerIndex), lane.language, &extension);
            const QString role =
                safeFileName(lane.role.isEmpty() ? CaptionLaneEdits::defaultRole(lane.layerIndex) : lane.role);
            files.append({QDir(folder).filePath(stem + QStringLiteral(" - ") + role + u'.' + extension), bytes});
        }
    }
    const qsizetype n = files.size();
    m_lastExported.clear();
    if (n == 0) {
        setStatus(QStringLiteral("No enabled caption lane to export."));
        Q_EMIT exportFinished();
        return;
    }
    ++m_busy;
    setStatus(QStringLiteral("Exporting %1…").arg(CountText::of(n, u"lane")));
    auto job = m_jobs.start([files, folder](JobContext&) -> ExportOutcome {
        ExportOutcome outcome;
        if (!QFileInfo(folder).isDir()) {
            outcome.failure = QStringLiteral("The folder %1 does not exist.").arg(folder);
            return outcome;
        }
        for (const LaneFile& file : files) {
            if (const auto written = AtomicFile::write(file.path, file.bytes); !written) {
                outcome.failure = written.error().message();
                return outcome;
            }
            outcome.written.append(file.path);
        }
        return outcome;
    });
    QPointer<CaptionLanesModel> self(this);
    MainThreadDelivery::later(job.future(), [self, folder](const ExportOutcome& outcome) {
        if (!self)
            return;
        --self->m_busy;
        self->m_lastExported = outcome.written;
        const qsizetype done = outcome.written.size();
        if (!outcome.failure.isEmpty())
            self->setStatus(QStringLiteral("Export stopped: %1").arg(outcome.failure));
        else
            self->setStatus(
                QStringLiteral("Exported %1 to %2.").arg(CountText::of(done, u"lane"), QDir(folder).dirName()));
        Q_EMIT self->exportFinished();
    });
}

} // namespace oryn
