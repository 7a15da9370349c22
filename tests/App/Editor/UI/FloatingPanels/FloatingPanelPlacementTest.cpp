#include "App/Editor/UI/FloatingPanels/FloatingPanelPlacement.h"

#include "../../SessionHandlerFixture.h"
#include "../EditorLayoutTestFixture.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/FloatingPanels/FloatingPanelTable.h"
#include "App/Editor/UI/FloatingPanels/FloatingPanelHost.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/KitAnimation.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/FittingScrollArea.h"
#include "Views/Components/FloatingPanelFrame.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PinnedPanelFoot.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTest>

#include <unistd.h>

#include <iostream>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using P = FloatingPanelRow::Presentation;

// What the window behind the panels is painted in: a colour no panel uses.
const QColor kBehind(255, 0, 255);
const QColor kOtherBehind(0, 255, 0);

struct Screen {
    const char* name;
    QSize size;
};
const Screen kScreens[] = {{"1366x768", QSize(1366, 768)}, {"1920x1080", QSize(1920, 1080)}};

// The framed rows in host order: the panels that cascade.
QList<const FloatingPanelRow*> cascadedRows()
{
    QList<const FloatingPanelRow*> rows;
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        if (row.width > 0 && row.height > 0 && (row.presentation == P::standard || row.presentation == P::strongShadow))
            rows.append(&row);
    }
    return rows;
}

// The rule alone: N panels of the host's own sizes opened in a row stay inside the
// screen and never land exactly on the one before.
TEST(FloatingPanelPlacement, PanelsOpenedInARowStayInsideTheAreaAndStepAside)
{
    const QList<const FloatingPanelRow*> rows = cascadedRows();
    ASSERT_GE(rows.size(), 20);
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        // The window's body below a 52-point toolbar, on the whole screen.
        const QRect area(0, 52, screen.size.width(), screen.size.height() - 52);
        std::optional<QRect> last;
        for (qsizetype i = 0; i < 40; ++i) {
            const FloatingPanelRow& row = *rows.at(i % rows.size());
            const QRect box = FloatingPanelPlacement::openAt(QSize(row.width, row.height), area, last);
            SCOPED_TRACE(std::to_string(i) + " " + std::string(row.flag));
            EXPECT_TRUE(area.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
            EXPECT_EQ(box.size(), QSize(row.width, row.height));
            if (last) {
                EXPECT_NE(box.topLeft(), last->topLeft());
            }
            last = box;
        }
    }
    // The first is centred; the next one step down and right.
    const QRect area(0, 0, 1000, 800);
    const QRect first = FloatingPanelPlacement::openAt(QSize(400, 300), area, std::nullopt);
    EXPECT_EQ(first, QRect(300, 250, 400, 300));
    const QRect second = FloatingPanelPlacement::openAt(QSize(400, 300), area, first);
    EXPECT_EQ(second.topLeft(),
              first.topLeft() + QPoint(FloatingPanelPlacement::kCascadeStep, FloatingPanelPlacement::kCascadeStep));
    // Larger than the area: its top-left corner stays in view.
    EXPECT_EQ(FloatingPanelPlacement::openAt(QSize(600, 640), QRect(0, 0, 500, 400), std::nullopt).topLeft(),
              QPoint(0, 0));
}

// A panel that draws nothing of its own, to show what the frame gives it.
class SeeThroughPanel : public QWidget {
public:
    explicit SeeThroughPanel(QSize size)
        : m_size(size)
    {
    }
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

// The editor's body (a window of the screen's size less its toolbar) with the host over it.
class FloatingPanelPlacementTest : public SessionHandlerTest {
protected:
    FloatingPanelPlacementTest()
    {
        store().setProject(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 60), clip(u"c2"_s, 60, 60)})}));
        body = std::make_unique<QWidget>();
        body->setAutoFillBackground(true);
        paintBody(kBehind);
    }

    void makeHost(QSize screen, QPoint bodyAt = QPoint(0, 52))
    {
        screenArea = QRect(QPoint(0, 0), screen);
        body->setGeometry(QRect(bodyAt, QSize(screen.width(), screen.height() - 52)));
        host = new FloatingPanelHost(*session, registry, body.get(), scheduler);
        host->setScreenArea([this] { return screenArea; });
        body->show();
        settle();
    }
    void paintBody(const QColor& colour)
    {
        QPalette pal = body->palette();
        pal.setColor(QPalette::Window, colour);
        body->setPalette(pal);
    }
    void registerStandIns()
    {
        for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
            const QSize size(std::max(row.width, 200), std::max(row.height, 120));
            registry.registerPanel(FloatingPanelTable::flagName(row),
                                   [size](const FloatingPanelBuild&) -> QWidget* { return new SeeThroughPanel(size); });
        }
    }
    void open(const QString& flag, bool on = true)
    {
        FloatingPanelFlags::setOpen(*session, flag, on, std::nullopt);
        settle();
    }
    // Until nothing is left to land: what the panels measure on jobs (Project Info
    // sizes the package) and the changes it brings, and every transition. A picture
    // taken while a job still runs would change under the next one.
    void settle()
    {
        do {
            jobs.waitForIdle();
            QCoreApplication::sendPostedEvents();
            scheduler.advance(2000); // every transition has settled
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } while (jobs.activeCount() > 0);
    }
    // A clip and a browser asset are chosen and an AI draft is pending, so the panels
    // shown only with one show too.
    void giveEveryPanelItsCondition()
    {
        store().setSelectedClipIDs({u"c1"_s});
        Project p = *store().project();
        MediaAsset asset;
        asset.id = u"A1"_s;
        asset.name = u"Harbour"_s;
        asset.durationFrames = 300;
        p.mediaAssets.append(asset);
        store().setProject(p);
        session->updateWindowState([](EditorWindowState& s) { s.selectedBrowserAssetID = u"A1"_s; });
        AIEditPlan draft;
        draft.id = u"D"_s;
        draft.title = u"Draft"_s;
        draft.operations = {AddMarkerOperation{u"1"_s, 10, u"Marker"_s, {}}};
        store().analysis().setPendingAIDraft(draft);
    }
    // The frame's rectangle on the screen, in the screen's coordinates.
    QRect onScreen(const FloatingPanelFrame* frame) const
    {
        return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    }

    FloatingPanelRegistry registry;
    std::unique_ptr<QWidget> body;
    FloatingPanelHost* host = nullptr;
    QRect screenArea;
};

// The tour's fault: with two panels open the third opened above the window (y = -416).
TEST_F(FloatingPanelPlacementTest, ManyPanelsOpenedInARowAreAllFullyOnScreen)
{
    registerStandIns();
    const QList<const FloatingPanelRow*> rows = cascadedRows();
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        makeHost(screen.size);
        QList<QRect> boxes;
        // Two first, then Project Info, then as many more as the screen has room for twice over.
        QStringList flags{u"showEQPanel"_s, u"showCompressorPanel"_s, u"showProjectInfoPanel"_s};
        for (qsizetype i = 0; flags.size() < 24; ++i)
            if (!flags.contains(FloatingPanelTable::flagName(*rows.at(i))))
                flags.append(FloatingPanelTable::flagName(*rows.at(i)));
        for (const QString& flag : flags) {
            SCOPED_TRACE(flag.toStdString());
            open(flag);
            FloatingPanelFrame* frame = host->entry(flag);
            ASSERT_NE(frame, nullptr);
            ASSERT_TRUE(frame->isVisible());
            const QRect box = onScreen(frame);
            EXPECT_TRUE(screenArea.contains(box))
                << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
            EXPECT_TRUE(host->rect().contains(frame->geometry()));
            for (const QRect& earlier : boxes)
                EXPECT_NE(box.topLeft(), earlier.topLeft()) << "cascaded, not piled up";
            boxes.append(box);
        }
        // Every one is still where it opened once all are open.
        for (qsizetype i = 0; i < flags.size(); ++i)
            EXPECT_EQ(onScreen(host->entry(flags.at(i))), boxes.at(i)) << flags.at(i).toStdString();
        for (const QString& flag : flags)
            open(flag, false);
        EXPECT_TRUE(host->entries().isEmpty());
        delete host;
    }
}

// A window that runs past the screen's bottom and right edges keeps its panels on the screen.
TEST_F(FloatingPanelPlacementTest, AWindowPastTheScreenEdgeKeepsItsPanelsOnScreen)
{
    registerStandIns();
    makeHost(QSize(1366, 768), QPoint(300, 200));
    ASSERT_EQ(body->mapToGlobal(QPoint(0, 0)), QPoint(300, 200));
    const QRect visible = screenArea & QRect(body->mapToGlobal(QPoint(0, 0)), body->size());
    for (const QString& flag : {u"showEQPanel"_s, u"showProjectInfoPanel"_s, u"showCompressorPanel"_s}) {
        SCOPED_TRACE(flag.toStdString());
        open(flag);
        const QRect box = onScreen(host->entry(flag));
        EXPECT_TRUE(visible.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    }
}

// Pixels inside the frame are the panel's, never the window's behind it: for a panel
// that paints nothing itself and for real panels in each framing.
TEST_F(FloatingPanelPlacementTest, PanelsAreOpaqueOverTheWindowBehind)
{
    registerStandIns();
    QStringList real{u"showEffectsBrowser"_s, u"showEQPanel"_s,         u"showProjectInfoPanel"_s,
                     u"showChromaKeyPanel"_s, u"showGotoTimecodeHUD"_s, u"showAudioRoleMixer"_s};
    FloatingPanelRegistry landed;
    LandedFloatingPanels::registerAll(landed);
    for (const QString& flag : real) {
        ASSERT_TRUE(landed.isRegistered(flag)) << flag.toStdString();
        registry.registerPanel(flag, [&landed, flag](const FloatingPanelBuild& b) {
            return landed.build(FloatingPanelBuild{b.session, flag, b.close});
        });
    }
    store().setSelectedClipIDs({u"c1"_s});
    makeHost(QSize(1366, 768));
    const QString outDir = buildDir() + u"/ui-floating-panels"_s;
    QDir().mkpath(outDir);
    QStringList flags = real;
    flags.prepend(u"showCompressorPanel"_s); // a stand-in that paints nothing
    for (const QString& flag : flags) {
        SCOPED_TRACE(flag.toStdString());
        open(flag);
        FloatingPanelFrame* frame = host->entry(flag);
        ASSERT_NE(frame, nullptr);
        // The same picture over two grounds: where the panel is, nothing may differ.
        settle();
        const QImage overMagenta = WidgetSnapshot::render(body.get(), 1.0, kBehind);
        paintBody(kOtherBehind);
        settle();
        const QImage overGreen = WidgetSnapshot::render(body.get(), 1.0, kOtherBehind);
        paintBody(kBehind);
        const QRect box = frame->geometry();
        int differing = 0;
        QRect where;
        // All but the rounded corners of the surface.
        const auto inCorner = [&box](int x, int y) {
            const int dx = std::min(x - box.left(), box.right() - x);
            const int dy = std::min(y - box.top(), box.bottom() - y);
            return dx < 12 && dy < 12;
        };
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!inCorner(x, y) && overMagenta.pixel(x, y) != overGreen.pixel(x, y)) {
                    ++differing;
                    where |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_EQ(differing, 0) << "of " << box.width() * box.height() << " pixels show the window behind, within "
                                << where.x() - box.x() << "," << where.y() - box.y() << " " << where.width() << "x"
                                << where.height() << " of the panel";
        if (differing)
            overMagenta.save(outDir + u"/see-through-"_s + flag + u".png"_s);
        const QImage& image = overMagenta;
        if (flag == u"showCompressorPanel"_s) {
            EXPECT_EQ(image.pixelColor(box.center()).rgb(), QColor(ZODColor::bgDeep().rgb()).rgb())
                << "the frame's surface under a panel that paints nothing";
        }
        open(flag, false);
    }
    // Three open at once, for review at 1x and 2x.
    for (const QString& flag : {u"showEQPanel"_s, u"showProjectInfoPanel"_s, u"showEffectsBrowser"_s})
        open(flag);
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(
            body.get(), outDir + u"/cascade-1366x768@"_s + QString::number(ratio) + u"x.png"_s, ratio, kBehind));
}

// Both ways of closing end the panel: the flag is false and the panel widget is gone.
TEST_F(FloatingPanelPlacementTest, TheCloseButtonAndEscapeCloseAndDestroyThePanel)
{
    registerStandIns();
    QPointer<QLineEdit> field;
    registry.registerPanel(u"showEQPanel"_s, [&field](const FloatingPanelBuild&) -> QWidget* {
        auto* panel = new SeeThroughPanel(QSize(480, 320));
        field = new QLineEdit(panel);
        field->setGeometry(20, 60, 200, 24);
        return panel;
    });
    makeHost(QSize(1920, 1080));
    body->activateWindow();
    // The window's own Escape (as the editor's deselect) must not take the panel's.
    int windowEscapes = 0;
    auto* windowEscape = new QShortcut(QKeySequence(Qt::Key_Escape), body.get());
    QObject::connect(windowEscape, &QShortcut::activated, [&windowEscapes] { ++windowEscapes; });
    enum class Way { button, escapeOnPanel, escapeInField };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {{"close button", Way::button},
                          {"Escape on the panel", Way::escapeOnPanel},
                          {"Escape in a text field", Way::escapeInField}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString flag = u"showEQPanel"_s;
        open(flag);
        FloatingPanelFrame* frame = host->entry(flag);
        ASSERT_NE(frame, nullptr);
        QPointer<QWidget> content = frame->content();
        QPointer<FloatingPanelFrame> framePtr = frame;
        ASSERT_NE(frame->closeButton(), nullptr);
        EXPECT_TRUE(frame->rect().contains(frame->closeButton()->geometry()));
        EXPECT_TRUE(frame->closeButton()->isVisible());
        switch (c.way) {
        case Way::button: QTest::mouseClick(frame->closeButton(), Qt::LeftButton); break;
        case Way::escapeOnPanel: QTest::keyClick(frame, Qt::Key_Escape); break;
        case Way::escapeInField:
            ASSERT_TRUE(field);
            field->setText(u"typed"_s);
            QTest::keyClick(field, Qt::Key_Escape);
            break;
        }
        EXPECT_FALSE(FloatingPanelFlags::isOpen(*session, flag));
        settle();
        EXPECT_EQ(host->entry(flag), nullptr);
        EXPECT_TRUE(content.isNull()) << "the panel is destroyed, not hidden";
        EXPECT_TRUE(framePtr.isNull());
        EXPECT_EQ(windowEscapes, 0);
    }
    // Escape on one panel closes that one only.
    open(u"showEQPanel"_s);
    open(u"showProjectInfoPanel"_s);
    QTest::keyClick(host->entry(u"showProjectInfoPanel"_s), Qt::Key_Escape);
    EXPECT_FALSE(FloatingPanelFlags::isOpen(*session, u"showProjectInfoPanel"_s));
    EXPECT_TRUE(FloatingPanelFlags::isOpen(*session, u"showEQPanel"_s));
    settle();
    EXPECT_NE(host->entry(u"showEQPanel"_s), nullptr);
}

// A 1080p screen at twice the scale: 960 x 540 points. Every registered panel opens
// wholly on it; one taller or wider than the screen scrolls inside its frame, so
// all of it can still be reached.
TEST_F(FloatingPanelPlacementTest, EveryPanelOpenedOnAScaledFullHDScreenFitsOnIt)
{
    LandedFloatingPanels::registerAll(registry);
    giveEveryPanelItsCondition();
    makeHost(QSize(960, 540));
    const bool pictures = qEnvironmentVariableIsSet("ORYN_PANEL_PICTURES");
    const QString outDir = buildDir() + u"/ui-floating-panels/960x540"_s;
    if (pictures)
        QDir().mkpath(outDir);
    QStringList scrolled;
    int opened = 0;
    int pinned = 0;
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        const QString flag = FloatingPanelTable::flagName(row);
        if (!registry.isRegistered(flag))
            continue;
        SCOPED_TRACE(flag.toStdString());
        open(flag);
        FloatingPanelFrame* frame = host->entry(flag);
        ASSERT_NE(frame, nullptr);
        ++opened;
        const QRect box = onScreen(frame);
        EXPECT_TRUE(screenArea.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        // What does not show can be scrolled to, across and down.
        const QScrollArea* scroll = frame->scrollArea();
        const QWidget* content = frame->content();
        ASSERT_TRUE(scroll && content && scroll->widget() == content);
        const int hiddenDown = content->height() - scroll->viewport()->height();
        const int hiddenAcross = content->width() - scroll->viewport()->width();
        if (hiddenDown > 0) {
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), hiddenDown);
        }
        if (hiddenAcross > 0) {
            EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
            EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), hiddenAcross);
        }
        if (hiddenDown > 0 || hiddenAcross > 0)
            scrolled.append(flag);
        // The kit's action bar is in sight without scrolling: in the part of the
        // panel that shows, or held under it while the rest scrolls.
        QList<QWidget*> bars = frame->findChildren<QWidget*>(u"panelActionBar"_s);
        if (QWidget* foot = frame->pinnedFoot() ? frame->pinnedFoot() : PinnedPanelFoot::footOf(content);
            foot && !bars.contains(foot))
            bars.append(foot);
        for (const QWidget* bar : bars) {
            if (!bar->isVisibleTo(frame))
                continue;
            const QRect at(bar->mapTo(frame, QPoint(0, 0)), bar->size());
            const bool inScroll = scroll->viewport()->isAncestorOf(bar);
            const QRect seen = inScroll
                ? QRect(scroll->viewport()->mapTo(frame, QPoint(0, 0)), scroll->viewport()->size())
                : frame->rect();
            EXPECT_TRUE(seen.contains(at))
                << "action bar at " << at.y() << "+" << at.height() << " of " << seen.height();
            if (frame->pinnedFoot() == bar)
                ++pinned;
        }
        // A panel that fits shows whole, as on a larger screen.
        if (frame->sizeHint().height() <= screenArea.height() - 52 && frame->sizeHint().width() <= screenArea.width()) {
            EXPECT_LE(hiddenDown, 0);
        }
        if (pictures) {
            EXPECT_TRUE(WidgetSnapshot::savePng(frame, outDir + u'/' + flag + u"@2x.png"_s, 2.0, kBehind));
        }
        open(flag, false);
    }
    std::cout << "Action bars held in sight: " << pinned << "\n";
    std::cout << "Panels opened on 960x540: " << opened << "; scrolling inside (" << scrolled.size()
              << "): " << scrolled.join(u", "_s).toStdString() << std::endl;
    EXPECT_GT(opened, 150);
    EXPECT_FALSE(scrolled.isEmpty()) << "some panels are taller than 488 points";
}

// A panel with a close button of its own gets no second one over it.
TEST_F(FloatingPanelPlacementTest, APanelWithItsOwnCloseButtonGetsNoSecond)
{
    FloatingPanelRegistry landed;
    LandedFloatingPanels::registerAll(landed);
    for (const QString& flag : {u"showEffectsBrowser"_s, u"showEQPanel"_s}) {
        if (landed.isRegistered(flag))
            registry.registerPanel(flag, [&landed, flag](const FloatingPanelBuild& b) {
                return landed.build(FloatingPanelBuild{b.session, flag, b.close});
            });
    }
    makeHost(QSize(1920, 1080));
    store().setSelectedClipIDs({u"c1"_s});
    ASSERT_TRUE(registry.isRegistered(u"showEffectsBrowser"_s) && registry.isRegistered(u"showEQPanel"_s));
    open(u"showEffectsBrowser"_s);
    ASSERT_NE(host->entry(u"showEffectsBrowser"_s), nullptr);
    EXPECT_EQ(host->entry(u"showEffectsBrowser"_s)->closeButton(), nullptr) << "the browser has its own";
    open(u"showEQPanel"_s);
    ASSERT_NE(host->entry(u"showEQPanel"_s), nullptr);
    EXPECT_NE(host->entry(u"showEQPanel"_s)->closeButton(), nullptr);
}

// What of a panel the frame's close button would cover or touch (come nearer to than
// the kit's gap): its innermost widgets, labels where their text is, and controls
// whole (a picker that draws its arrow as a child).
QStringList coveredBy(const FloatingPanelFrame& frame)
{
    QStringList covered;
    const QAbstractButton* close = frame.closeButton();
    if (!close || !frame.content())
        return covered;
    const int gap = PanelKit::kCloseButtonGap;
    const QRect near = close->geometry().marginsAdded(QMargins(gap, gap, gap, gap));
    for (QWidget* child : frame.content()->findChildren<QWidget*>()) {
        if (!child->isVisible())
            continue;
        const QList<QWidget*> inner = child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child)
            || qobject_cast<QLineEdit*>(child) || qobject_cast<QAbstractSpinBox*>(child);
        if (!control && std::any_of(inner.cbegin(), inner.cend(), [](const QWidget* w) { return w->isVisible(); }))
            continue; // a container: what it holds counts
        QRect box = child->rect();
        if (auto* label = qobject_cast<QLabel*>(child))
            box = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                      label->sizeHint().boundedTo(label->size()), label->contentsRect());
        if (QRect(child->mapTo(&frame, box.topLeft()), box.size()).intersects(near))
            covered.append(
                QString::fromLatin1(child->metaObject()->className()) + u' ' + child->objectName()
                + (qobject_cast<QLabel*>(child) ? u" \""_s + qobject_cast<QLabel*>(child)->text() + u'"' : QString()));
    }
    return covered;
}

// A visible button of the panel's own that ends its use.
bool hasOwnDismiss(const FloatingPanelFrame& frame)
{
    const QList<QAbstractButton*> buttons = frame.content()->findChildren<QAbstractButton*>();
    return std::any_of(buttons.cbegin(), buttons.cend(), [](const QAbstractButton* b) {
        if (!b->isVisible())
            return false;
        const QString words = b->text() + u' ' + b->toolTip() + u' ' + b->accessibleName() + u' ' + b->objectName();
        return words.contains(u"close"_s, Qt::CaseInsensitive) || words.contains(u"cancel"_s, Qt::CaseInsensitive)
            || words.contains(u"dismiss"_s, Qt::CaseInsensitive) || b->text() == u"Done"_s;
    });
}

// Panels whose top row runs to the right edge and ends short of it for the close
// button: a search field or a row of controls across the head.
const QStringList kCornerKept{u"showAISemanticSearchPanel"_s, u"showAudioMeterPanel"_s,  u"showAnalysisPanel"_s,
                              u"showSmartFinishingPanel"_s,   u"showFontBrowserPanel"_s, u"showSmartSearchPanel"_s};

// Two panels whose top the frame does not shorten yet: a badge the header row keeps
// against its end, and a grid of cards with no header. Their button stands along the top.
const QStringList kCloseAlongTheTop{u"showHDRTonemapPanel"_s, u"showSocialCutdownPanel"_s};

// Opening and closing the registered panels in turn gives their memory back; on the
// way, each one's close button is on it and covers none of its controls, and every
// panel can be closed by a button.
TEST_F(FloatingPanelPlacementTest, OpeningAndClosingPanelsInTurnGivesTheMemoryBack)
{
    LandedFloatingPanels::registerAll(registry);
    giveEveryPanelItsCondition();
    makeHost(QSize(1920, 1080));
    QStringList flags;
    for (const FloatingPanelRow& row : FloatingPanelTable::rows()) {
        if (registry.isRegistered(FloatingPanelTable::flagName(row)))
            flags.append(FloatingPanelTable::flagName(row));
    }
    QStringList withoutButton;
    QStringList awayFromTheCorner;
    // ORYN_PANEL_PICTURES=1 keeps a picture of each panel at 1x and 2x, for review.
    const bool pictures = qEnvironmentVariableIsSet("ORYN_PANEL_PICTURES");
    const QString outDir = buildDir() + u"/ui-floating-panels/1920x1080"_s;
    if (pictures)
        QDir().mkpath(outDir);
    const qint64 start = residentBytesInUse();
    ASSERT_GT(start, 0);
    qint64 peak = start;
    for (const QString& flag : flags) {
        open(flag);
        peak = std::max(peak, residentBytes());
        FloatingPanelFrame* frame = host->entry(flag);
        ASSERT_NE(frame, nullptr) << flag.toStdString();
        if (frame->closeButton() && frame->closeButton()->isVisible()) {
            EXPECT_TRUE(frame->rect().contains(frame->closeButton()->geometry())) << flag.toStdString();
            EXPECT_EQ(coveredBy(*frame), QStringList()) << flag.toStdString();
            // In the corner, right of the top row's last control, as in every window;
            // not between a header's title and its controls.
            const QRect corner(frame->width() - PanelKit::kCloseButtonInset - PanelKit::kCloseButtonSize,
                               PanelKit::kCloseButtonInset, PanelKit::kCloseButtonSize, PanelKit::kCloseButtonSize);
            if (frame->closeButton()->geometry() != corner && !kCloseAlongTheTop.contains(flag))
                awayFromTheCorner.append(flag);
            if (kCornerKept.contains(flag)) {
                EXPECT_EQ(frame->closeButton()->geometry(), corner)
                    << flag.toStdString() << " leaves the corner to the button";
            }
        } else if (!hasOwnDismiss(*frame)) {
            withoutButton.append(flag);
        }
        if (pictures) {
            for (const qreal ratio : {1.0, 2.0}) {
                EXPECT_TRUE(WidgetSnapshot::savePng(
                    frame, outDir + u'/' + flag + u'@' + QString::number(ratio) + u"x.png"_s, ratio, kBehind));
            }
        }
        open(flag, false);
        EXPECT_EQ(host->entry(flag), nullptr) << flag.toStdString();
    }
    // Every panel has a way out besides Escape: the frame's button or one of its own.
    EXPECT_EQ(withoutButton, QStringList()) << "closed by Escape only";
    EXPECT_EQ(awayFromTheCorner, QStringList()) << "close buttons away from the corner";
    const qint64 end = residentBytesInUse();
    std::cout << "Panels opened and closed: " << flags.size() << "; resident memory " << start / (1 << 20) << " MB -> "
              << end / (1 << 20) << " MB (peak " << peak / (1 << 20) << " MB)" << std::endl;
    EXPECT_LT(end - start, qint64(100) << 20);
}

// The whole editor window with the application's look, panels opened by their commands
// in their animations: each ends on the screen, opaque, with a way to close it.
class FloatingPanelPlacementInTheWindow : public EditorLayoutTest {
protected:
    // A 1366 x 768 window of three clips, commands wired, the first clip selected.
    void openWithAClipSelected()
    {
        wireCommands = true;
        openWindow(mediaProject(3), QSize(1366, 768));
        ASSERT_TRUE(waitForOpen());
        session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
        window->syncNow();
        session->store().setSelectedClipIDs({u"clip1"_s});
    }
};

TEST_F(FloatingPanelPlacementInTheWindow, PanelsOpenedByCommandAreOnScreenAndOpaque)
{
    ASSERT_NO_FATAL_FAILURE(openWithAClipSelected());
    const QRect screen = window->screen()->availableGeometry();
    // The meter (200 x 340) opens after, and inside the area of, Project Info (440 x 560)
    // on the same layer, though it comes before it in the host's list.
    const QStringList flags{u"showEffectsBrowser"_s, u"showEQPanel"_s, u"showProjectInfoPanel"_s,
                            u"showAudioMeterPanel"_s};
    ASSERT_EQ(FloatingPanelTable::find(flags.at(2))->zIndex, FloatingPanelTable::find(flags.at(3))->zIndex);
    ASSERT_GT(FloatingPanelTable::find(flags.at(2))->order, FloatingPanelTable::find(flags.at(3))->order);
    auto* host = window->findChild<FloatingPanelHost*>();
    ASSERT_NE(host, nullptr);
    for (const QString& flag : flags) {
        SCOPED_TRACE(flag.toStdString());
        ASSERT_TRUE(commandCenter.call(FloatingPanelTable::slotName(*FloatingPanelTable::find(flag))));
        clock.advance(2000);
        QCoreApplication::sendPostedEvents();
        FloatingPanelFrame* frame = host->entry(flag);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isAnimating());
        const QRect box(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        EXPECT_TRUE(screen.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        // Just opened, it is what shows at its centre (the others of its layer opened before it).
        QWidget* shown = host->childAt(frame->geometry().center());
        EXPECT_TRUE(shown == frame || frame->isAncestorOf(shown));
        EXPECT_TRUE(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(box));
    }
    SyncCoalescer::flushAll();
    QCoreApplication::sendPostedEvents();
    // The window as it is, then with everything behind the panels replaced by magenta:
    // where a panel is, the two pictures agree.
    QWidget* layer = window->floatingPanelLayer();
    QWidget* main = layer->parentWidget();
    const QImage asIs = WidgetSnapshot::render(window.get(), 1.0);
    QList<QWidget*> behindPanels;
    for (QWidget* child : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != layer && child->isVisible())
            behindPanels.append(child);
    for (QWidget* child : behindPanels)
        child->hide();
    const bool filled = main->autoFillBackground();
    const QPalette palette = main->palette();
    main->setAutoFillBackground(true);
    QPalette magenta = palette;
    magenta.setColor(QPalette::Window, kBehind);
    main->setPalette(magenta);
    const QImage overMagenta = WidgetSnapshot::render(window.get(), 1.0);
    main->setPalette(palette);
    main->setAutoFillBackground(filled);
    for (QWidget* child : behindPanels)
        child->show();
    for (const QString& flag : flags) {
        FloatingPanelFrame* frame = host->entry(flag);
        const QRect box(frame->mapTo(window.get(), QPoint(0, 0)), frame->size());
        int differing = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                differing += asIs.pixel(x, y) != overMagenta.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << flag.toStdString() << " shows what is behind it";
    }
    const QString outDir = buildDir() + u"/ui-floating-panels"_s;
    QDir().mkpath(outDir);
    overMagenta.save(outDir + u"/editor-1366x768-over-magenta.png"_s);
    for (const qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(
            window.get(), outDir + u"/editor-1366x768-four-panels@"_s + QString::number(ratio) + u"x.png"_s, ratio));
    window.reset();
}

// The screen shows each panel as its widgets draw it once its entrance is over: the
// panels the tour saw see-through on a real display (their own backgrounds are
// opaque) and the Audio Roles Mixer, which slides in and did not show at all. What the
// window's backing store holds is what a real screen is given.
TEST_F(FloatingPanelPlacementInTheWindow, TheScreenShowsEachPanelWholeOnceItHasEntered)
{
    ASSERT_NO_FATAL_FAILURE(openWithAClipSelected());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QStringList flags{u"showKeyframeEditor"_s, u"showEffectMaskPanel"_s, u"showPacingCoachPanel"_s,
                            u"showAudioRoleMixer"_s, u"showEffectsBrowser"_s};
    const auto frameOf = [this](const QString& flag) -> FloatingPanelFrame* {
        for (FloatingPanelFrame* frame : window->findChildren<FloatingPanelFrame*>())
            if (frame->objectName() == flag && frame->isPresented())
                return frame;
        return nullptr;
    };
    for (const QString& flag : flags) {
        SCOPED_TRACE(flag.toStdString());
        ASSERT_TRUE(commandCenter.call(FloatingPanelTable::slotName(*FloatingPanelTable::find(flag))));
        QCoreApplication::sendPostedEvents();
        FloatingPanelFrame* frame = frameOf(flag);
        ASSERT_NE(frame, nullptr);
        // Frame by frame, each painted as the window paints it.
        for (int i = 0; i < 200 && frame->isAnimating(); ++i) {
            clock.advance(FloatingPanelFrame::kFrameIntervalMs);
            QCoreApplication::sendPostedEvents();
        }
        ASSERT_FALSE(frame->isAnimating());
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents();
        const QImage shown =
            window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = WidgetSnapshot::render(window.get(), 1.0).convertToFormat(QImage::Format_RGB32);
        const QRect box = QRect(frame->mapTo(window.get(), QPoint(0, 0)), frame->size()) & drawn.rect() & shown.rect();
        ASSERT_FALSE(box.isEmpty());
        int differing = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))})
                        > 24
                    ? 1
                    : 0;
            }
        EXPECT_EQ(differing, 0) << "of " << box.width() * box.height()
                                << " pixels of the panel on the screen are not what its widgets draw";
        FloatingPanelFlags::setOpen(*session, flag, false, std::nullopt);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    window.reset();
}

// In the window, in their animations: a sample of the panels (every eighth, to keep
// it cheap) opened and closed in turn is destroyed each time, and a second round of
// the same panels, once their first opening has filled the caches they share, holds
// on to no more memory.
TEST_F(FloatingPanelPlacementInTheWindow, PanelsOpenedAndClosedInTurnAreDestroyedAndGiveTheirMemoryBack)
{
    openWindow(mediaProject(3), QSize(1366, 768));
    ASSERT_TRUE(waitForOpen());
    session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
    window->syncNow();
    session->store().setSelectedClipIDs({u"clip1"_s});
    auto* host = window->findChild<FloatingPanelHost*>();
    ASSERT_NE(host, nullptr);
    const auto settleWindow = [this] {
        QCoreApplication::sendPostedEvents();
        clock.advance(2000);
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    QStringList sample;
    for (qsizetype i = 0; i < qsizetype(FloatingPanelTable::rows().size()); i += 8)
        sample.append(FloatingPanelTable::flagName(FloatingPanelTable::rows()[std::size_t(i)]));
    qint64 rounds[3] = {residentBytesInUse(), 0, 0};
    for (int round = 1; round <= 2; ++round) {
        int shown = 0;
        for (const QString& flag : sample) {
            FloatingPanelFlags::setOpen(*session, flag, true, KitAnimation::panelToggle());
            settleWindow();
            QPointer<FloatingPanelFrame> frame = host->entry(flag);
            QPointer<QWidget> panel = frame ? frame->content() : nullptr;
            const bool opened = frame;
            FloatingPanelFlags::setOpen(*session, flag, false, KitAnimation::panelToggle());
            settleWindow();
            if (opened) {
                ++shown;
                EXPECT_TRUE(frame.isNull() && panel.isNull()) << flag.toStdString() << " is hidden, not destroyed";
            }
        }
        EXPECT_GT(shown, int(sample.size()) - 3);
        rounds[round] = residentBytesInUse();
    }
    std::cout << "In the window, " << sample.size() << " panels opened and closed twice; resident memory "
              << rounds[0] / (1 << 20) << " MB -> " << rounds[1] / (1 << 20) << " MB -> " << rounds[2] / (1 << 20)
              << " MB" << std::endl;
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory aside instead of handing it out again, so
    // there what stays resident says nothing about what the panels keep.
    EXPECT_LT(rounds[1] - rounds[0], qint64(100) << 20);
    EXPECT_LT(rounds[2] - rounds[1], qint64(25) << 20);
#endif
    window.reset();
}

} // namespace
} // namespace oryn::test
