#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/SessionHandlerFixture.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/EditorWiringContext.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/SymbolTable.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"

#include <memory>
#include <vector>

namespace oryn {

using namespace Qt::StringLiterals;

// Written by the build from this folder's files, by their suffixes.
void declareSampleFolderPanels(PanelRegistry& registry);
void attachSampleFolderPanelFactories(PanelRegistry& registry);
void declareSampleFolderCommands(CommandRegistry& registry);
void declareSampleFolderEffectWriterRows(EffectWriterRowTable& registry);

namespace {

const QString kFlag = QStringLiteral("showSampleWavePanel");
const QString kSymbol = QStringLiteral("sample.wave");
const QString kRow = QStringLiteral("sampleWaveGain");

void declareProgramAndSampleRows(EffectWriterRowTable& rows)
{
    declareFolderEffectWriterRows(rows);
    declareSampleFolderEffectWriterRows(rows);
}

// The program's panels with the sample folder's beside them, as the application
// collects its own.
struct SamplePrograms {
    PanelRegistry panels;
    CommandRegistry commands;
    EffectWriterRowTable rows = EffectWriterRowTable::collected(&declareProgramAndSampleRows);

    SamplePrograms()
    {
        declarePlannedPanels(panels);
        declareFolderPanels(panels);
        declareSampleFolderPanels(panels);
        attachFolderPanelFactories(panels);
        attachSampleFolderPanelFactories(panels);
        declareFolderCommands(commands);
        declareSampleFolderCommands(commands);
        commands.declarePanelSlots(panels);
    }
};

class SamplePanelTouchesOneFolder : public test::SessionHandlerTest {
protected:
    SamplePrograms programs;
    EditorWiringContext wiring;

    PanelContext context()
    {
        return PanelContext{store(),      scheduler, jobs,
                            kFlag,        [] {},     [this] { return PanelApplyContext::forSession(*session); },
                            session.get()};
    }

    static QImage symbolImage(const QString& symbol, qreal dpr)
    {
        SymbolView view(symbol, 24, Qt::white);
        return WidgetSnapshot::render(&view, dpr, Qt::black);
    }
};

TEST_F(SamplePanelTouchesOneFolder, ItsDeclarationGivesItAHostRowASlotAndAMenuCommand)
{
    EXPECT_TRUE(programs.panels.problems().isEmpty()) << programs.panels.problems().join(u'\n').toStdString();
    EXPECT_TRUE(programs.commands.problems().isEmpty()) << programs.commands.problems().join(u'\n').toStdString();
    const PanelDescriptor* panel = programs.panels.find(kFlag);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title, "Sample Wave…");
    EXPECT_TRUE(programs.panels.hasFactory(kFlag));
    EXPECT_TRUE(programs.panels.flagsWithFactory().contains(kFlag));
    const auto& rows = programs.panels.hostRows();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const FloatingPanelRow& r) { return r.flag == "showSampleWavePanel"; }),
              1);
    const CommandDescriptor* opener = programs.commands.find(kFlag);
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->title, "Sample Wave…");
    // The program's own registries never heard of it.
    EXPECT_EQ(PanelRegistry::shared().find(kFlag), nullptr);
    EXPECT_EQ(CommandRegistry::shared().find(QStringLiteral("sampleWaveMarker")), nullptr);
}

TEST_F(SamplePanelTouchesOneFolder, ItsPanelShowsItsOwnSymbol)
{
    EXPECT_TRUE(SymbolTable::shared().problems().isEmpty())
        << SymbolTable::shared().problems().join(u'\n').toStdString();
    const QString theme = SymbolTable::shared().themeName(kSymbol);
    ASSERT_EQ(theme, QStringLiteral("audio-volume-high"));
    EXPECT_TRUE(OrynSymbols::isAvailable(kSymbol));
    // A symbol of the program drawn with the same theme icon.
    QString twin;
    for (const QString& symbol : SymbolTable::shared().symbols())
        if (symbol != kSymbol && SymbolTable::shared().themeName(symbol) == theme)
            twin = symbol;
    ASSERT_FALSE(twin.isEmpty());

    std::unique_ptr<QWidget> widget(programs.panels.build(context()));
    ASSERT_NE(widget, nullptr);
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage drawn = WidgetSnapshot::render(widget.get(), dpr, Qt::black);
        EXPECT_EQ(drawn, symbolImage(twin, dpr)) << "at " << dpr << "x";
        EXPECT_NE(drawn, symbolImage(QStringLiteral("no.such.symbol"), dpr)) << "the placeholder at " << dpr << "x";
    }
}

TEST_F(SamplePanelTouchesOneFolder, ItsCommandRunsTheHandlerDeclaredWithIt)
{
    Timeline timeline;
    timeline.id = QStringLiteral("t1");
    timeline.frameRate = 25;
    Project project;
    project.id = QStringLiteral("p1");
    project.timelines = {timeline};
    store().setProject(project);
    store().setSelectedTimelineID(timeline.id);

    const CommandDescriptor* command = programs.commands.find(QStringLiteral("sampleWaveMarker"));
    ASSERT_NE(command, nullptr);
    ASSERT_NE(command->run, nullptr);
    EditorCommandActions actions(*session, wiring);
    command->run(actions);
    ASSERT_TRUE(store().currentTimeline());
    ASSERT_EQ(store().currentTimeline()->markers.size(), 1);
    EXPECT_EQ(store().currentTimeline()->markers.first().name, QStringLiteral("Marker"));
    store().undo();
    EXPECT_TRUE(store().currentTimeline()->markers.isEmpty()) << "the handler's edit is one undo step";
}

TEST_F(SamplePanelTouchesOneFolder, ItsKeyAndHelpRowComeFromItsCommandsDeclaration)
{
    // Its rows name neither its title nor its key: the lists take both from the command.
    const auto lastRow = [&](KeyList list) {
        const QList<ListedKey> rows = programs.commands.listedKeys(list);
        return rows.isEmpty() ? ListedKey{} : rows.last();
    };
    EXPECT_EQ(
        lastRow(KeyList::shortcutTable),
        (ListedKey{u"sampleWaveMarker"_s, u"Sample"_s, u"Sample Wave Marker"_s, u"\u2325\u21E7\u23185"_s, {}, true}));
    EXPECT_EQ(
        lastRow(KeyList::keyboardHelp),
        (ListedKey{u"sampleWaveMarker"_s, u"SAMPLE"_s, u"Mark the sample wave"_s, u"Ctrl+Alt+Shift+5"_s, {}, true}));
    // The remap sheet's table and the help sheet of the program never heard of it.
    for (const KeyList list : {KeyList::shortcutTable, KeyList::keyboardHelp})
        for (const ListedKey& row : listedKeys(list))
            EXPECT_NE(row.id, u"sampleWaveMarker"_s);
}

TEST_F(SamplePanelTouchesOneFolder, ItsResultIsWrittenByTheRowDeclaredWithIt)
{
    EXPECT_TRUE(programs.rows.problems().isEmpty()) << programs.rows.problems().join(u'\n').toStdString();
    const EffectWriterRow* row = programs.rows.find(kRow);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->showFlag, kFlag);
    EXPECT_NE(programs.panels.find(row->showFlag), nullptr) << "the row's owner is the sample panel";
    // Beside every row of the program, which never heard of it.
    EXPECT_EQ(programs.rows.rows().size(), EffectWriterRowTable::shared().rows().size() + 1);
    EXPECT_EQ(EffectWriterRowTable::shared().find(kRow), nullptr);
    EXPECT_EQ(EffectWriterRows::find(kRow), nullptr);

    store().setProject(
        test::project({test::timeline(QStringLiteral("t1"), {test::clip(QStringLiteral("c1"), 0, 50)})}));
    store().setSelectedTimelineID(QStringLiteral("t1"));
    QStringList said;
    QStringList closed;
    const PanelApplyContext apply{store(), QStringLiteral("c1"),
                                  [&](const QString& message, WorkspaceActionTone) { said.append(message); },
                                  [&](const QString& flag) { closed.append(flag); }};
    ASSERT_EQ(EffectWriterRows::apply(apply, *row, Json{{"gainDB", -6.5}}), EffectWriterRows::WriteOutcome::committed);
    const QList<Effect> effects = store().currentTimeline()->primaryStoryline.first().details().effects;
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects.first().type, EffectTypeName::audioGain);
    const CodableValue gain = effects.first().parameters.value(QStringLiteral("gainDB"));
    ASSERT_NE(gain.asDouble(), nullptr);
    EXPECT_EQ(*gain.asDouble(), -6.5);
    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Sample Wave Gain"));
    EXPECT_EQ(said, QStringList{QStringLiteral("Gain of -6 dB applied.")});
    EXPECT_EQ(closed, QStringList{kFlag});
    store().undo();
    EXPECT_TRUE(store().currentTimeline()->primaryStoryline.first().details().effects.isEmpty())
        << "the row's edit is one undo step";
}

// A row is declared once: a second row of the same name, or one without its owner
// panel or effect type, is refused, keeping the first, and named.
TEST(EffectWriterRowTable, RefusesARowItCannotOwnAndNamesIt)
{
    const EffectWriterRow first{.name = QStringLiteral("gain"),
                                .showFlag = QStringLiteral("showGainPanel"),
                                .effectType = EffectTypeName::audioGain};
    struct Case {
        const char* name;
        EffectWriterRow second;
        bool accepted;
    };
    EffectWriterRow sameName = first;
    sameName.showFlag = QStringLiteral("showOtherPanel");
    EffectWriterRow noOwner = first;
    noOwner.name = QStringLiteral("quiet");
    noOwner.showFlag.clear();
    EffectWriterRow noType = first;
    noType.name = QStringLiteral("quiet");
    noType.effectType = EffectType();
    EffectWriterRow another = first;
    another.name = QStringLiteral("quiet");
    const Case cases[] = {
        {"another row of the panel", another, true},
        {"the same name for another panel", sameName, false},
        {"no owner panel", noOwner, false},
        {"no effect type", noType, false},
    };
    for (const Case& c : cases) {
        EffectWriterRowTable table;
        ASSERT_TRUE(table.declare(first));
        EXPECT_EQ(table.declare(c.second), c.accepted) << c.name;
        EXPECT_EQ(table.rows().size(), c.accepted ? 2 : 1) << c.name;
        EXPECT_EQ(table.find(QStringLiteral("gain"))->showFlag, QStringLiteral("showGainPanel")) << c.name;
        ASSERT_EQ(table.problems().size(), c.accepted ? 0 : 1) << c.name;
        if (!c.accepted) {
            EXPECT_TRUE(table.problems().first().contains(c.second.name)) << c.name;
        }
    }
}

// Two folders may both declare a symbol they draw; two icons for one symbol are
// refused, keeping the first, and named.
TEST(SymbolTable, KeepsTheFirstIconAndNamesAConflict)
{
    struct Case {
        const char* name;
        std::vector<SymbolEntry> second;
        bool accepted;
        const char16_t* icon;
    };
    const Case cases[] = {
        {"the same icon again", {{u"gear", u"configure"}}, true, u"configure"},
        {"another icon", {{u"gear", u"settings"}}, false, u"configure"},
        {"a new symbol", {{u"tray", u"mail-folder-inbox"}}, true, u"configure"},
        {"an empty icon", {{u"gear", u""}}, false, u"configure"},
    };
    for (const Case& c : cases) {
        SymbolTable table;
        const SymbolEntry first[] = {{u"gear", u"configure"}};
        ASSERT_TRUE(table.declare(first));
        EXPECT_EQ(table.declare(c.second), c.accepted) << c.name;
        EXPECT_EQ(table.themeName(QStringLiteral("gear")), QString::fromUtf16(c.icon)) << c.name;
        EXPECT_EQ(table.problems().size(), c.accepted ? 0 : 1) << c.name;
        if (!c.accepted) {
            EXPECT_TRUE(table.problems().first().contains(u"gear")) << c.name;
        }
    }
}

} // namespace
} // namespace oryn
