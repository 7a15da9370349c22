/*
 * Turns the stored settings and the current timeline into one export request, then mirrors the
 * job's progress and end back into the settings store. The refusals in `start` come before any
 * member is touched, so a refused start leaves an earlier render and its notices as they were. One
 * `Render` is held at a time; watcher callbacks compare themselves with it, so whatever an already
 * replaced render still reports is dropped.
 */
#include "Export/AdvancedExportRun.h"

#include "Core/Models/RationalFrameRate.h"
#include "Core/Store/EditorStore.h"
#include "Export/AdvancedExportEncoding.h"
#include "Export/AdvancedExportStore.h"
#include "Export/ExportFilenameTemplate.h"
#include "Export/ExportTargetGuard.h"
#include "Export/StoreExportRequest.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/JobWatcher.h"

#include <QFileInfo>

namespace oryn {

struct AdvancedExportRun::Render {
    Job<TimelineExporter::Result> job;
    // The run is the watcher's parent and may delete it; the QPointer then reads null.
    QPointer<JobWatcher> watcher;
    QString name;
    ~Render()
    {
        // Deferred, because a `finished` handler that calls `start` again drops this record while
        // the watcher is still emitting.
        if (watcher)
            watcher->deleteLater();
    }
};

AdvancedExportRun::AdvancedExportRun(const EditorStore& store, JobRegistry& jobs, AdvancedExportStore& settings,
                                     QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_jobs(jobs)
    , m_settings(settings)
{
}

AdvancedExportRun::~AdvancedExportRun()
{
    // The registry joins the render at shutdown; a run going away only stops it.
    if (m_render)
        m_render->job.cancel();
}

QString AdvancedExportRun::suggestedFileName(const QString& typed, const QString& projectName,
                                             const AdvancedExportStore& settings)
{
    // Trimming only decides whether the name is blank; the typed text goes on untrimmed.
    const QString base = typed.trimmed().isEmpty() ? projectName : typed;
    return ExportFilenameTemplate::safeFileName(base,
                                                AdvancedExportEncoding::fileExtension(settings.config().container));
}

bool AdvancedExportRun::isRunning() const
{
    return m_render && !m_render->job.isFinished();
}

std::optional<QString> AdvancedExportRun::start(const QString& outputPath)
{
    const AdvancedExportConfig config = m_settings.config();
    auto request = StoreExportRequest::make(m_store, config.burnSubtitles);
    if (!request)
        return QStringLiteral("There is nothing to export between the In and Out marks.");
    // The settings as they will be written: refused pairs and missing encoders
    // stop here, before anything is asked of the disk.
    const QSize size = request->renderSizeOverride.value_or(QSize(1920, 1080));
    // Only the error and the notices of this plan are used; the request carries the config itself.
    const auto plan = AdvancedExportEncoding::plan(config, size, {1, 30}, true);
    if (!plan)
        return plan.error();
    if (const auto refused = ExportTargetGuard::refusal(outputPath, request->sources))
        return *refused;
    request->outputPath = outputPath;
    request->advanced = config;
    m_notices = plan->notices;
    // The movie keeps the timeline's rate, exactly (1001/30000 s at 29.97).
    if (const auto timeline = m_store.currentTimeline(); timeline && timeline->frameRate > 0) {
        const RationalFrameRate rate = RationalFrameRate::fromFramesPerSecond(timeline->frameRate).normalized();
        request->exactFrameDuration =
            MediaTime(rate.denominator, qint32(std::min<qint64>(rate.numerator, RationalFrameRate::kMaxTerm)));
    }
    // `cancel` works through `m_render`, so it has to come before the reset.
    cancel();
    m_render.reset();
    auto render = std::make_shared<Render>();
    render->name = QFileInfo(outputPath).fileName();
    render->job = TimelineExporter::start(std::move(*request), m_jobs);
    render->watcher = new JobWatcher(this);
    m_render = render;
    m_settings.setExporting(true);
    // A shared pointer in the callbacks would keep the record alive through its own watcher, and
    // the destructor that deletes the watcher would not run.
    std::weak_ptr<Render> weak = render;
    connect(render->watcher, &JobWatcher::progressChanged, this, [this, weak](float fraction) {
        if (weak.lock() == m_render)
            m_settings.setExportProgress(fraction);
    });
    connect(render->watcher, &JobWatcher::finished, this, [this, weak] {
        const auto done = weak.lock();
        // A replaced render ends without a `finished` signal: its record is gone or no longer the
        // current one.
        if (!done || done != m_render)
            return;
        const TimelineExporter::Result result = done->job.result();
        m_settings.setExporting(false);
        if (result) {
            m_settings.setExportProgress(1.0);
            Q_EMIT finished(true, QStringLiteral("Exported “%1”.").arg(done->name));
        } else {
            // A cancelled render ends here too, so the progress returns to 0 as after a failure.
            m_settings.setExportProgress(0.0);
            Q_EMIT finished(false, result.error().description());
        }
    });
    render->watcher->watch(render->job);
    return std::nullopt;
}

void AdvancedExportRun::cancel()
{
    if (m_render && !m_render->job.isFinished())
        m_render->job.cancel();
}

} // namespace oryn
