/*
 * Walks the output destinations panel through an empty list, the add sheet, the checks, the
 * default, switching off and deleting. The panel works on an OutputDestinationsStore backed by a
 * defaults file in a temporary directory, which a second store rereads at the end. The test acts
 * through widgets found by object name and calls settle() before it counts rows, because they are
 * rebuilt after a change.
 */
#include "Views/Panels/Export/OutputDestinations/ORYNOutputDestinationsPanel.h"

#include "Export/OutputDestinationsStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace oryn {
namespace {

class OutputDestinationsPanel : public ::testing::Test {
protected:
    // Comes first because the defaults file is placed inside it and it must outlive `defaults`.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    std::unique_ptr<ORYNOutputDestinationsPanel> panel;

    void SetUp() override
    {
        OrynSymbols::installTheme();
        panel = std::make_unique<ORYNOutputDestinationsPanel>(new OutputDestinationsStore(defaults));
        panel->show();
    }
    // Returns the widgets of that name from all rows. An index equals the row number only while no
    // row lacks the widget, as some do with "setDefaultButton".
    template <class T>
    QList<T*> all(const char* name)
    {
        return panel->findChildren<T*>(QString::fromLatin1(name));
    }
    template <class T>
    T* one(const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QStringList texts(const char* name)
    {
        QStringList out;
        for (QLabel* l : all<QLabel>(name))
            out << l->text();
        return out;
    }
    // Brings the panel up to date with its store. processEvents() does not carry out deleteLater()
    // requests when called like this, so they are sent on their own; otherwise replaced rows would
    // still be found and counted. The layout comes last, when the old rows are gone.
    void settle()
    {
        panel->syncNow();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the rows rebuilt
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Adds one destination and waits for its check, which ends later, from the event loop. `kind`
    // is the row in the type picker. A failed ASSERT leaves only this helper, not the calling
    // test.
    void addThroughSheet(const QString& name, int kind, const QString& path)
    {
        QTest::mouseClick(one<QPushButton>("addButton"), Qt::LeftButton);
        settle();
        ASSERT_TRUE(one<QWidget>("addSheet")->isVisibleTo(panel.get()));
        one<QComboBox>("typePicker")->setCurrentIndex(kind);
        one<QLineEdit>("nameField")->setText(name);
        one<QLineEdit>("pathField")->setText(path);
        QSignalSpy checked(&panel->destStore(), &OutputDestinationsStore::checked);
        QTest::mouseClick(one<QPushButton>("addFromSheet"), Qt::LeftButton);
        ASSERT_TRUE(checked.wait(600'000));
        settle();
    }
    void save(const QString& name)
    {
        const QString out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-1x.png"), 1.0));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + u'/' + name + QStringLiteral("-2x.png"), 2.0));
    }
};

TEST_F(OutputDestinationsPanel, AddsChecksSwitchesAndDeletesDestinations)
{
    settle();
    EXPECT_TRUE(one<QWidget>("emptyState")->isVisibleTo(panel.get()));
    EXPECT_EQ(one<QLabel>("activeCount")->text(), QStringLiteral("0 active"));
    save(QStringLiteral("output-destinations-empty"));

    QTest::mouseClick(one<QPushButton>("addButton"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(one<QPushButton>("addFromSheet")->isEnabled()) << "no name yet";
    one<QLineEdit>("nameField")->setText(QStringLiteral(" "));
    EXPECT_TRUE(one<QPushButton>("addFromSheet")->isEnabled()) << "a name of spaces is a name";
    one<QLineEdit>("nameField")->setText(QStringLiteral("Draft"));
    save(QStringLiteral("output-destinations-sheet"));
    QTest::mouseClick(one<QPushButton>("cancelButton"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(one<QWidget>("addSheet")->isVisibleTo(panel.get()));
    QTest::mouseClick(one<QPushButton>("addButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(one<QLineEdit>("nameField")->text(), QStringLiteral("Draft")) << "Cancel keeps what was typed";
    QTest::mouseClick(one<QPushButton>("cancelButton"), Qt::LeftButton);

    const QString folder = dir->filePath(QStringLiteral("Deliveries"));
    QDir().mkpath(folder);
    // The three destinations give three different check results: a folder that exists, a remote
    // address whose host is under a reserved domain that cannot resolve, and a path that was never
    // created.
    addThroughSheet(QStringLiteral("Edit Bay"), 0, folder);
    addThroughSheet(QStringLiteral("Client SFTP"), 3, QStringLiteral("sftp://files.example.invalid/in"));
    addThroughSheet(QStringLiteral("Old Drive"), 1, dir->filePath(QStringLiteral("unplugged")));
    EXPECT_EQ(texts("destinationName"), (QStringList{"Edit Bay", "Client SFTP", "Old Drive"}));
    const QStringList checks = texts("destinationCheck");
    ASSERT_EQ(checks.size(), 3);
    EXPECT_TRUE(checks[0].startsWith(QStringLiteral("Ready · "))) << checks[0].toStdString();
    EXPECT_EQ(checks[1], QStringLiteral("Not connected"));
    EXPECT_EQ(checks[2], QStringLiteral("Folder not found"));
    // Active counts the destinations that are switched on, whether or not their check succeeded.
    EXPECT_EQ(one<QLabel>("activeCount")->text(), QStringLiteral("3 active"));
    QTest::mouseClick(one<QPushButton>("addButton"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(one<QLineEdit>("nameField")->text().isEmpty()) << "Add empties the name";
    EXPECT_EQ(one<QComboBox>("typePicker")->currentText(), QStringLiteral("External Drive")) << "and keeps the kind";
    QTest::mouseClick(one<QPushButton>("cancelButton"), Qt::LeftButton);
    settle();

    QTest::mouseClick(all<QPushButton>("setDefaultButton").first(), Qt::LeftButton);
    settle();
    EXPECT_EQ(all<QLabel>("defaultBadge").size(), 1);
    EXPECT_EQ(all<QPushButton>("setDefaultButton").size(), 2) << "not on the default row";
    all<QCheckBox>("enabledToggle")[2]->click();
    settle();
    EXPECT_EQ(one<QLabel>("activeCount")->text(), QStringLiteral("2 active"));
    // Edit Bay is the default and Old Drive is off, which leaves the button on Client SFTP.
    EXPECT_EQ(all<QPushButton>("setDefaultButton").size(), 1) << "not on a switched-off row";
    save(QStringLiteral("output-destinations-list"));

    // Row 0 is the default. Deleting it removes the badge, and no other row takes over as default.
    QTest::mouseClick(all<QPushButton>("deleteButton").first(), Qt::LeftButton);
    settle();
    EXPECT_EQ(texts("destinationName"), (QStringList{"Client SFTP", "Old Drive"}));
    EXPECT_TRUE(all<QLabel>("defaultBadge").isEmpty());
    // A second store on the same defaults knows only what was written there, so it shows that the
    // changes were saved.
    OutputDestinationsStore reread(defaults);
    EXPECT_EQ(reread.destinations().size(), 2);
}

} // namespace
} // namespace oryn
