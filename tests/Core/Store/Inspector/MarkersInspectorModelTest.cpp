// The markers tab's state over a real store: its starting state, the filter and
// search, timecodes, inline edits and deletes as undo steps.

#include "Core/Store/Inspector/MarkersInspectorModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"

namespace oryn {
namespace {

using namespace test;

Marker marker(const QString& id, qint64 frame, const QString& name, const QString& color,
              std::optional<QString> note = std::nullopt)
{
    Marker m;
    m.id = id;
    m.frame = frame;
    m.name = name;
    m.color = color;
    m.note = std::move(note);
    return m;
}

class MarkersModelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 3000)});
        t.markers = {marker("1", 10, "Intro shot", "red"), marker("2", 20, "Outro", "red", "intro again"),
                     marker("3", 30, "INTRO", "blue"), marker("4", 40, "Hex", "#ff0000"),
                     marker("5", 50, "Big Red", "Red")};
        store = makeStore(project({t}));
        model = std::make_unique<MarkersInspectorModel>(*store);
    }
    QList<QString> listed() const
    {
        QList<QString> r;
        for (const Marker& m : model->filteredMarkers())
            r.append(m.id);
        return r;
    }
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<MarkersInspectorModel> model;
};

TEST_F(MarkersModelTest, StartsWithNoFilterNoSearchAndNothingInEditing)
{
    EXPECT_FALSE(model->filterColor());
    EXPECT_TRUE(model->searchText().isEmpty());
    EXPECT_FALSE(model->editingMarkerID());
    EXPECT_TRUE(model->editName().isEmpty());
    EXPECT_TRUE(model->editNote().isEmpty());
    ASSERT_EQ(MarkersInspectorModel::colorNames().size(), 7);
    EXPECT_EQ(MarkersInspectorModel::colorNames().last().first, "purple");
}

TEST_F(MarkersModelTest, ColourFilterAndSearchNarrowTheListAndDeleteAllTakesOnlyWhatIsListed)
{
    struct Case {
        std::optional<QString> color;
        QString search;
        QList<QString> expected;
    };
    for (const Case& c :
         {Case{std::nullopt, {}, {"1", "2", "3", "4", "5"}}, Case{"red", {}, {"1", "2"}},
          Case{"red", "intro", {"1", "2"}}, Case{std::nullopt, "intro", {"1", "2", "3"}}, Case{"green", {}, {}}}) {
        model->setFilterColor(c.color);
        model->setSearchText(c.search);
        EXPECT_EQ(listed(), c.expected) << c.color.value_or("all").toStdString() << " / " << c.search.toStdString();
    }
    EXPECT_EQ(model->countLabel(), "0 markers");
    EXPECT_TRUE(model->timelineHasMarkers());

    model->setFilterColor(QStringLiteral("red"));
    model->setSearchText(QStringLiteral("intro"));
    const Timeline before = *store->currentTimeline();
    model->deleteAllListed();
    EXPECT_EQ(store->undoStack().last()->name(), "Delete Markers");
    model->setFilterColor(std::nullopt);
    model->setSearchText({});
    EXPECT_EQ(listed(), (QList<QString>{"3", "4", "5"}));
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), before);
}

TEST_F(MarkersModelTest, ColoursTimecodesAndCounts)
{
    EXPECT_EQ(MarkersInspectorModel::markerColor(QStringLiteral("Red")), ZODColor::textSecondary());
    EXPECT_EQ(MarkersInspectorModel::markerColor(QStringLiteral("#ff0000")), ZODColor::textSecondary());
    EXPECT_NE(MarkersInspectorModel::markerColor(QStringLiteral("red")), ZODColor::textSecondary());
    EXPECT_EQ(model->timecodeLabel(1799), "00:00:59:29");
    EXPECT_EQ(model->countLabel(), "5 markers");
    model->setSearchText(QStringLiteral("hex"));
    EXPECT_EQ(model->countLabel(), "1 marker");

    struct Case {
        double fps;
        qint64 frame;
        const char* expected;
    };
    for (const Case& c :
         {Case{29.97, 29, "00:00:00:29"}, Case{29.97, 30, "00:00:01:00"}, Case{0.5, 61, "00:01:01:00"}}) {
        Timeline t = *store->currentTimeline();
        t.frameRate = c.fps;
        store->replaceTimeline(t);
        EXPECT_EQ(model->timecodeLabel(c.frame), c.expected);
    }
    EditorStore empty(std::nullopt, m_defaults.get());
    MarkersInspectorModel none(empty);
    EXPECT_EQ(none.timecodeLabel(30), "00:00:01:00");
    EXPECT_EQ(none.countLabel(), "0 markers");
    EXPECT_FALSE(none.timelineHasMarkers());
}

TEST_F(MarkersModelTest, InlineEditSavesAsOneStepAndSeekClampsAtZero)
{
    const Marker m = model->filteredMarkers()[1];
    model->beginEdit(m);
    EXPECT_EQ(model->editingMarkerID(), QStringLiteral("2"));
    EXPECT_EQ(model->editNote(), "intro again");
    model->setEditName(QString());
    model->setEditNote(QStringLiteral("   "));
    model->commitEdit(m);
    EXPECT_FALSE(model->editingMarkerID());
    EXPECT_EQ(store->undoStack().last()->name(), "Edit Marker");
    const Marker saved = store->currentTimeline()->markers[1];
    EXPECT_EQ(saved.name, "");
    EXPECT_FALSE(saved.note); // a note of spaces is no note

    model->beginEdit(m);
    model->setEditNote(QStringLiteral("line\n"));
    model->commitEdit(m);
    EXPECT_EQ(store->currentTimeline()->markers[1].note, QStringLiteral("line\n"));

    Marker negative = m;
    negative.frame = -40;
    store->seek(500);
    model->seek(negative);
    EXPECT_EQ(store->playheadFrame(), 0);

    const qsizetype steps = store->undoStack().size();
    model->deleteMarker(model->filteredMarkers()[0]);
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), "Remove Marker");
    EXPECT_EQ(listed(), (QList<QString>{"2", "3", "4", "5"}));
}

} // namespace
} // namespace oryn
