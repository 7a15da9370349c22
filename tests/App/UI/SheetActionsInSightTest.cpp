// Every sheet of the editor window, opened in the window of a 1080p screen at twice
// the scale (960 x 540 points): its action buttons show without scrolling, held at
// the bottom of the window's room when the sheet is taller than it.

#include "App/Editor/EditorSheetFlags.h"
#include "App/Editor/EditorWindowState.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Store/MediaRelinkStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Views/Components/PinnedPanelFoot.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QAbstractButton>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <ctime>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

/// CPU time the calling thread has used, in microseconds.
qint64 threadCpuMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

bool within(const QWidget* widget, const QWidget* ancestor)
{
    return widget == ancestor || ancestor->isAncestorOf(widget);
}

class SheetActionsInSight : public EditorWindowTest {
protected:
    /// Turns of the event loop until the window is idle: no job running and a few
    /// nearly free turns in a row. Bounded in turns, not in time.
    void settle()
    {
        QTimer ticker; // wakes the loop so that a turn ends when nothing else is due
        ticker.start(10);
        int quiet = 0;
        for (int i = 0; i < 150 && quiet < 5; ++i) {
            const qint64 start = threadCpuMicros();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const bool idle = threadCpuMicros() - start < 2000 && JobRegistry::shared().activeCount() == 0;
            quiet = idle ? quiet + 1 : 0;
        }
    }

    /// The buttons a sheet acts with: those of the bar at its foot, or, for a sheet
    /// without one, its lowest row of buttons (lists that scroll themselves aside).
    static QList<QAbstractButton*> actionButtons(const SheetHost& host)
    {
        QWidget* sheet = host.sheet();
        QWidget* foot = host.pinnedFoot() ? host.pinnedFoot() : PinnedPanelFoot::footOf(sheet);
        QList<QAbstractButton*> buttons;
        if (foot) {
            if (auto* button = qobject_cast<QAbstractButton*>(foot))
                buttons.append(button);
            buttons += foot->findChildren<QAbstractButton*>();
        } else {
            for (QAbstractButton* b : sheet->findChildren<QAbstractButton*>()) {
                bool inList = false;
                for (QWidget* w = b->parentWidget(); w && w != sheet; w = w->parentWidget())
                    inList = inList || qobject_cast<QAbstractScrollArea*>(w);
                if (!inList)
                    buttons.append(b);
            }
        }
        buttons.removeIf([sheet](const QAbstractButton* b) { return !b->isVisibleTo(b->window()) || !b->isVisible(); });
        if (foot || buttons.isEmpty())
            return buttons;
        const auto bottom = [sheet](const QAbstractButton* b) { return b->mapTo(sheet, QPoint(0, b->height())).y(); };
        const int lowest = bottom(*std::max_element(buttons.cbegin(), buttons.cend(),
                                                    [&](auto* a, auto* b) { return bottom(a) < bottom(b); }));
        buttons.removeIf([&](const QAbstractButton* b) { return bottom(b) < lowest - 8; });
        return buttons;
    }

    /// Checks every sheet on show; returns how many there were.
    int checkShownSheets(const QString& opened, QSet<QString>& seen)
    {
        int shown = 0;
        for (SheetHost* host : window->findChildren<SheetHost*>()) {
            if (!host->isShowing() || !host->sheet())
                continue;
            ++shown;
            QWidget* sheet = host->sheet();
            seen.insert(QString::fromLatin1(sheet->metaObject()->className()));
            const QString name = opened + u' ' + QString::fromLatin1(sheet->metaObject()->className());
            SCOPED_TRACE(name.toStdString());
            auto* scroll = qobject_cast<QScrollArea*>(sheet->parentWidget()->parentWidget());
            if (!scroll)
                continue;
            EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << "opened at its top";
            // In sight: inside the window and, unless held over it, inside the part of the
            // sheet that shows.
            const QRect view(scroll->viewport()->mapTo(window.get(), QPoint(0, 0)), scroll->viewport()->size());
            for (const QAbstractButton* b : actionButtons(*host)) {
                const QRect at(b->mapTo(window.get(), QPoint(0, 0)), b->size());
                EXPECT_TRUE(window->rect().contains(at)) << b->text().toStdString() << " off the window";
                if (!host->pinnedFoot() || !within(b, host->pinnedFoot())) {
                    EXPECT_TRUE(view.contains(at)) << b->text().toStdString() << " at " << at.y() << "+" << at.height()
                                                   << " of " << view.y() << "+" << view.height();
                }
            }
            if (host->pinnedFoot())
                ++m_held;
            if (qEnvironmentVariableIsSet("ORYN_PANEL_PICTURES")) {
                const QString dir = buildDir() + u"/ui-sheets/960x540"_s;
                QDir().mkpath(dir);
                for (const qreal ratio : {1.0, 2.0})
                    WidgetSnapshot::savePng(window.get(),
                                            dir + u'/' + QString::fromLatin1(sheet->metaObject()->className()) + u'@'
                                                + QString::number(ratio) + u"x.png"_s,
                                            ratio);
            }
        }
        return shown;
    }

    int m_held = 0;
};

TEST_F(SheetActionsInSight, EverySheetShowsItsActionsInAScaledFullHDWindow)
{
    openEditor([this] { writeStoryline({60, 60, 60}); }, QSize(1440, 900));
    store().setSelectedClipIDs({u"clip0"_s});
    // The least a 960 x 540 screen leaves the window (its own rule on such a screen),
    // with the timeline as it opens there.
    window->setMinimumSize(960, 540);
    session()->updateWindowState([](EditorWindowState& s) {
        s.timelineHeight = 200;
        for (const EditorSheetFlags::Entry& sheet : EditorSheetFlags::all())
            s.*sheet.flag = false;
    });
    window->resize(960, 540);
    settle();
    ASSERT_EQ(window->size(), QSize(960, 540));
    const EditorWindowState start = session()->windowState();

    QList<std::pair<QString, std::function<void()>>> opens;
    for (const EditorSheetFlags::Entry& sheet : EditorSheetFlags::all()) {
        const auto flag = sheet.flag;
        opens.append({QString::fromLatin1(sheet.name), [this, flag] {
                          session()->updateWindowState([flag](EditorWindowState& s) { s.*flag = true; });
                      }});
    }
    // The export road's sheets, as its menu entry and the readiness sheet's Continue
    // lead from one to the next, and the relink sheet its store presents.
    opens.append({u"File/Export…"_s, [this] { ASSERT_TRUE(app->commandCenter().call(u"exportProject"_s)); }});
    opens.append({u"File/Export… then Continue"_s, [this] {
                      ASSERT_TRUE(app->commandCenter().call(u"exportProject"_s));
                      settle();
                      for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                          if (b->isVisible() && b->text().startsWith(u"Continue"_s)) {
                              b->click();
                              break;
                          }
                  }});
    opens.append({u"relink"_s, [this] { session()->relinkStore().setPresented(true); }});

    QSet<QString> seen;
    QStringList nothing;
    for (const auto& [name, open] : opens) {
        open();
        settle();
        if (checkShownSheets(name, seen) == 0)
            nothing.append(name);
        session()->updateWindowState([&](EditorWindowState& s) { s = start; });
        session()->relinkStore().setPresented(false);
        for (SheetHost* host : window->findChildren<SheetHost*>())
            if (host->isShowing())
                host->dismiss();
        settle();
    }
    // Each way in opened a sheet: the window state's sheets, the export road's two
    // and the relink sheet.
    EXPECT_EQ(nothing, QStringList());
    for (const char* sheet : {"oryn::ORYNExportReadinessSheet", "oryn::ORYNExportDestinationSheet",
                              "oryn::ORYNMediaRelinkSheet", "oryn::WhatsNewDialog", "oryn::ORYNProjectNotesPanel"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(sheet))) << sheet;
    EXPECT_GE(seen.size(), 20);
    // What's New, whose text gives up no room, keeps its Continue in sight.
    EXPECT_GE(m_held, 1);
}

} // namespace
} // namespace oryn::test
