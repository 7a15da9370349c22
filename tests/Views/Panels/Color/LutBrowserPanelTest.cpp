// The LUT browser over a real library: categories and search, imports through the
// library (a file that is not a LUT is reported with its reason), the strength
// shown and handed on with Apply, and a double click applying its tile.

#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/CustomLUTLibrary.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/LUTBrowser/ORYNLUTBrowserPanel.h"
#include "support/LutFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace oryn;

namespace {

using Category = LUTEntry::LUTCategory;

// Fixture and tests that run the LUT browser on a CustomLUTLibrary and UserDefaults kept in a
// temporary directory. build() connects the panel to recorders: files to import come from picked,
// applied LUTs and error messages go into lists. The tests then find buttons, labels and sliders
// by their text or type, operate them as a user would, and compare the lists, the panel's filtered
// entries and the library.
class LutBrowserPanel : public ::testing::Test {
protected:
    // The order matters: the directory has to exist before the defaults file is placed in it, and
    // the library holds on to the defaults.
    void SetUp() override
    {
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-floating-panels");
        QDir().mkpath(out);
        dir = test::makeTempDir();
        defaults = std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));
        library = std::make_unique<CustomLUTLibrary>(*defaults, dir->path() + u"/Luts");
    }

    // The panel works on the fixture's library, which it does not own, so a test's panel must be
    // gone before the fixture is torn down; local variables in the tests see to that. picked is
    // read when the import asks for files, so it may be filled after this call.
    std::unique_ptr<ORYNLUTBrowserPanel> build()
    {
        ORYNLUTBrowserPanel::LUTBrowserActions actions;
        actions.onApplyLUT = [this](const QString& id, const QString& name, double strength) {
            applied.append({id, name, strength});
        };
        actions.chooseFiles = [this] { return picked; };
        actions.onError = [this](const QString& message) { errors.append(message); };
        return std::make_unique<ORYNLUTBrowserPanel>(*library, std::move(actions));
    }

    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Two rounds of layout: the first settles the shown window, then a picture is taken and
        // thrown away, and layout requests posted during that painting are delivered before the
        // files are saved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    // Keeps the order of the entries, so tests can check first, last and whole sequences by name.
    static QStringList names(const QList<LUTEntry>& entries)
    {
        QStringList out;
        for (const LUTEntry& e : entries)
            out << e.name;
        return out;
    }

    struct Applied {
        QString id, name;
        double strength;
    };
    QString out;
    // Declared before the defaults and the library. Members are destroyed in reverse order, so the
    // directory is removed after both of its users are gone.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<CustomLUTLibrary> library;
    QStringList picked;
    QList<Applied> applied;
    QStringList errors;
};

TEST_F(LutBrowserPanel, CategoriesAndSearchFollowTheCatalogue)
{
    EXPECT_TRUE(LandedFloatingPanels::registry().hasFactory(QStringLiteral("showLUTBrowserPanel")));
    EXPECT_EQ(LUTEntry::builtInLUTs().size(), 23);
    auto panel = build();
    EXPECT_EQ(panel->size(), QSize(400, 440));
    // No category has been chosen yet, so these eight entries are what the panel shows on opening.
    const QStringList creative = names(panel->filteredLUTs());
    ASSERT_EQ(creative.size(), 8);
    EXPECT_EQ(creative.first(), QStringLiteral("Teal & Orange"));
    EXPECT_EQ(creative.last(), QStringLiteral("Warm Skin"));
    render(panel.get(), QStringLiteral("lut-browser-creative"));
    bool hint = false;
    for (QLabel* l : panel->findChildren<QLabel*>())
        hint = hint || l->text() == u"Select a LUT to preview";
    EXPECT_TRUE(hint);
    struct Case {
        Category category;
        const char* search;
        qsizetype count;
    };
    // "rec" and "REC" give the same five, so case does not count. "teal" finds nothing under
    // technical although "Teal & Orange" exists among the creative ones: the search stays inside
    // the chosen category. The imported category is empty because the library is new.
    for (const Case& c : {Case{Category::technical, "rec", 5}, Case{Category::technical, "REC", 5},
                          Case{Category::technical, "teal", 0}, Case{Category::userImported, "", 0},
                          Case{Category::filmEmulation, "", 5}, Case{Category::social, "", 4}}) {
        // Category and search text are both set in each round, so nothing is carried over from the
        // case before.
        panel->setSelectedCategory(c.category);
        panel->setSearchText(QString::fromLatin1(c.search));
        EXPECT_EQ(panel->filteredLUTs().size(), c.count) << c.search;
    }
    // Set in the opposite order to the loop; the filter has to hold whichever of the two comes
    // last.
    panel->setSearchText(QStringLiteral("rec"));
    panel->setSelectedCategory(Category::technical);
    EXPECT_FALSE(names(panel->filteredLUTs()).contains(QStringLiteral("HLG \u2192 SDR")));
}

TEST_F(LutBrowserPanel, ImportsGoThroughTheLibraryAndFailuresSayWhy)
{
    // Two readable cubes and one text file go into a single import, to show that a bad file does
    // not stop the good ones.
    for (const char* name : {"A.cube", "B.cube"}) {
        ASSERT_TRUE(test::LutFixtures::writeCube(dir->path() + u'/' + QString::fromLatin1(name), 3,
                                                 test::LutFixtures::warmLook));
        picked << dir->path() + u'/' + QString::fromLatin1(name);
    }
    QFile junk(dir->path() + u"/junk.cube");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a lut");
    junk.close();
    picked << junk.fileName();
    auto panel = build();
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->text() == u"Import .cube")
            b->click();
    // qWaitFor() keeps the event loop running, so results from the background can arrive
    // meanwhile. The limit is 600,000 ms, ten minutes, and the wait ends as soon as no import is
    // running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->importsRunning() == 0; }, 600'000))
        << "imports run off the GUI thread";
    // The import itself moves the panel to the imported category; the test never selects it.
    EXPECT_EQ(panel->selectedCategory(), Category::userImported);
    EXPECT_EQ(names(panel->filteredLUTs()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("This file is not a LUT that can be read: ")));
    EXPECT_EQ(library->luts().size(), 2); // kept by the library, not by the panel
    // Selects an imported entry so that the picture shows the panel with a selection.
    panel->select(panel->filteredLUTs().first());
    render(panel.get(), QStringLiteral("lut-browser-imported"));
}

TEST_F(LutBrowserPanel, StrengthIsShownAndHandedOnWithApply)
{
    auto panel = build();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QSlider* slider = panel->findChild<QSlider*>();
    ASSERT_TRUE(slider);
    // The slider counts in thousandths: 555 stands for 0.555. The label cuts this to "55%", while
    // Apply must hand on the full value.
    slider->setValue(555);
    bool shown = false;
    for (QLabel* l : panel->findChildren<QLabel*>())
        shown = shown || l->text() == u"55%";
    EXPECT_TRUE(shown);
    QPushButton* applyButton = nullptr;
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->text() == u"Apply")
            applyButton = b;
    ASSERT_TRUE(applyButton);
    // Without a selection there is nothing to apply, so the button stays disabled until select()
    // is called.
    EXPECT_FALSE(applyButton->isEnabled());
    panel->select(LUTEntry::builtInLUTs()[1]);
    EXPECT_TRUE(applyButton->isEnabled());
    applyButton->click();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied[0].id, QStringLiteral("golden_hour"));
    EXPECT_EQ(applied[0].name, QStringLiteral("Golden Hour"));
    EXPECT_NEAR(applied[0].strength, 0.555, 1e-9);
    // A double click on another tile's preview applies that tile.
    QWidget* preview = nullptr;
    // Tiles have no name to search for, so a preview is recognised by its height of 60 and its
    // hand cursor. The first match is kept; it belongs to "Teal & Orange", the first creative
    // entry.
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (w->height() == 60 && w->cursor().shape() == Qt::PointingHandCursor)
            preview = preview ? preview : w;
    ASSERT_TRUE(preview);
    QTest::mouseDClick(preview, Qt::LeftButton);
    // A lower bound, as the number of calls a double click makes is left open. What counts is that
    // the last one carries the clicked tile and not the LUT selected before.
    ASSERT_GE(applied.size(), 2);
    EXPECT_EQ(applied.last().id, QStringLiteral("teal_orange"));
}

} // namespace
