/*
 * Exports the given stems of a timeline as a registered job and reports the result to the panel
 * that asked. Media, nested timelines and mixer state are gathered from the store before the job
 * starts, so the job works on copies and does not touch the store. When it is done, a guarded
 * continuation reports either success or failures, then closes the panel.
 */
#include "Export/StemsExportRun.h"

#include "Core/Models/Audio/AudioPostModel.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/HeardTimeline.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QFileInfo>
#include <QPointer>

namespace oryn {
namespace {

// Each stem adds to exactly one of the two counts, and the choice of report rests on them.
struct StemsOutcome {
    qsizetype written = 0;
    qsizetype failed = 0;
};

} // namespace

QFuture<void> StemsExportRun::start(EditorStore& store, JobRegistry& jobs, const StemsExportReport& report,
                                    const QList<AudioStem>& stems, StemFormat format, const QString& outputDir)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    // With no timeline the future is already finished: nothing is reported and the panel is not
    // closed.
    if (!timeline)
        return QtFuture::makeReadyFuture();
    return startWith(store, jobs, report, *timeline, stems, format, outputDir);
}

QFuture<void> StemsExportRun::startWith(EditorStore& store, JobRegistry& jobs, const StemsExportReport& report,
                                        const Timeline& timeline, const QList<AudioStem>& stems, StemFormat format,
                                        const QString& outputDir)
{
    // Keyed by id for lookup; if two assets share an id, the later one wins.
    QHash<QString, MediaAsset> assets;
    if (const auto& project = store.project()) {
        for (const MediaAsset& asset : project->mediaAssets)
            assets.insert(asset.id, asset);
    }
    // The stems hear what the movie and the mixdown hear: muted roles and lanes are
    // silent, through the timeline's own mixer.
    // A clip that nests a timeline is heard through it, in the stems of its clips.
    const HeardTimeline::Heard heard =
        HeardTimeline::exported(timeline,
                                store.project() ? store.project()->compoundTimelines.value_or(QMap<QString, Timeline>{})
                                                : QMap<QString, Timeline>{},
                                store.viewState());
    const AudioPostModel mixer = AudioMixStore::mixerOf(store, timeline.id);
    auto job = jobs.start(
        [stems, format, outputDir, assets, t = heard.timeline, nested = heard.nested, mixer](JobContext& context) {
            StemsOutcome outcome;
            const auto cancelled = context.cancelFlag();
            StemsExportControl control;
            // A plain pointer into the flag, so the local that holds the flag must live as long as
            // the loop.
            control.cancelled = cancelled.get();
            // Strictly one stem after another; a failing stem does not stop the rest.
            for (const AudioStem& stem : stems) {
                // The mixer is the job's own copy, so the pointer holds for the whole run, and
                // mixer changes made meanwhile are not heard.
                if (ORYNStemsExporter::exportStem(stem, t, nested, assets, outputDir, format, control, &mixer))
                    ++outcome.written;
                else
                    ++outcome.failed;
            }
            return outcome;
        });
    QPointer<QObject> target = report.guard;
    const QString folder = QFileInfo(outputDir).fileName();
    return FutureThen::onLater(job.future(), report.guard, [target, report, folder](StemsOutcome outcome) {
        // If the guard object is gone, its callbacks must not run, so the outcome is dropped.
        if (!target)
            return;
        const QString written = CountText::of(outcome.written, u"stem");
        // One failure is enough for the failure report, which also tells what was written: four
        // written and one failed reads "Exported 4 stems; 1 failed."
        if (outcome.failed > 0)
            report.reportFailures(QStringLiteral("Exported ") + written + QStringLiteral("; ")
                                  + QString::number(outcome.failed) + QStringLiteral(" failed."));
        else
            report.reportDone(QStringLiteral("Exported ") + written + QStringLiteral(" to ") + folder
                              + QStringLiteral("."));
        // Comes after the report and runs on both paths, so the panel closes even when stems
        // failed.
        report.closePanel();
    });
}

} // namespace oryn
