#include "App/Editor/FloatingPanels/HostedPanelCallbacks.h"
#include "App/Editor/FloatingPanels/PanelApply.h"
#include "Core/Models/TimecodeOverlayConfig.h"
#include "Core/Store/StoreFixtures.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class HostedPanelCallbacksTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Timeline t =
            timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30)}, {connected(u"k1"_s, 10, 20, u"c1"_s)});
        Marker existing;
        existing.id = u"M0"_s;
        existing.frame = 5;
        existing.name = u"Old"_s;
        existing.color = u"blue"_s;
        t.markers.append(existing);
        store = makeStore(project({t}));
    }
    PanelApplyContext context(const QString& selected = {})
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone t) {
                                     statuses.append({m, t});
                                 },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    const Clip& clipOf(const QString& id)
    {
        m_kept = *store->currentTimeline();
        return *PanelApply::findClip(std::as_const(m_kept), id);
    }
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    std::unique_ptr<EditorStore> store;
    QList<std::pair<QString, WorkspaceActionTone>> statuses;
    QStringList closed;
    Timeline m_kept;
};

TEST_F(HostedPanelCallbacksTest, BeatImportAppendsOrangeBeatMarkersAsOneStep)
{
    struct Case {
        QList<qint64> frames;
        QString message;
    };
    const Case cases[] = {
        {{0, 12, 24}, u"3 beat markers imported."_s},
        {{12}, u"1 beat marker imported."_s},
        {{}, u"0 beat markers imported."_s},
        {{7, 7}, u"2 beat markers imported."_s},
    };
    for (const Case& c : cases) {
        SetUp();
        statuses.clear();
        closed.clear();
        HostedPanelCallbacks::importBeatGrid(context(), c.frames);
        const Timeline t = *store->currentTimeline();
        ASSERT_EQ(t.markers.size(), 1 + c.frames.size());
        EXPECT_EQ(t.markers.first().id, u"M0"_s) << "existing markers stay first";
        for (qsizetype i = 0; i < c.frames.size(); ++i) {
            const Marker& m = t.markers.at(i + 1);
            EXPECT_EQ(m.frame, c.frames.at(i));
            EXPECT_EQ(m.name, u"Beat"_s);
            EXPECT_EQ(m.color, u"orange"_s);
            EXPECT_FALSE(m.note || m.kind || m.targetClipId);
        }
        EXPECT_EQ(lastStep(), u"Import Beat Grid"_s);
        EXPECT_FALSE(store->undoStack().last()->isAIGenerated());
        ASSERT_EQ(statuses.size(), 1);
        EXPECT_EQ(statuses.first(), std::make_pair(c.message, WorkspaceActionTone::success));
        EXPECT_EQ(closed, QStringList{u"showBeatGridPanel"_s});
        store->undo();
        EXPECT_EQ(store->currentTimeline()->markers.size(), 1);
    }
}

TEST_F(HostedPanelCallbacksTest, GainStagingReplacesTheWholeEffectAndCountsWhatItWasGiven)
{
    const QMap<QString, double> gains{{u"c1"_s, -3.0}, {u"k1"_s, 2.5}, {u"nowhere"_s, 1.0}};
    HostedPanelCallbacks::applyGainStaging(context(), gains);
    HostedPanelCallbacks::applyGainStaging(context(), {{u"c1"_s, -6.0}});

    const QList<Effect> c1 = clipOf(u"c1"_s).effects;
    ASSERT_EQ(c1.size(), 1) << "applied twice, one effect";
    EXPECT_EQ(c1.first().type, u"gain_staging"_s);
    EXPECT_EQ(c1.first().parameters, (PanelApply::Parameters{{u"gainAdjustDB"_s, CodableValue(-6.0)}}));
    ASSERT_EQ(clipOf(u"k1"_s).effects.size(), 1);
    EXPECT_TRUE(clipOf(u"c2"_s).effects.isEmpty());
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(store->undoStack().at(0)->name(), u"Gain Staging (3 clips)"_s);
    EXPECT_EQ(store->undoStack().at(1)->name(), u"Gain Staging (1 clips)"_s);
    EXPECT_EQ(statuses.first().first, u"Gain staging applied to 3 clips."_s);
    EXPECT_EQ(closed, (QStringList{u"showGainStagingPanel"_s, u"showGainStagingPanel"_s}));
}

TEST_F(HostedPanelCallbacksTest, TimecodeOverlayStoresThePlainValueFormOnTheInspectorClip)
{
    TimecodeOverlayConfig config;
    config.customText = u"DRAFT"_s;
    config.dropFrame = true;
    HostedPanelCallbacks::applyTimecodeOverlay(context(u"c2"_s), config);
    const QList<Effect> effects = clipOf(u"c2"_s).effects;
    ASSERT_EQ(effects.size(), 1);
    const PanelApply::Parameters& p = effects.first().parameters;
    EXPECT_EQ(effects.first().type, u"timecode_overlay"_s);
    EXPECT_EQ(p.value(u"customText"_s), CodableValue(u"DRAFT"_s));
    EXPECT_EQ(p.value(u"dropFrame"_s), CodableValue(1.0)) << "flags are stored as 1 and 0";
    EXPECT_EQ(p.value(u"fontSize"_s), CodableValue(32.0));
    EXPECT_FALSE(p.contains(u"secondaryMode"_s)) << "an absent optional writes no key";
    EXPECT_EQ(lastStep(), u"Timecode Generator Overlay"_s);

    // The empty selection is not refused: an undo step without a change, the notice, closing.
    const Timeline before = *store->currentTimeline();
    statuses.clear();
    closed.clear();
    HostedPanelCallbacks::applyTimecodeOverlay(context(), config);
    EXPECT_EQ(*store->currentTimeline(), before);
    EXPECT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(statuses.first().first, u"Timecode overlay applied."_s);
    EXPECT_EQ(closed, QStringList{u"showTimecodeGenPanel"_s});
}

TEST_F(HostedPanelCallbacksTest, WithoutATimelineNothingHappensAndThePanelStaysOpen)
{
    store = makeStore(std::nullopt);
    HostedPanelCallbacks::importBeatGrid(context(), {1, 2});
    HostedPanelCallbacks::applyGainStaging(context(), {{u"c1"_s, 1.0}});
    HostedPanelCallbacks::applyTimecodeOverlay(context(u"c1"_s), TimecodeOverlayConfig{});
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(store->undoStack().isEmpty());
}

} // namespace
} // namespace oryn::test
