// The inspector column on the offscreen platform over a real store with clips of
// media generated at test time: the tab shell and its empty state, the info tab's
// edits as undo steps (and none for merely showing a clip), the measured media
// facts, the batch inspector over a mixed selection with its volume drag as one
// step, and the markers tab. Renders every tab to PNG for review.

#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "support/TestSupport.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Inspector/MarkersInspectorModel.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Store/Inspector/VideoTransformModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Media/InspectorMediaFacts.h"
#include "Media/MediaProbe.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Inspector/FlowChipRow.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNBatchInspector.h"
#include "Views/Editor/Inspector/ORYNInfoInspector.h"
#include "Views/Editor/Inspector/ORYNInspectorEmptyState.h"
#include "Views/Editor/Inspector/ORYNMarkersInspector.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

namespace oryn {
namespace {

using namespace test;

MediaAsset probedAsset(const QString& id, const QString& path)
{
    MediaAsset asset;
    asset.id = id;
    asset.filePath = path;
    asset.name = QFileInfo(path).fileName();
    const auto probe = MediaProbe::probeNow(QUrl::fromLocalFile(path));
    EXPECT_TRUE(probe.has_value());
    if (probe) {
        asset.frameRate = probe->frameRate;
        asset.width = probe->width;
        asset.height = probe->height;
        asset.codec = probe->codec;
        asset.audioChannels = probe->audioChannels;
        asset.durationFrames = static_cast<qint64>(probe->durationSeconds * probe->frameRate);
        asset.type = probe->width ? NLEMediaAssetType::video : NLEMediaAssetType::audio;
    }
    return asset;
}

/// Whether a visible label under `root` reads exactly `text`.
bool shows(QWidget* root, const QString& text)
{
    // Children added to a shown layout appear on the next event-loop turn.
    QCoreApplication::processEvents();
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text() == text && l->isVisibleTo(root))
            return true;
    return false;
}

Marker marker(const QString& id, qint64 frame, const QString& name, const QString& color, MarkerKind kind,
              std::optional<QString> note = std::nullopt)
{
    Marker m;
    m.id = id;
    m.frame = frame;
    m.name = name;
    m.color = color;
    m.kind = kind;
    m.note = std::move(note);
    return m;
}

class InspectorPanelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        MediaFixtures fixtures(fixtureCacheDir());
        const MediaAsset video = probedAsset(QStringLiteral("A"), fixtures.indexedH264Mp4());
        const MediaAsset tone = probedAsset(QStringLiteral("T"), fixtures.aacM4a());

        Clip a = clip(QStringLiteral("a"), 0, 150);
        a.name = QStringLiteral("Harbour wide, morning light");
        a.assetId = video.id;
        a.editDetails().rating = 4;
        a.editDetails().colorLabel = QStringLiteral("green");
        a.editDetails().keywords = QList<QString>{"harbour", "establishing", "golden hour", "drone"};
        a.editDetails().notes = QStringLiteral("Use the second half; the first seconds shake.");
        a.editDetails().semanticRole = QStringLiteral("broll");
        a.editDetails().auditionGroupID = QStringLiteral("g1");
        a.editDetails().audioEditOffset = -12;
        a.editDetails().speed = 0.5;
        Clip b = clip(QStringLiteral("b"), 150, 90);
        b.name = QStringLiteral("Interview");
        b.assetId = video.id;
        b.editDetails().rating = 2;
        b.editDetails().semanticRole = QStringLiteral("dialogue");
        b.editDetails().audio.volume = 0.6;
        Clip c = connected(QStringLiteral("c"), 20, 60, QStringLiteral("a"));
        c.name = QStringLiteral("Tone");
        c.assetId = tone.id;
        c.type = NLEClipType::audio;
        c.layerIndex = -1;
        Timeline t = timeline(QStringLiteral("T1"), {a, b}, {c});
        t.frameRate = 25; // the 30 fps media warns about spatial conform
        t.auditionGroups = {{QStringLiteral("g1"), QStringLiteral("a"), {"A", "T", "A"}, 0, QStringLiteral("Takes")}};
        t.markers = {marker("m1", 30, "Boat enters", "red", MarkerKind::standard, "Hold for two seconds"),
                     marker("m2", 95, "Chapter: Interview", "blue", MarkerKind::chapter),
                     marker("m3", 180, "", "yellow", MarkerKind::todoIncomplete),
                     marker("m4", 230, "Fix colour", "#ff8800", MarkerKind::todoCompleted)};
        Project p = project({t});
        p.mediaAssets = {video, tone};
        store = makeStore(p);
        store->setScheduler(clock);
        flags = std::make_unique<InspectorSectionFlags>(m_defaults.get());
        panel = std::make_unique<ORYNInspectorPanel>(*store, Binding<ORYNInspectorTab>::to(tab), clock, flags.get());
        panel->resize(300, 900);
        panel->show();
    }

    void select(QSet<QString> ids)
    {
        store->setSelectedClipIDs(std::move(ids));
        panel->syncNow();
    }

    /// Waits on events until the info tab shows the measured facts of the selected clip's file.
    bool measured()
    {
        return QTest::qWaitFor(
            [&] {
                const auto clip = store->selectedClip();
                const auto assets = store->mediaAssetDict();
                const bool ready = clip && clip->assetId && panel->mediaFacts().facts(assets[*clip->assetId].filePath);
                panel->syncNow();
                return ready;
            },
            600'000);
    }

    void render(QWidget* w, const QString& name)
    {
        // Rows added by the last sync show and lay out on the next turns of the event loop.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        // Let the tab colour fades finish (event-driven, no sleeping).
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (auto* a : panel->findChildren<QVariantAnimation*>())
                if (a->state() == QAbstractAnimation::Running && a->loopCount() != -1)
                    return false;
            return true;
        }, test::kHangBoundMs));
        const QString dir = buildDir() + QStringLiteral("/ui-inspector");
        QDir().mkpath(dir);
        for (qreal dpr : {1.0, 2.0})
            EXPECT_TRUE(WidgetSnapshot::savePng(w, dir + QStringLiteral("/%1@%2x.png").arg(name).arg(dpr), dpr,
                                                QColor(44, 44, 46)));
    }

    ORYNInspectorTab tab = ORYNInspectorTab::info;
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<InspectorSectionFlags> flags;
    std::unique_ptr<ORYNInspectorPanel> panel;
};

TEST_F(InspectorPanelTest, TabRowOffersOnlyBuiltInspectorsAndEmptyStateNeedsNoClip)
{
    for (const auto& c : EnumTraits<ORYNInspectorTab>::cases)
        EXPECT_EQ(panel->tabButton(c.value)->isEnabled(), panel->hasTab(c.value)) << rawValue(c.value).toStdString();
    EXPECT_TRUE(panel->showsEmptyState());
    EXPECT_EQ(panel->emptyState()->tab(), ORYNInspectorTab::info);
    EXPECT_FALSE(panel->header()->isVisible());
    // Tabs behind the empty state are built when first shown, not with the panel.
    EXPECT_EQ(panel->infoInspector(), nullptr);
    EXPECT_EQ(panel->markersInspector(), nullptr);

    QTest::mouseClick(panel->tabButton(ORYNInspectorTab::markers), Qt::LeftButton);
    panel->syncNow();
    EXPECT_EQ(tab, ORYNInspectorTab::markers);
    EXPECT_FALSE(panel->showsEmptyState()); // the markers tab shows its list without a clip
    ASSERT_NE(panel->markersInspector(), nullptr);
    EXPECT_TRUE(panel->markersInspector()->isVisible());
    EXPECT_EQ(panel->markersInspector()->countLabel()->text(), "4 markers");
    EXPECT_EQ(panel->infoInspector(), nullptr);

    // A tab whose inspector does not exist yet shows Info in its place.
    tab = ORYNInspectorTab::ai;
    select({QStringLiteral("a")});
    EXPECT_EQ(panel->shownTab(), ORYNInspectorTab::info);
    EXPECT_TRUE(panel->header()->isVisible());
    EXPECT_EQ(panel->headerDuration()->text(), "00:00:06:00"); // 150 frames at 25 fps
    EXPECT_EQ(panel->headerName()->text(), "Harbour wide, morning light");
    // Built on this first showing, it takes the clip and its callbacks at once.
    ORYNInfoInspector* info = panel->infoInspector();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->notesEditor()->toPlainText(), "Use the second half; the first seconds shake.");
    info->nameField()->setText(QStringLiteral("Harbour"));
    QTest::keyClick(info->nameField(), Qt::Key_Return);
    EXPECT_EQ(findClip(*store->currentTimeline(), QStringLiteral("a"))->name, "Harbour");
}

TEST_F(InspectorPanelTest, ShowingAClipIsNotAnEditButEachInfoEditIsOneNamedStep)
{
    select({QStringLiteral("a")});
    select({QStringLiteral("b")});
    select({QStringLiteral("a")});
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_FALSE(store->isModified());
    ORYNInfoInspector* info = panel->infoInspector();
    EXPECT_EQ(info->notesEditor()->toPlainText(), "Use the second half; the first seconds shake.");

    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool(const Clip&)> holds;
        const char* stepName;
    };
    const QList<Case> cases{
        {"rename",
         [&] {
             info->nameField()->setText(QStringLiteral("  Harbour wide  "));
             QTest::keyClick(info->nameField(), Qt::Key_Return);
         },
         [](const Clip& c) { return c.name == QStringLiteral("Harbour wide"); }, "Rename Clip"},
        {"keyword add",
         [&] {
             info->keywordField()->setText(QStringLiteral(" boats "));
             QTest::keyClick(info->keywordField(), Qt::Key_Return);
         },
         [](const Clip& c) { return c.details().keywords && c.details().keywords->last() == QStringLiteral("boats"); },
         "Edit Keywords"},
        {"keyword chip", [&] { info->findChild<FlowChipRow*>()->chips().first()->click(); },
         [](const Clip& c) { return !c.details().keywords->contains(QStringLiteral("harbour")); }, "Edit Keywords"},
        {"swatch toggles off", [&] { info->findChild<QAbstractButton*>(QStringLiteral("swatch_green"))->click(); },
         [](const Clip& c) { return !c.details().colorLabel; }, "Clear Color Label"},
        {"swatch sets", [&] { info->findChild<QAbstractButton*>(QStringLiteral("swatch_blue"))->click(); },
         [](const Clip& c) { return c.details().colorLabel == QStringLiteral("blue"); }, "Color Label: Blue"},
        {"star", [&] { info->findChild<QAbstractButton*>(QStringLiteral("star2"))->click(); },
         [](const Clip& c) { return c.details().rating == 2; }, "Rate Clip: 2 Stars"},
        {"notes keystroke", [&] { QTest::keyClicks(info->notesEditor(), QStringLiteral("!")); },
         [](const Clip& c) {
             return c.details().notes == QStringLiteral("Use the second half; the first seconds shake.!");
         },
         "Edit Clip Notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        info->notesEditor()->moveCursor(QTextCursor::End);
        const qsizetype steps = store->undoStack().size();
        c.act();
        panel->syncNow();
        ASSERT_EQ(store->undoStack().size(), steps + 1);
        EXPECT_EQ(store->undoStack().last()->name(), QString::fromUtf8(c.stepName));
        EXPECT_TRUE(c.holds(*store->selectedClip()));
    }
    // The name field follows an undo of the rename from outside.
    while (store->canUndo())
        store->undo();
    panel->syncNow();
    EXPECT_EQ(info->nameField()->text(), "Harbour wide, morning light");
}

TEST_F(InspectorPanelTest, SampleRateAndFileSizeAreMeasuredFromTheFile)
{
    select({QStringLiteral("c")});
    ORYNInfoInspector* info = panel->infoInspector();
    // Until the file is measured the size reads as a placeholder. The measuring runs
    // on a worker and may already have come back while the panel was drawn.
    const bool placeholder = shows(info, QStringLiteral("\u2026"));
    const bool known = panel->mediaFacts().facts(store->mediaAssetDict()[QStringLiteral("T")].filePath).has_value();
    EXPECT_TRUE(placeholder || known) << "neither the size nor a placeholder";
    ASSERT_TRUE(measured());
    // The record alone would say 48000 Hz for any clip with sound; the file says otherwise.
    EXPECT_TRUE(shows(info, QStringLiteral("44100 Hz")));
    EXPECT_FALSE(shows(info, QStringLiteral("30.0 fps"))); // a sound file has no frame rate
    EXPECT_FALSE(shows(info, QStringLiteral("8-bit")));
    EXPECT_FALSE(shows(info, QStringLiteral("48000 Hz")));
    EXPECT_TRUE(shows(info, QStringLiteral("\u2026")) == false);
    const QString size =
        InspectorMediaFacts::measure(store->mediaAssetDict()[QStringLiteral("T")].filePath).fileSizeLabel;
    EXPECT_TRUE(size.endsWith(QStringLiteral(" KB")));
    EXPECT_TRUE(shows(info, size));
}

TEST(InspectorEmptyState, StartsAtRestAndBobsWhileShownWithEachTabsSentence)
{
    ORYNInspectorEmptyState state(ORYNInspectorTab::markers);
    EXPECT_EQ(state.arrowOffset(), 0);
    EXPECT_FALSE(state.isBobbing());
    state.show();
    EXPECT_TRUE(state.isBobbing());
    state.hide();
    EXPECT_FALSE(state.isBobbing());
    EXPECT_EQ(ORYNInspectorEmptyState::badgeSymbol(ORYNInspectorTab::markers), "flag");
    EXPECT_EQ(ORYNInspectorEmptyState::explanation(ORYNInspectorTab::markers), "All timeline markers appear here.");
    EXPECT_EQ(ORYNInspectorEmptyState::badgeSymbol(ORYNInspectorTab::ai), "sparkles");
    EXPECT_EQ(ORYNInspectorEmptyState::explanation(ORYNInspectorTab::ai), "");
}

TEST(KeywordChipRow, EveryChipRemovesItsOwnTextOnce)
{
    QStringList removed;
    FlowChipRow row({QStringLiteral("interview"), QStringLiteral("b-roll")}, Qt::green,
                    [&](const QString& item) { removed.append(item); });
    ASSERT_EQ(row.chips().size(), 2);
    EXPECT_EQ(row.chips()[0]->toolTip(), QStringLiteral("Click to remove \"interview\""));
    row.chips()[1]->click();
    row.chips()[0]->click();
    EXPECT_EQ(removed, (QStringList{"b-roll", "interview"}));
    FlowChipRow empty({}, Qt::green, {});
    EXPECT_GE(empty.minimumHeight(), 20);
}

TEST(InfoInspectorView, RoleMenuAndMarkerJumpsFollowTheirCallbacks)
{
    ORYNInfoInspector info;
    InfoInspectorInputs in;
    Clip clip;
    clip.id = QStringLiteral("x");
    clip.timelineStartFrame = 100;
    clip.editDetails().semanticRole = QStringLiteral("broll");
    in.clip = clip;
    Marker m;
    m.id = QStringLiteral("m");
    m.frame = 25;
    in.clipMarkers = {m};
    info.setInputs(in);
    info.syncNow();
    auto* menuButton = info.findChild<QAbstractButton*>(QStringLiteral("roleMenu"));
    ASSERT_NE(menuButton, nullptr);
    EXPECT_FALSE(menuButton->isEnabled()); // no role callback: the menu cannot open
    EXPECT_EQ(info.findChild<QAbstractButton*>(QStringLiteral("jump")), nullptr);

    std::optional<std::optional<QString>> role;
    std::optional<qint64> jumped;
    InfoInspectorCallbacks callbacks;
    callbacks.onRoleChange = [&](const std::optional<QString>& r) { role = r; };
    callbacks.onJumpToMarker = [&](qint64 frame) { jumped = frame; };
    info.setCallbacks(callbacks);
    info.syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the rows the sync replaced
    menuButton = info.findChild<QAbstractButton*>(QStringLiteral("roleMenu"));
    EXPECT_TRUE(menuButton->isEnabled());
    auto* menu = info.findChild<QMenu*>(QStringLiteral("roleMenuItems"));
    ASSERT_NE(menu, nullptr);
    QStringList checked;
    for (QAction* a : menu->actions())
        if (a->isChecked())
            checked.append(a->text());
    EXPECT_EQ(checked, QStringList{"B-Roll"});
    menu->actions().last()->trigger(); // "Unassigned"
    ASSERT_TRUE(role.has_value());
    EXPECT_FALSE(role->has_value());
    info.findChild<QAbstractButton*>(QStringLiteral("jump"))->click();
    EXPECT_EQ(jumped, 125);
}

TEST(InfoInspectorView, TitleTextReportsEachKeystrokeButNotItsLoad)
{
    ORYNInfoInspector info;
    QStringList reported;
    InfoInspectorCallbacks callbacks;
    callbacks.onTitleTextChange = [&](const QString& text) { reported.append(text); };
    info.setCallbacks(callbacks);
    InfoInspectorInputs in;
    Clip title;
    title.id = QStringLiteral("t");
    title.type = NLEClipType::title;
    title.editDetails().titleText = QStringLiteral("Hello");
    in.clip = title;
    info.setInputs(in);
    info.syncNow();
    EXPECT_EQ(info.visibleSections(),
              (QStringList{"CLIP INFO", "TITLE TEXT", "TYPOGRAPHY", "COLOR LABEL", "RATING", "KEYWORDS", "AI METADATA",
                           "NOTES", "TRANSCRIPTION"}));
    EXPECT_EQ(info.titleEditor()->toPlainText(), "Hello");
    EXPECT_TRUE(reported.isEmpty());
    info.titleEditor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(info.titleEditor(), QStringLiteral("!?"));
    EXPECT_EQ(reported, (QStringList{"Hello!", "Hello!?"}));

    // An undo that changes the same clip's text leaves what is in the editor; another clip reloads it.
    in.clip->editDetails().titleText = QStringLiteral("Hello");
    info.setInputs(in);
    info.syncNow();
    EXPECT_EQ(info.titleEditor()->toPlainText(), "Hello!?");
    in.clip->id = QStringLiteral("t2");
    info.setInputs(in);
    info.syncNow();
    EXPECT_EQ(info.titleEditor()->toPlainText(), "Hello");
    EXPECT_EQ(reported.size(), 2);
}

TEST(InspectorMediaFactsMeasure, BitDepthAndSampleRateComeFromTheFile)
{
    MediaFixtures fixtures(fixtureCacheDir());
    struct Case {
        QString path;
        std::optional<int> bitDepth;
        std::optional<int> sampleRate;
    };
    for (const Case& c : {Case{fixtures.proresMov(), 10, 48000}, Case{fixtures.indexedH264Mp4(), 8, 48000},
                          Case{fixtures.aacM4a(), std::nullopt, 44100}}) {
        SCOPED_TRACE(c.path.toStdString());
        const MeasuredMediaFacts facts = InspectorMediaFacts::measure(c.path);
        EXPECT_EQ(facts.bitDepth, c.bitDepth);
        EXPECT_EQ(facts.sampleRate, c.sampleRate);
        EXPECT_NE(facts.fileSizeLabel, QStringLiteral("\u2014"));
    }
    const auto dir = makeTempDir();
    const MeasuredMediaFacts missing = InspectorMediaFacts::measure(dir->path() + QStringLiteral("/gone.mov"));
    EXPECT_EQ(missing, (MeasuredMediaFacts{QStringLiteral("\u2014"), std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(InspectorMediaFacts::measure(dir->path()).fileSizeLabel, QStringLiteral("\u2014")); // a folder
    EXPECT_EQ(InspectorMediaFacts::colorSpaceName(QStringLiteral("bt2020")), QStringLiteral("Rec. 2020"));
    EXPECT_EQ(InspectorMediaFacts::colorSpaceName(QStringLiteral("film")), std::nullopt);
}

TEST_F(InspectorPanelTest, BatchInspectorShowsMixedValuesAndEditsAllClipsAsOneStep)
{
    select({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_TRUE(panel->showsBatch());
    ORYNBatchInspector* batch = panel->batchInspector();
    EXPECT_TRUE(shows(batch, QStringLiteral("3 Clips Selected")));
    EXPECT_EQ(batch->volumeText()->text(), "Mixed");
    ASSERT_NE(batch->findChild<QLabel*>(QStringLiteral("mixed")), nullptr);
    // Roles read as users write them, in the role buttons and the breakdown alike.
    for (const char* word : {"B-Roll", "SFX", "Dialogue"})
        EXPECT_TRUE(shows(batch, QString::fromLatin1(word))) << word;
    for (const char* word : {"Broll", "Sfx"})
        EXPECT_FALSE(shows(batch, QString::fromLatin1(word))) << word;

    const Timeline before = *store->currentTimeline();
    batch->findChild<QAbstractButton*>(QStringLiteral("star3"))->click();
    panel->syncNow();
    ASSERT_EQ(store->undoStack().size(), 1);
    for (const char* id : {"a", "b", "c"})
        EXPECT_EQ(findClip(*store->currentTimeline(), QString::fromLatin1(id))->details().rating, 3);
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), before);

    batch->findChild<QAbstractButton*>(QStringLiteral("role_music"))->click();
    EXPECT_EQ(store->undoStack().last()->name(), "Assign Role: Music");
    panel->syncNow();
    EXPECT_EQ(panel->batchInspector()->summary().role.common, std::optional<QString>(QStringLiteral("music")));

    // A drag of the real slider: every move is applied at once, and press to
    // release is one step on every selected clip, however slow the drag.
    const qsizetype steps = store->undoStack().size();
    BoundSlider* slider = batch->volumeSlider();
    slider->setSliderDown(true);
    for (double v : {0.9, 1.1, 1.3}) {
        slider->setValue(slider->positionOf(v));
        EXPECT_DOUBLE_EQ(findClip(*store->currentTimeline(), QStringLiteral("b"))->details().audio.volume, v);
        clock.advance(2 * EditorStore::kMergeWindowMs);
    }
    slider->setSliderDown(false);
    panel->syncNow();
    EXPECT_EQ(batch->volumeText()->text(), "130%");
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    select({QStringLiteral("b")});
    EXPECT_FALSE(panel->showsBatch());
    for (const char* id : {"a", "b", "c"})
        EXPECT_DOUBLE_EQ(findClip(*store->currentTimeline(), QString::fromLatin1(id))->details().audio.volume, 1.3);
}

TEST_F(InspectorPanelTest, MarkersTabSeeksAndDeletesWhatItLists)
{
    tab = ORYNInspectorTab::markers;
    panel->requestSync();
    panel->syncNow();
    ORYNMarkersInspector* markers = panel->markersInspector();
    ASSERT_TRUE(markers->isVisible());
    EXPECT_EQ(markers->countLabel()->text(), "4 markers");
    QWidget* row = markers->rowFor(QStringLiteral("m3"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(40, row->height() / 2));
    EXPECT_EQ(store->playheadFrame(), 180);

    markers->pill(QStringLiteral("Red"))->click();
    markers->syncNow();
    EXPECT_EQ(markers->countLabel()->text(), "1 marker");
    markers->deleteAllButton()->click();
    markers->syncNow();
    EXPECT_EQ(store->undoStack().last()->name(), "Delete Markers");
    EXPECT_EQ(store->currentTimeline()->markers.size(), 3);
    EXPECT_TRUE(shows(markers, QStringLiteral("No markers match filter")));
    EXPECT_FALSE(markers->deleteAllButton()->isVisible());
}

TEST_F(InspectorPanelTest, RendersEveryTabForReview)
{
    render(panel.get(), QStringLiteral("empty-info"));

    select({QStringLiteral("a")});
    panel->setClipMarkers(QStringLiteral("a"),
                          {marker("k1", 20, "Horizon level", "red", MarkerKind::standard),
                           marker("k2", 75, "", "blue", MarkerKind::todoCompleted)});
    ASSERT_TRUE(measured());
    panel->syncNow();
    render(panel.get(), QStringLiteral("info-clip"));
    // The whole info tab, beyond the column's height.
    ORYNInfoInspector* info = panel->infoInspector();
    info->resize(300, info->sizeHint().height());
    render(info, QStringLiteral("info-clip-full"));

    select({QStringLiteral("c")});
    ASSERT_TRUE(measured());
    // Clip a's markers and audition do not follow the selection to clip c.
    EXPECT_EQ(info->visibleSections(),
              (QStringList{"CLIP INFO", "COLOR LABEL", "RATING", "KEYWORDS", "AI METADATA", "NOTES", "TRANSCRIPTION"}));
    info->resize(300, info->sizeHint().height());
    render(info, QStringLiteral("info-audio-clip-full"));

    tab = ORYNInspectorTab::markers;
    panel->requestSync();
    panel->syncNow();
    render(panel.get(), QStringLiteral("markers"));
    panel->markersInspector()->model().beginEdit(store->currentTimeline()->markers[0]);
    panel->syncNow();
    render(panel.get(), QStringLiteral("markers-editing"));

    select({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QMap<QString, ClipQualityReport> reports;
    reports[QStringLiteral("a")] = {QStringLiteral("a"), ExposureFlag::normal, 0.9, 0.8};
    reports[QStringLiteral("b")] = {QStringLiteral("b"), ExposureFlag::overExposed, 0.5, 0.4};
    store->analysis().setClipQualityReports(reports);
    panel->syncNow();
    ORYNBatchInspector* batch = panel->batchInspector();
    QWidget* content = batch->findChild<QWidget*>(QStringLiteral("batchContent"));
    content->resize(300, content->sizeHint().height());
    render(content, QStringLiteral("batch-mixed-full"));
    render(panel.get(), QStringLiteral("batch-column"));
}

TEST_F(InspectorPanelTest, VideoTabGradesTheSelectedClipAndIsMadeAnewForAnotherClip)
{
    tab = ORYNInspectorTab::video;
    select({QStringLiteral("a")});
    ASSERT_EQ(panel->shownTab(), ORYNInspectorTab::video);
    ORYNVideoInspector* video = panel->videoInspector();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->sectionTitles(),
              (QStringList{"AI COLOR",
                           "WHITE BALANCE",
                           "LIGHT",
                           "LOOKS",
                           "COLOR CORRECTION",
                           "CURVES",
                           "HUE/SAT CURVES",
                           "COMPOSITING",
                           "BROADCAST SAFE",
                           "TRANSITION",
                           "TRANSFORM",
                           "CROP",
                           "DISTORT",
                           "SPEED",
                           "SPATIAL",
                           "REDUCE NOISE",
                           "KEN BURNS",
                           "TAPE / VHS RESTORATION",
                           "AI UPSCALE & MODERNIZE",
                           "AI COLOR MATCH"}));
    EXPECT_TRUE(store->undoStack().isEmpty()) << "showing the tab is not an edit";

    BoundSlider* exposure = video->sliderRow(VideoGradeControl::exposure)->slider();
    for (double v : {5.0, 15.0, 30.0})
        exposure->setValue(exposure->positionOf(v));
    clock.advance(EditorStore::kMergeWindowMs);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Color Grade"));
    EXPECT_NEAR(VideoGradeValues::stored(*store->selectedClip())[VideoGradeControl::exposure], 30.0, 0.01);
    panel->syncNow();
    EXPECT_EQ(panel->videoInspector(), video) << "its own edit does not rebuild the tab";

    // A change made just before the selection moves stays on the clip it was made for.
    video->sliderRow(VideoGradeControl::saturation)
        ->slider()
        ->setValue(video->sliderRow(VideoGradeControl::saturation)->slider()->positionOf(-40));
    select({QStringLiteral("b")});
    ASSERT_NE(panel->videoInspector(), nullptr);
    EXPECT_EQ(panel->videoInspector()->model().clip()->id, QStringLiteral("b"));
    EXPECT_EQ(panel->videoInspector()->model().value(VideoGradeControl::exposure), 0.0);
    const Timeline t = *store->currentTimeline();
    EXPECT_NEAR(VideoGradeValues::stored(*findClip(t, QStringLiteral("a")))[VideoGradeControl::saturation], -40, 0.01);
    EXPECT_EQ(VideoGradeValues::stored(*findClip(t, QStringLiteral("b"))), VideoGradeValues{});

    // Undo while the clip is shown: the sliders follow the document.
    select({QStringLiteral("a")});
    panel->videoInspector()->model().setValue(VideoGradeControl::contrast, 20);
    clock.advance(EditorStore::kMergeWindowMs);
    store->undo();
    panel->syncNow();
    EXPECT_EQ(panel->videoInspector()->model().value(VideoGradeControl::contrast), 0.0);
    EXPECT_EQ(panel->videoInspector()->sliderRow(VideoGradeControl::contrast)->displayString(), "0");

    panel->videoInspector()->model().setValue(VideoGradeControl::temperature, 35);
    panel->videoInspector()->model().setGradeMix(85);
    panel->videoInspector()->transformModel().setFlipH(true);
    panel->videoInspector()->transformModel().setCornerPinEnabled(true);
    panel->syncNow();
    render(panel.get(), QStringLiteral("video-tab"));
    render(panel->videoInspector(), QStringLiteral("video-tab-content"));
}

} // namespace
} // namespace oryn
