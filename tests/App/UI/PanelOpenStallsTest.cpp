// Opening any panel or sheet keeps the editor responsive: no turn of the event loop
// spends more than 100 ms of the GUI thread's CPU, on a ten-clip project in the real
// window, while the panel is built, shown and its first results arrive. A turn in
// which the kernel read code pages back (memory short on a busy machine) is charged
// its user time alone: that paging says how full the machine is (support/GuiThreadCost.h).

#include "App/Editor/EditorSheetFlags.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "App/EditorCommandCenter.h"
#include "App/UI/EditorWindowFixture.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Views/Components/FloatingPanelFrame.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/GuiThreadCost.h"
#include "support/SweepShare.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <iostream>

namespace oryn::app {
namespace {

using namespace Qt::StringLiterals;

/// CPU time the calling thread has used, in microseconds.
qint64 threadCpuMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

/// Slots whose menu entries present a sheet rather than a floating panel, beyond the
/// "show…"/"open…" entries.
const QStringList kSheetSlots{QStringLiteral("changeDuration"),       QStringLiteral("setSpeedCustom"),
                              QStringLiteral("exportProject"),        QStringLiteral("saveVersion"),
                              QStringLiteral("toggleAudioRoleMixer"), QStringLiteral("toggleTimelineIndex")};

/// Entries that leave the editor or open a second top-level window.
const QStringList kLeavesTheEditor{QStringLiteral("openReferenceWindow")};

class PanelOpenStalls : public test::EditorWindowTest, public ::testing::WithParamInterface<int> {
public:
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's checks make the same work some three times as long.
    static constexpr qint64 kTurnLimitMicros = 300'000;
#else
    static constexpr qint64 kTurnLimitMicros = 100'000;
#endif

    struct Worst {
        QString entry;
        qint64 micros = 0;
        qint64 pagingMicros = 0; ///< kernel time of turns that read pages back, not charged
        int turns = 0;
        bool opened = false;
    };

    /// Ten one-second clips, each on its own 160×90 file with a tone.
    void writeTenClips()
    {
        auto stored = ProjectPackageStore::readProject(project.filePath);
        ASSERT_TRUE(stored);
        Project p = *stored;
        test::MediaFixtures media(test::fixtureCacheDir() + QStringLiteral("/media"));
        const QStringList colours{"red",     "green",  "blue",   "yellow", "cyan",
                                  "magenta", "orange", "purple", "teal",   "gray"};
        p.mediaAssets.clear();
        ASSERT_FALSE(p.timelines.isEmpty());
        Timeline& timeline = p.timelines.first();
        timeline.frameRate = 30;
        timeline.primaryStoryline.clear();
        qint64 start = 0;
        for (int i = 0; i < colours.size(); ++i) {
            const QString file = media.make(QStringLiteral("stall_%1_v1.mp4").arg(colours[i]), [&](const QString& out) {
                return test::MediaFixtures::ffmpeg(
                    {"-f", "lavfi", "-i", QStringLiteral("color=%1:s=160x90:r=30:d=1").arg(colours[i]), "-f", "lavfi",
                     "-i", QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=1").arg(300 + 40 * i), "-c:v",
                     "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", out});
            });
            ASSERT_FALSE(file.isEmpty());
            MediaAsset asset;
            asset.id = QStringLiteral("asset%1").arg(i);
            asset.filePath = file;
            asset.name = QStringLiteral("Shot %1").arg(i + 1);
            asset.durationFrames = 30;
            asset.frameRate = 30;
            p.mediaAssets.append(asset);
            Clip clip;
            clip.id = QStringLiteral("clip%1").arg(i);
            clip.assetId = asset.id;
            clip.name = asset.name;
            clip.timelineStartFrame = start;
            clip.durationFrames = 30;
            clip.sourceOutFrame = 30;
            start += 30;
            timeline.primaryStoryline.append(clip);
        }
        timeline.durationFrames = start;
        ASSERT_TRUE(ProjectPackageStore::write(
            p, project.filePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));
    }

    /// The panels and sheets open: their flags, and every sheet on show, whoever
    /// keeps its flag (the export road keeps its own).
    QStringList openFlags() const
    {
        QStringList open;
        for (const SheetHost* host : window->findChildren<SheetHost*>())
            if (host->isShowing())
                open.append(
                    u"sheet "_s
                    + (host->sheet() ? QString::fromLatin1(host->sheet()->metaObject()->className()) : QString()));
        const EditorWindowState& state = session()->windowState();
        for (const FloatingPanelRow& row : FloatingPanelTable::rows())
            if (FloatingPanelFlags::isOpen(*session(), FloatingPanelTable::flagName(row)))
                open.append(FloatingPanelTable::flagName(row));
        for (const EditorSheetFlags::Entry& sheet : EditorSheetFlags::all())
            if (state.*sheet.flag)
                open.append(QString::fromLatin1(sheet.name));
        return open;
    }

    /// Runs `open` as one turn, then turns of the event loop until the window is idle:
    /// no job running and the last turns nearly free. Returns the worst turn.
    Worst measure(const QString& entry, const std::function<void()>& open)
    {
        Worst worst{entry};
        const auto turn = [&](const std::function<void()>& body) {
            const test::GuiThreadCost before = test::GuiThreadCost::now();
            body();
            const test::GuiThreadCost cost = test::GuiThreadCost::now() - before;
            const qint64 spent = cost.chargedMicros();
            worst.micros = std::max(worst.micros, spent);
            if (cost.majorFaults > 0)
                worst.pagingMicros = std::max(worst.pagingMicros, cost.systemMicros);
            ++worst.turns;
            return spent;
        };
        turn(open);
        // A ticker wakes the loop so a turn ends even when nothing else is due.
        QTimer ticker;
        ticker.start(10);
        int quiet = 0;
        // A panel that keeps animating is watched for a bounded number of turns; one
        // that is to be pictured, for more (turns may pass quickly while results arrive).
        const int turns = m_shots ? 1500 : 150;
        for (int i = 0; i < turns; ++i) {
            const qint64 spent = turn([] { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); });
            // Pictures wait for the panel to come to rest too.
            const bool moving = m_shots && anyPanelMoving();
            quiet = (spent < 2000 && JobRegistry::shared().activeCount() == 0 && !moving) ? quiet + 1 : 0;
            if (quiet >= 5)
                break;
        }
        return worst;
    }

    const bool m_shots = qEnvironmentVariableIsSet("ORYN_PANEL_SWEEP_SHOTS");
    const bool m_all = m_shots && qEnvironmentVariableIsSet("ORYN_PANEL_SWEEP_ALL");

    /// Whether a panel is still playing its entrance or exit (a picture taken then
    /// shows it half faded in).
    bool anyPanelMoving() const
    {
        const QList<FloatingPanelFrame*> frames = window->findChildren<FloatingPanelFrame*>();
        return std::any_of(frames.cbegin(), frames.cend(),
                           [](const FloatingPanelFrame* f) { return f->isAnimating(); });
    }

    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("ORYN_PANEL_SWEEP_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QString file = name;
        file.replace(u'/', u'_').replace(u' ', u'_');
        for (const qreal ratio : {1.0, 2.0})
            WidgetSnapshot::savePng(window.get(), dir + u'/' + file + u'@' + QString::number(ratio) + u"x.png"_s,
                                    ratio);
        // On a real display, the screen as it shows: what the window manager and the
        // compositor make of the window and its panels (see-through, off screen).
        if (QGuiApplication::platformName() == u"offscreen"_s)
            return;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QImage shown = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        shown.save(dir + u'/' + file + u"@screen.png"_s);
        if (anyPanelMoving())
            m_unlikeOnScreen.append(name + u" (still moving)"_s);
        // Each panel on the screen is what its widgets draw: a panel left half drawn
        // (a frame of its entrance, nothing at all) is named.
        const qreal ratio = screen->devicePixelRatio();
        const QImage drawn =
            WidgetSnapshot::render(window.get(), ratio, Qt::black).convertToFormat(QImage::Format_RGB32);
        for (const FloatingPanelFrame* frame : window->findChildren<FloatingPanelFrame*>()) {
            if (!frame->isVisible())
                continue;
            const QRect inWindow(frame->mapTo(window.get(), QPoint(0, 0)), frame->size());
            const QPoint onScreen = window->mapToGlobal(inWindow.topLeft()) - screen->geometry().topLeft();
            const QRect box(QPointF(inWindow.topLeft() * ratio).toPoint(), QSizeF(inWindow.size() * ratio).toSize());
            const QPoint at = QPointF(onScreen * ratio).toPoint();
            int differing = 0;
            int seen = 0;
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x) {
                    const QPoint p = box.topLeft() + QPoint(x, y);
                    const QPoint q = at + QPoint(x, y);
                    if (!drawn.rect().contains(p) || !shown.rect().contains(q))
                        continue;
                    ++seen;
                    const QRgb a = drawn.pixel(p);
                    const QRgb b = shown.pixel(q);
                    differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                           std::abs(qBlue(a) - qBlue(b))})
                            > 24
                        ? 1
                        : 0;
                }
            if (seen == 0 || differing * 50 > seen)
                m_unlikeOnScreen.append(name + u" ("_s + frame->objectName() + u": "_s
                                        + QString::number(seen ? 100 * differing / seen : 100) + u"%)"_s);
        }
    }

    QStringList m_unlikeOnScreen;
};

TEST_P(PanelOpenStalls, NoPanelOrSheetHoldsTheGuiThreadForLong)
{
    // The window's own per-turn budget for view syncs, as users meet it: the test
    // harness lifts it so ordinary tests do not depend on the machine's speed.
    const auto budget = SyncCoalescer::turnBudget();
    SyncCoalescer::setTurnBudget(SyncCoalescer::kDefaultTurnBudget);
    const auto restore = qScopeGuard([budget] { SyncCoalescer::setTurnBudget(budget); });
    // For the pictures the window takes the screen it is on, up to its usual size,
    // so a scaled screen is seen as a user sees it.
    QSize size(1440, 900);
    if (qEnvironmentVariableIsSet("ORYN_PANEL_SWEEP_SHOTS"))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableSize());
    openEditor([this] { writeTenClips(); }, size);
    ASSERT_EQ(store().clips().size(), 10);
    // A clip and a browser asset are chosen, so panels that act on one open.
    store().setSelectedClipIDs({QStringLiteral("clip0")});
    session()->updateWindowState([](EditorWindowState& s) { s.selectedBrowserAssetID = QStringLiteral("asset0"); });
    QCoreApplication::processEvents();

    // Every entry of the bar that presents a panel or sheet, with the slot it runs.
    QList<std::pair<QString, QAction*>> entries;
    QSet<QString> slotsSeen;
    const std::function<void(const QString&, QMenu*)> walk = [&](const QString& path, QMenu* menu) {
        Q_EMIT menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString name = path + u'/' + action->text().section(u'\t', 0, 0).remove(u'&');
            if (action->menu()) {
                walk(name, action->menu());
                continue;
            }
            const QString slot = action->data().toString();
            const bool opener = slot.startsWith(u"show"_s) || slot.startsWith(u"open"_s) || kSheetSlots.contains(slot);
            // ORYN_PANEL_SWEEP_ALL takes every entry, for the pictures of what each one does.
            if ((!opener && !m_all) || kLeavesTheEditor.contains(slot) || (opener && slotsSeen.contains(slot)))
                continue;
            slotsSeen.insert(slot);
            entries.append({name, action});
        }
    };
    for (QAction* top : window->menuBar()->actions())
        walk(QString(top->text()).remove(u'&'), top->menu());
    ASSERT_GT(entries.size(), 50);

    // Registered panels no menu entry opens run their slot as the palette does.
    QStringList paletteOnly;
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        const QString flag = FloatingPanelTable::flagName(row);
        const QString slot = FloatingPanelTable::slotName(row);
        if (!slot.isEmpty() && !slotsSeen.contains(slot) && FloatingPanelRegistry::shared().isRegistered(flag)) {
            slotsSeen.insert(slot);
            paletteOnly.append(slot);
        }
    }

    // The sheet the window presents on opening (What's New) goes first, so every entry
    // opens over the bare window.
    session()->updateWindowState([](EditorWindowState& s) {
        for (const EditorSheetFlags::Entry& sheet : EditorSheetFlags::all())
            s.*sheet.flag = false;
    });
    // The sheets follow their flags on a later turn.
    measure(u"closing the opening sheet"_s, [] {});
    // Nothing else opens by itself: no sheet nobody asked for stands over the window.
    const QStringList openAtStart = openFlags();
    EXPECT_TRUE(openAtStart.isEmpty()) << openAtStart.join(u", "_s).toStdString();
    const EditorWindowState start = session()->windowState();
    const QSet<QString> startSelection = store().selectedClipIDs();
    QList<Worst> results;
    QStringList notOpened;
    const auto sweep = [&](const QString& name, const std::function<void()>& open) {
        const QStringList before = openFlags();
        Worst worst = measure(name, open);
        const QStringList after = openFlags();
        worst.opened = after != before;
        if (worst.opened || m_all)
            shoot(name);
        else
            notOpened.append(name);
        // Back to the window as it was: everything that opened closes.
        const Worst closing = measure(name, [&] {
            session()->updateWindowState([&](EditorWindowState& s) { s = start; });
            store().setSelectedClipIDs(startSelection);
            // A sheet whose flag the window state does not hold closes as Escape closes it.
            for (SheetHost* host : window->findChildren<SheetHost*>())
                if (host->isShowing())
                    host->dismiss();
        });
        worst.micros = std::max(worst.micros, closing.micros);
        const QStringList left = openFlags();
        EXPECT_EQ(left, openAtStart) << name.toStdString() << " left open: " << left.join(u", "_s).toStdString();
        EXPECT_LE(worst.micros, kTurnLimitMicros)
            << name.toStdString() << " held the GUI thread for " << worst.micros / 1000 << " ms of CPU in one turn"
            << " (beside " << worst.pagingMicros / 1000 << " ms the kernel spent reading pages back)";
        results.append(worst);
    };
    // ORYN_PANEL_SWEEP_ONLY=text sweeps only the entries whose name holds it (to
    // profile one panel).
    const QString only = qEnvironmentVariable("ORYN_PANEL_SWEEP_ONLY");
    if (!only.isEmpty()) {
        entries.removeIf([&](const auto& entry) { return !entry.first.contains(only); });
        paletteOnly.removeIf([&](const QString& slot) { return !slot.contains(only); });
    }
    // Each share of the sweep opens its own deal of the entries, over a window of its own.
    const test::SweepShare share{GetParam()};
    qsizetype position = 0;
    const qint64 sweepStart = threadCpuMicros();
    for (const auto& [name, action] : entries) {
        if (!share.takes(position++))
            continue;
        if (!action->isEnabled()) {
            notOpened.append(name + u" (disabled)"_s);
            continue;
        }
        sweep(name, [action] { action->trigger(); });
    }
    for (const QString& slot : paletteOnly)
        if (share.takes(position++))
            sweep(u"palette/"_s + slot, [this, slot] { app->commandCenter().call(slot); });

    std::sort(results.begin(), results.end(), [](const Worst& a, const Worst& b) { return a.micros > b.micros; });
    std::cout << "GUI-thread CPU for the sweep: " << (threadCpuMicros() - sweepStart) / 1000 << " ms\n";
    std::cout << "Entries swept: " << results.size() << ", not opening anything: " << notOpened.size();
    if (!results.isEmpty())
        std::cout << ", median worst turn " << results[results.size() / 2].micros / 1000 << " ms";
    std::cout << "\n";
    for (const Worst& w : results.mid(0, 15))
        std::cout << "  worst turn " << w.micros / 1000 << " ms CPU (" << w.turns << " turns) " << w.entry.toStdString()
                  << (w.opened ? "" : " [nothing opened]") << "\n";
    if (qEnvironmentVariableIsSet("ORYN_PANEL_SWEEP_SHOTS")) {
        std::cout << "Not opened: " << notOpened.join(u", "_s).toStdString() << "\n";
        if (QGuiApplication::platformName() != u"offscreen"_s)
            std::cout << "On the screen unlike their pictures: " << m_unlikeOnScreen.join(u", "_s).toStdString()
                      << "\n";
    }
    std::cout << std::flush;
}

INSTANTIATE_TEST_SUITE_P(Share, PanelOpenStalls, test::SweepShare::all());

} // namespace
} // namespace oryn::app
