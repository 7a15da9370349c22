// Presses that change nothing record no step and say why; presses that do
// change something record one named step whose change can be measured; no
// panel opens empty and no field is left that nothing reads.

#include "Core/Store/StoreFixtures.h"

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/ProjectSheetHandlers.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "App/Editor/UI/Sheets/ORYNProjectPropertiesSheet.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Looks/WatermarkStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Color/ColorBoard/ORYNColorBoardPanel.h"
#include "support/PanelShots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class NoEmptySteps : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        jobs = std::make_unique<JobRegistry>(2);
        Clip v1 = clip(u"v1"_s, 0, 150);
        v1.name = u"Opening"_s;
        Clip title = clip(u"t1"_s, 150, 90, NLEClipType::title);
        title.name = u"Title"_s;
        Clip voice = connected(u"a1"_s, 0, 150, u"v1"_s, -1);
        voice.type = NLEClipType::audio;
        store = makeStore(project({timeline(u"T"_s, {v1, title}, {voice})}));
    }
    void TearDown() override
    {
        store.reset();
        jobs->shutdown();
        StoreTest::TearDown();
    }

    std::unique_ptr<QWidget> build(const QString& flag, const QString& selected)
    {
        store->setSelectedClipIDs(selected.isEmpty() ? QSet<QString>{} : QSet<QString>{selected});
        auto status = [this](const QString& message, WorkspaceActionTone) { statuses << message; };
        PanelContext context{*store,
                             clock,
                             *jobs,
                             flag,
                             [] {},
                             [this, selected, status] {
                                 return PanelApplyContext{*store, selected, status, [](const QString&) {}}; },
                             nullptr};
        context.status = status;
        context.mediaFolder = [] { return QString(); };
        context.browserSelection = [] { return QString(); };
        return std::unique_ptr<QWidget>(LandedFloatingPanels::registry().build(context));
    }

    static QAbstractButton* button(QWidget* panel, const QString& label)
    {
        for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
            if (b->text() == label && b->isVisibleTo(panel))
                return b;
        return nullptr;
    }

    /// Everything the press told the user: the window's status and the panel's texts.
    QString heard(QWidget* panel) const
    {
        QStringList said = statuses;
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->isVisibleTo(panel))
                said << label->text();
        return said.join(u'|');
    }

    const Clip& clipOf(const QString& id) const
    {
        static Clip none;
        const std::optional<Timeline>& t = store->currentTimeline();
        for (const auto* list : {&t->primaryStoryline, &t->connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return c;
        return none;
    }

    FakeScheduler clock;
    std::unique_ptr<JobRegistry> jobs;
    std::unique_ptr<EditorStore> store;
    QStringList statuses;
};

const Effect* boardOn(const Clip& clip)
{
    for (const Effect& e : clip.details().effects)
        if (e.type == EffectTypeName::colorBoard)
            return &e;
    return nullptr;
}

TEST_F(NoEmptySteps, ColorBoardAtNeutralRecordsNoStepAndSaysTheBoardIsAtNeutral)
{
    std::unique_ptr<QWidget> panel = build(u"showColorBoardPanel"_s, u"v1"_s);
    ASSERT_NE(panel, nullptr);
    QAbstractButton* apply = button(panel.get(), u"Apply Color Board"_s);
    ASSERT_NE(apply, nullptr);
    apply->click();
    EXPECT_TRUE(store->undoStack().isEmpty()) << "a board at neutral is no edit";
    EXPECT_EQ(boardOn(clipOf(u"v1"_s)), nullptr) << "no empty effect on the clip";
    EXPECT_TRUE(heard(panel.get()).contains(u"Nothing was changed: the board is at neutral"_s))
        << heard(panel.get()).toStdString();
}

TEST_F(NoEmptySteps, ColorBoardWithAMovedPuckRecordsOneNamedStepThatChangesThePicture)
{
    std::unique_ptr<QWidget> widget = build(u"showColorBoardPanel"_s, u"v1"_s);
    auto* panel = qobject_cast<ORYNColorBoardPanel*>(widget.get());
    ASSERT_NE(panel, nullptr);
    panel->boardStore().movePuck(ColorBoardTonal::master, 0.8, 0.2);
    panel->applyButton()->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Color Board"_s);
    const Effect* written = boardOn(clipOf(u"v1"_s));
    ASSERT_NE(written, nullptr);

    // The stored board draws: a grey picture comes out tinted.
    const EffectNode* node = EffectNodeRegistry::shared().find(written->type);
    ASSERT_TRUE(node && node->kernel);
    QImage grey(64, 36, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    const QImage drawn = node->kernel({grey}, EffectNodeRegistry::shared().sample(*written, 0),
                                      NodeContext{grey.size(), QSizeF(grey.size())});
    ASSERT_FALSE(drawn.isNull());
    EXPECT_NE(drawn.convertToFormat(QImage::Format_RGB32), grey) << "the board changes the picture";

    // The same board again is no second step, and says so.
    statuses.clear();
    panel->applyButton()->click();
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_TRUE(statuses.join(u'|').contains(u"Nothing was changed: "_s)) << statuses.join(u'|').toStdString();

    // Back to neutral is a real change of a clip that has a board: one more step.
    panel->resetAllButton()->click();
    EXPECT_EQ(store->undoStack().size(), 2);
    store->undo();
    store->undo();
    EXPECT_EQ(boardOn(clipOf(u"v1"_s)), nullptr);
}

/// A panel whose settings stay in it, the press, and why no clip changed.
struct KeptCase {
    const char* flag;
    const char* label;
    const char* selected;
    const char* why;
};

class NoEmptyStepsKept : public NoEmptySteps, public ::testing::WithParamInterface<KeptCase> { };

TEST_P(NoEmptyStepsKept, APressThatChangesNoClipSaysWhy)
{
    const KeptCase& c = GetParam();
    std::unique_ptr<QWidget> panel = build(QString::fromLatin1(c.flag), QString::fromLatin1(c.selected));
    ASSERT_NE(panel, nullptr);
    QAbstractButton* press = button(panel.get(), QString::fromLatin1(c.label));
    ASSERT_NE(press, nullptr);
    const Timeline before = *store->currentTimeline();
    press->click();
    SyncCoalescer::flushAll();
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(*store->currentTimeline(), before);
    const QString said = heard(panel.get());
    EXPECT_TRUE(said.contains(u"no clip was changed: "_s + QString::fromUtf8(c.why))) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    NoEmptySteps, NoEmptyStepsKept,
    ::testing::Values(KeptCase{"showLensFlarePanel", "Apply", "", "no clip is selected."},
                      KeptCase{"showLensFlarePanel", "Apply", "t1",
                               "the selected clip is a title, and a flare is drawn on pictures."},
                      KeptCase{"showLensFlarePanel", "Apply", "v1",
                               "flares and lens corrections from this panel are not drawn into clips."},
                      KeptCase{"showLogProfilePanel", "Convert", "", "no clip is selected."},
                      KeptCase{"showLogProfilePanel", "Convert", "a1",
                               "the selected clip is an audio clip, and log footage comes from camera clips."},
                      KeptCase{"showLogProfilePanel", "Convert", "v1", "no conversion is drawn from these settings."},
                      KeptCase{"showTitleAnimatorPanel", "Apply Animation", "", "no clip is selected."},
                      KeptCase{"showTitleAnimatorPanel", "Apply Animation", "v1",
                               "the selected clip is a video clip, and an animation moves titles."},
                      KeptCase{"showTitleAnimatorPanel", "Apply Animation", "t1",
                               "this panel's animation is not written to clips; Title Animations animates a title."}),
    [](const ::testing::TestParamInfo<KeptCase>& p) {
        return QString::fromLatin1(p.param.flag).mid(4).toStdString() + "_"
            + (*p.param.selected ? p.param.selected : "none");
    });

TEST_F(NoEmptySteps, ApplyTempoMapSaysThatNothingChangedAndWhy)
{
    std::unique_ptr<QWidget> panel = build(u"showTempoMapPanel"_s, QString());
    ASSERT_NE(panel, nullptr);
    QAbstractButton* apply = button(panel.get(), u"Apply Tempo Map"_s);
    ASSERT_NE(apply, nullptr);
    const Timeline before = *store->currentTimeline();
    apply->click();
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(*store->currentTimeline(), before);
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.first(),
              u"Tempo map kept in this panel (1 tempo point, 1 time signature change); nothing "
              u"was changed: the timeline's beat grid is set by its own tempo in Project "
              u"Properties."_s);
}

TEST_F(NoEmptySteps, EveryTextFieldOfProjectPropertiesReachesApply)
{
    ProjectPropertiesSheetValues values;
    values.timelineName = u"Main"_s;
    values.colorSpace = u"Rec. 709"_s;
    QStringList applied;
    ORYNProjectPropertiesSheet sheet(
        values,
        [&](double fps, qint64 width, qint64 height, const QString& space, std::optional<double> bpm) {
            applied << QStringLiteral("%1 %2x%3 %4 %5")
                           .arg(fps)
                           .arg(width)
                           .arg(height)
                           .arg(space, bpm ? QString::number(*bpm) : u"-"_s);
        },
        [] {});
    sheet.applyButton()->click();
    ASSERT_EQ(applied.size(), 1);
    const QString untouched = applied.first();
    const QList<QLineEdit*> fields = sheet.findChildren<QLineEdit*>();
    ASSERT_FALSE(fields.isEmpty());
    for (QLineEdit* field : fields) {
        if (field->isReadOnly() || !field->isEnabled())
            continue;
        const QString was = field->text();
        field->setText(u"01"_s);
        Q_EMIT field->textEdited(field->text());
        sheet.applyButton()->click();
        EXPECT_NE(applied.last(), untouched)
            << "a field that nothing reads: placeholder \"" << field->placeholderText().toStdString() << '"';
        field->setText(was);
    }
}

TEST_F(NoEmptySteps, TheWatermarkPanelShowsItsSwitchAndSaysWhatItHolds)
{
    WatermarkStore::shared().setSettings(WatermarkSettings{});
    std::unique_ptr<QWidget> panel = build(u"showWatermarkPanel"_s, QString());
    ASSERT_NE(panel, nullptr);
    panel->resize(360, 460);
    panel->show();
    QCoreApplication::processEvents();
    savePanelShots(panel.get(), u"no-empty-steps-watermark-off"_s);
    // Switched off, the panel says what switching on offers rather than nothing.
    QStringList shown;
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->isVisibleTo(panel.get()) && !label->text().isEmpty())
            shown << label->text();
    EXPECT_GE(shown.size(), 2) << "more than the title: " << shown.join(u'|').toStdString();
    auto* area = panel->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisibleTo(panel.get())) << "no scroll bar over nothing";

    WatermarkSettings on;
    on.enabled = true;
    on.text = u"REVIEW COPY"_s;
    WatermarkStore::shared().setSettings(on);
    SyncCoalescer::flushAll();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    savePanelShots(panel.get(), u"no-empty-steps-watermark-on"_s);
    for (const QString& label : {u"Type"_s, u"Text"_s, u"Position"_s, u"Opacity"_s, u"Size"_s, u"Color"_s}) {
        bool found = false;
        for (QLabel* l : panel->findChildren<QLabel*>())
            found = found || (l->text() == label && l->isVisibleTo(panel.get()) && l->width() > 0);
        EXPECT_TRUE(found) << "the row " << label.toStdString() << " shows";
    }
    ASSERT_NE(area->widget(), nullptr);
    EXPECT_GT(area->widget()->height(), 200) << "the rows have room";
    for (const WatermarkType type : {WatermarkType::diagonal, WatermarkType::logo, WatermarkType::timecode}) {
        on.type = type;
        WatermarkStore::shared().setSettings(on);
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        savePanelShots(panel.get(), u"no-empty-steps-watermark-"_s + rawValue(type).toLower());
    }
    WatermarkStore::shared().setSettings(WatermarkSettings{});
}

} // namespace
} // namespace oryn::test
