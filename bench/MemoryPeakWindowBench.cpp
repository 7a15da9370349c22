// Peak resident memory of the editor window opening the 10,000-clip project, in a
// process of its own, as a user sees it: the program starts, shows the project
// browser, opens the project from its package on disk, settles, takes ten ripple
// trims and closes the project, which saves it. The package is written by the
// parent beforehand, so building the project in memory is not the window's cost.
// The child prints its resident memory after each stage, split into mapped files
// (the program and the libraries it loads, fonts) and anonymous memory (heap,
// stacks), and the CPU the process (every thread) spent in it, so the window's own share is visible beside the
// whole process's peak (the judged figure); after the ripples it also gives back
// what malloc keeps free (malloc_trim) to show how much of the resident size was
// only kept for reuse.
// Not in a smoke run, which opens the window already (EditorWindowOpen10kClipsAndRipple).

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "BigProject.h"

#include "App/Editor/EditorSession.h"
#include "App/ORYNApp.h"
#include "App/ProjectStoresCatalog.h"
#include "App/UI/MainWindow.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/HeapTrim.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"

#include "../tests/support/MediaFixtures.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <malloc.h>

namespace oryn::bench {
namespace {

const QString kWindowTask = QStringLiteral("memory-peak-window");
constexpr const char* kStageTag = "stage\t";

/// The CPU time of the whole process (every thread) so far, in seconds.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

/// Prints one stage for the parent: its name, resident now, the peak so far and
/// malloc's bytes in use, in MB, the process's CPU seconds so far, and the part of
/// the resident memory that is mapped files (the program, its libraries, fonts)
/// and the part that is anonymous (heap, stacks), in MB.
void printStage(const char* name)
{
    std::printf("%s%s\t%.1f\t%.1f\t%.1f\t%.3f\t%.1f\t%.1f\n", kStageTag, name, statusMB("VmRSS:"), statusMB("VmHWM:"),
                heapInUseMB(), processCpuSeconds(), statusMB("RssFile:"), statusMB("RssAnon:"));
    std::fflush(stdout);
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/// Runs the event loop until `done` holds (checked after each of `sender`'s
/// `signal`s), for at most a minute.
template <typename Sender, typename Signal, typename Done>
void waitFor(Sender* sender, Signal signal, Done done)
{
    if (done())
        return;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The child: package, working folder.
const bool kWindowTaskRegistered = registerChildTask(kWindowTask, [](const QStringList& arguments) {
    if (arguments.size() < 2)
        return false;
    // As the application's main does before anything else.
    HeapTrim::capArenas();
    printStage("started");
    StandardLocations::setOverrideRoot(arguments[1]);
    UserDefaults defaults(arguments[1] + QStringLiteral("/defaults.ini"));
    ProjectStoresCatalog catalog;
    const auto registered = catalog.registerProjectPackage(arguments[0], {});
    if (!registered) {
        std::fprintf(stderr, "the package could not be registered\n");
        return false;
    }
    ORYNApp::Dependencies deps;
    deps.isAuthenticated = [] { return true; };
    deps.refreshAccessTokenIfNeeded = [] {};
    deps.defaults = &defaults;
    deps.scheduler = &Scheduler::shared();
    deps.catalog = &catalog;
    deps.homeFolder = arguments[1];
    ORYNApp app(std::move(deps));
    app::MainWindow window(app);
    window.show();
    app.windowContentShown();
    spin(500);
    printStage("project browser");

    app.openProject(registered->id);
    waitFor(&app, &ORYNApp::changed, [&] { return !app.isOpeningProject(); });
    EditorSession* session = window.editorSession();
    if (!session) {
        std::fprintf(stderr, "the editor did not open\n");
        return false;
    }
    waitFor(session, &EditorSession::projectOpened, [&] { return !session->isProjectLoading(); });
    const auto opened = session->store().currentTimeline();
    if (!opened || opened->primaryStoryline.size() + opened->connectedClips.size() != bigProjectClips()) {
        std::fprintf(stderr, "the project did not open\n");
        return false;
    }
    printStage("editable");
    spin(2000);
    printStage("settled");

    session->store().viewState().setEditMode(TimelineEditMode::constrained);
    for (int e = 0; e < 10; ++e) {
        QTimer::singleShot(0, session, [session, e] {
            const Timeline now = *session->store().currentTimeline();
            const Clip& target = now.primaryStoryline.at(3 + e);
            session->store().execute(std::make_shared<const TrimClipCommand>(now, target.id, TimelineTrimEdge::end,
                                                                             frames::endOf(target) - 1 - e % 2, true));
        });
        spin(150);
    }
    printStage("rippled");
    malloc_trim(0);
    printStage("malloc_trim");
    // Closing saves what the ripples changed, as closing the window does.
    bool saved = false;
    QObject::connect(session, &EditorSession::projectSaved, session, [&saved] { saved = true; });
    session->close();
    waitFor(session, &EditorSession::projectSaved, [&] { return saved; });
    if (!saved) {
        std::fprintf(stderr, "closing did not save the project\n");
        return false;
    }
    printStage("closed");
    return true;
});

struct Stage {
    QString name;
    double residentMB = 0, peakMB = 0, heapMB = 0, cpuSeconds = 0, fileMB = 0, anonymousMB = 0;
};

QList<Stage> readStages(const QString& path)
{
    QList<Stage> stages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stages;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith(kStageTag))
            continue;
        const QList<QByteArray> f = line.split('\t');
        if (f.size() >= 8)
            stages.append({QString::fromUtf8(f[1]), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), f[5].toDouble(),
                           f[6].toDouble(), f[7].toDouble()});
    }
    return stages;
}

double residentMB()
{
    return statusMB("VmRSS:");
}

void MemoryPeakEditorWindow10kClips(benchmark::State& state)
{
    const QString goal = QStringLiteral("Editor window opening 10,000 clips: peak resident memory <= 300 MB");
    for (auto _ : state) {
        if (smoke()) {
            recordGoal(goal, QStringLiteral("not in a smoke run"), Verdict::notMeasured);
            continue;
        }
        const QString media = fixtures().indexedH264Mp4();
        QTemporaryDir dir;
        if (media.isEmpty() || !dir.isValid()) {
            state.SkipWithError("the media fixture could not be made");
            return;
        }
        const double beforeBuild = residentMB();
        const std::optional<QString> package = writeBigProjectPackage(dir.path(), QStringLiteral("Big"), media);
        const double afterBuild = residentMB();
        if (!package) {
            state.SkipWithError("the package could not be written");
            return;
        }
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString report = dir.filePath(QStringLiteral("window.txt"));
        Run run = measureChildTask(kWindowTask, {*package, home}, report);
        const QList<Stage> stages = readStages(report);
        std::printf("== Editor window, 10,000 clips, opened from its package in a process of its own (%s)\n",
                    qPrintable(loadAverage()));
        std::printf("   building and writing the project (this process, not the window's): resident %.0f MB "
                    "before, %.0f MB after; the package is %.1f MB\n",
                    beforeBuild, afterBuild,
                    double(QFile(*package + u'/' + ProjectPackageStore::kFrameProjectFileName).size())
                        / (1024.0 * 1024.0));
        // CPU per stage: the process's CPU seconds since the stage before.
        double cpuBefore = 0;
        for (const Stage& s : stages) {
            std::printf("   %-16s resident %6.1f MB (files %5.1f, anonymous %5.1f), peak so far %6.1f MB, malloc in "
                        "use %6.1f MB, CPU %6.2f s\n",
                        qPrintable(s.name), s.residentMB, s.fileMB, s.anonymousMB, s.peakMB, s.heapMB,
                        s.cpuSeconds - cpuBefore);
            cpuBefore = s.cpuSeconds;
        }
        if (run.ok && stages.size() < 7) {
            run.ok = false;
            run.failure = QStringLiteral("the window task did not print every stage");
        }
        if (!run.ok) {
            state.SkipWithError(qPrintable(run.failure));
            recordGoal(goal, QStringLiteral("the run failed"), Verdict::notMeasured);
        } else {
            const double atStart = stages.first().residentMB;
            std::printf("   of the process's peak %.0f MB, %.0f MB was resident before the project browser was "
                        "made; the window and its project added up to %.0f MB\n",
                        run.peakResidentMB, atStart, run.peakResidentMB - atStart);
            state.SetIterationTime(run.wallSeconds);
            state.counters["peak_MB"] = run.peakResidentMB;
            state.counters["start_MB"] = atStart;
            judgeAtMost(goal, run.peakResidentMB, 300, QStringLiteral("MB"));
        }
        std::printf("%s\n", qPrintable(goalLine(goal)));
    }
}
BENCHMARK(MemoryPeakEditorWindow10kClips)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace oryn::bench
