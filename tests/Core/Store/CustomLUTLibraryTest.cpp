/*
 * Imports LUT files into a CustomLUTLibrary, then checks the returned entry, the copy on disk, the
 * change signal and the record kept in UserDefaults. The tests share a fixture with a temporary
 * directory: source files go into one subfolder, the library's copies into another, and the
 * defaults file lies beside them. Reloading is covered by opening a second library on the same
 * defaults and folder. The background imports also need a JobRegistry and a running event loop,
 * because their outcomes are collected while the test thread waits.
 */
#include "Core/Store/CustomLUTLibrary.h"

#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/LutFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace oryn {
namespace {

namespace fx = test::LutFixtures;

// dir is declared before defaults, so it is destroyed after it: the settings object is gone before
// the directory holding its ini file is removed.
class LutLibrary : public ::testing::Test {
protected:
    // Creates sources but leaves folder uncreated, so the first import has to cope with a copy
    // folder that does not exist yet.
    void SetUp() override
    {
        dir = test::makeTempDir();
        sources = dir->path() + u"/sources";
        folder = dir->path() + u"/Luts";
        QDir().mkpath(sources);
        defaults = std::make_unique<UserDefaults>(dir->filePath(QStringLiteral("defaults.ini")));
    }

    // Writes a small readable LUT and returns its path. The same name overwrites the same source,
    // so repeated calls test name clashes among the copies, not among the sources. EXPECT is used
    // because a fatal ASSERT cannot return from a function with a result.
    QString cube(const QString& name)
    {
        const QString path = sources + u'/' + name;
        EXPECT_TRUE(fx::writeCube(path, 3, fx::warmLook));
        return path;
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString sources, folder;
    std::unique_ptr<UserDefaults> defaults;
};

TEST_F(LutLibrary, ImportsKeepTheNameAndFormatAndRepeatedNamesGetACounter)
{
    CustomLUTLibrary library(*defaults, folder);
    QSignalSpy changed(&library, &CustomLUTLibrary::changed);
    struct Case {
        const char* file;
        const char* name;
        AdvancedLUTFormat format;
        const char* copy;
    };
    // The rows depend on their order, as they share one library. The first Teal.cube finds its
    // name free, the next finds it taken and the counter starts at 2. Look.CUBE shows that the
    // copy keeps the case of the extension while the format ignores it.
    const Case cases[] = {
        {"Look.CUBE", "Look", AdvancedLUTFormat::cube, "Look.CUBE"},
        {"Teal.cube", "Teal", AdvancedLUTFormat::cube, "Teal.cube"},
        {"Teal.cube", "Teal", AdvancedLUTFormat::cube, "Teal_2.cube"},
        {"Teal.cube", "Teal", AdvancedLUTFormat::cube, "Teal_3.cube"}, // a third within one second too
    };
    for (const Case& c : cases) {
        const auto lut = library.importLUT(cube(QString::fromLatin1(c.file)));
        ASSERT_TRUE(lut) << c.file << lut.error().description().toStdString();
        EXPECT_EQ(lut->name, QString::fromLatin1(c.name));
        EXPECT_EQ(lut->format, c.format);
        EXPECT_EQ(lut->filePath, folder + u'/' + QString::fromLatin1(c.copy));
        EXPECT_TRUE(QFile::exists(*lut->filePath));
        EXPECT_FALSE(lut->isBuiltIn);
        EXPECT_EQ(lut->intensity, 1.0);
    }
    // A 3dl file (any case of its extension) is a threeD LUT.
    const QString threeD = sources + u"/Film.3DL";
    ASSERT_TRUE(fx::bake(cube(QStringLiteral("film.cube")), QStringLiteral("flame"), threeD, 17));
    const auto film = library.importLUT(threeD);
    ASSERT_TRUE(film);
    EXPECT_EQ(film->format, AdvancedLUTFormat::threeD);
    // Four table rows plus the 3dl file. film.cube was just the input for baking and was never
    // imported.
    EXPECT_EQ(library.luts().size(), 5);
    EXPECT_EQ(changed.count(), 5);
    // The renderer finds them by id.
    EXPECT_EQ(LutLocator::fileFor(film->id), film->filePath);
}

TEST_F(LutLibrary, AFileThatIsNotALutIsRefusedWithItsReasonAndNothingIsCopied)
{
    CustomLUTLibrary library(*defaults, folder);
    const QString junk = sources + u"/junk.cube";
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header announces 500 points a side, which is 125,000,000 rows, but a single row follows.
    file.write("LUT_3D_SIZE 500\n0 0 0\n");
    file.close();
    // Covers bad content, an absent file and a device that never reaches its end; an import that
    // read the last one to the end would not return.
    for (const QString& path : QStringList{junk, sources + u"/missing.cube", QStringLiteral("/dev/zero")}) {
        const auto lut = library.importLUT(path);
        ASSERT_FALSE(lut) << path.toStdString();
        EXPECT_TRUE(lut.error().description().startsWith(QStringLiteral("This file is not a LUT that can be read: ")))
            << lut.error().description().toStdString();
    }
    EXPECT_TRUE(library.luts().isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(LutLibrary, TheRecordBringsTheLibraryBackAndSkipsMissingFiles)
{
    QString keptId, goneId;
    {
        // The inner scope destroys this library before the next one opens, so what the second one
        // lists must come from the stored record.
        CustomLUTLibrary library(*defaults, folder);
        const auto kept = library.importLUT(cube(QStringLiteral("Kept.cube")));
        const auto gone = library.importLUT(cube(QStringLiteral("Gone.cube")));
        ASSERT_TRUE(kept && gone);
        keptId = kept->id;
        goneId = gone->id;
        // The copy is deleted behind the library's back, leaving a record entry whose file is
        // gone.
        QFile::remove(*gone->filePath);
    }
    const QByteArray stored = defaults->dataValue(PersistedKeys::customLUTs().name).value_or(QByteArray());
    EXPECT_TRUE(stored.contains("\"fmt\":\".cube\"")) << stored.toStdString();
    // Intensity is not part of the record, so the reloaded entry below gets its 1.0 without it.
    EXPECT_FALSE(stored.contains("intensity"));
    CustomLUTLibrary again(*defaults, folder);
    ASSERT_EQ(again.luts().size(), 1);
    EXPECT_EQ(again.luts().first().id, keptId);
    EXPECT_EQ(again.luts().first().intensity, 1.0);
    // Removing deletes the copy and rewrites the record.
    const QString copy = *again.luts().first().filePath;
    again.remove(keptId);
    again.remove(QStringLiteral("no such id"));
    EXPECT_TRUE(again.luts().isEmpty());
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(
        defaults->dataValue(PersistedKeys::customLUTs().name).value_or(QByteArray()).contains(keptId.toUtf8()));
}

TEST_F(LutLibrary, AStoredPathOutsideTheFolderIsNeverDeleted)
{
    const QString outside = cube(QStringLiteral("Outside.cube"));
    // The path ends in .cube while fmt says .3dl, so the format expected below can come just from
    // the record. The second entry lacks an id and cannot become a LUT.
    defaults->setData(PersistedKeys::customLUTs().name,
                      QByteArray(R"([{"id":"x","name":"Outside","path":")") + outside.toUtf8()
                          + R"(","fmt":".3dl"},{"name":"no id"}])");
    CustomLUTLibrary library(*defaults, folder);
    ASSERT_EQ(library.luts().size(), 1);
    EXPECT_EQ(library.luts().first().format, AdvancedLUTFormat::threeD);
    library.remove(QStringLiteral("x"));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(library.luts().isEmpty());
    // The entry that could not be read is kept in the record.
    EXPECT_TRUE(defaults->dataValue(PersistedKeys::customLUTs().name).value_or(QByteArray()).contains("no id"));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST_F(LutLibrary, BackgroundImportsOfOneNameGetNamesOfTheirOwnAndRefusalsSayWhy)
{
    // Declared before the library that receives its address, so the registry outlives it.
    JobRegistry jobs{3};
    CustomLUTLibrary library(*defaults, folder, nullptr, &jobs);
    const QString teal = cube(QStringLiteral("Teal.cube"));
    QFile junk(sources + u"/junk.cube");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("LUT_3D_SIZE 2\nnot numbers\n");
    junk.close();

    QList<CustomLUTLibrary::ImportOutcome> outcomes;
    const auto collect = [&](const CustomLUTLibrary::ImportOutcome& o) { outcomes.append(o); };
    for (const QString& path : {teal, teal, junk.fileName(), teal})
        library.importInBackground(path, collect);
    // No event has been processed yet, so the count must still include imports whose work a thread
    // may already have finished.
    EXPECT_EQ(library.importsRunning(), 4);
    // Runs the event loop until the outcomes arrive; the ten minutes are a ceiling, not a delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 4; }, 600'000));
    EXPECT_EQ(library.importsRunning(), 0);

    QStringList copies, refusals;
    for (const auto& o : outcomes) {
        if (o)
            copies.append(QFileInfo(*o->filePath).fileName());
        else
            refusals.append(o.error().description());
    }
    // Imports may finish in any order, so the names are sorted before comparing. Teal.cube comes
    // first because '.' sorts before '_'.
    copies.sort();
    EXPECT_EQ(copies, (QStringList{u"Teal.cube"_qs, u"Teal_2.cube"_qs, u"Teal_3.cube"_qs}));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals[0].startsWith(u"This file is not a LUT that can be read: "_qs));
    EXPECT_EQ(library.luts().size(), 3) << "each copy joins the list on the main thread";
    EXPECT_FALSE(QFile::exists(folder + u"/junk.cube"));

    // A library that goes away before its import ends reports nothing.
    bool called = false;
    {
        // This library is destroyed at the closing brace with its import possibly still under way.
        // The flag lives outside the scope, so a late callback would be seen.
        CustomLUTLibrary gone(*defaults, dir->path() + u"/Other", nullptr, &jobs);
        gone.importInBackground(teal, [&](const CustomLUTLibrary::ImportOutcome&) { called = true; });
    }
    jobs.shutdown();
    // Delivers whatever is still queued for this thread, so that a callback that survived the
    // library would set the flag before it is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
} // namespace oryn
