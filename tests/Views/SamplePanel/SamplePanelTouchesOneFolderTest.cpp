#include "App/Editor/SessionHandlerFixture.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/EditorWiringContext.h"
#include "Core/Style/SymbolTable.h"
#include "Panels/CommandRegistry.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"

#include <memory>
#include <vector>

namespace oryn {

// Written by the build from this folder's files, by their suffixes.
void declareSampleFolderPanels(PanelRegistry& registry);
void attachSampleFolderPanelFactories(PanelRegistry& registry);
void declareSampleFolderCommands(CommandRegistry& registry);

namespace {

const QString kFlag = QStringLiteral("showSampleWavePanel");
const QString kSymbol = QStringLiteral("sample.wave");

// The program's panels with the sample folder's beside them, as the application
// collects its own.
struct SamplePrograms {
    PanelRegistry panels;
    CommandRegistry commands;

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
