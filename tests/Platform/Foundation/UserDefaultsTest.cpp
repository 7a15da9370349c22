/*
 * Writes settings through one UserDefaults object and reads them back through another opened on
 * the same path, so a value has to leave the writer's own memory to pass. The typed getters give
 * optionals, and the checks lean on that: a missing key or text that doesn't fit the type must
 * give nullopt, while a stored empty value must give an engaged, empty one. The later tests cover
 * what sits around the file: the overlay read ahead of it, the replaceable shared instance, saves
 * that fail, and the single import from an older QSettings file.
 */
#include "Platform/Foundation/UserDefaults.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

// GoogleTest builds a new fixture object for each TEST_F, so each test gets its own folder and
// starts with no settings file. That is why the tests can share key names and run in any order.
class UserDefaultsTest : public testing::Test {
protected:
    // Deep inside the temporary folder, so the first write must create the folders.
    QString file() const { return m_dir->filePath(QStringLiteral("config/ORYN/defaults.ini")); }
    // Owned by the fixture, so the folder object outlives every UserDefaults that a test body
    // creates on a path inside it.
    std::unique_ptr<QTemporaryDir> m_dir = test::makeTempDir();
};

const QString kKey = QStringLiteral("oryn.test.value");

TEST_F(UserDefaultsTest, EveryTypeSurvivesANewInstanceOnTheSameFile)
{
    // Each entry holds something a text format could lose or misread: separators, outer spaces, a
    // leading @, quotes, backslashes, control characters, text shaped like a list, and characters
    // beyond ASCII. The null QString compares equal to an empty one in Qt, so the entry passes if
    // it comes back empty, but not if the key is missing.
    const QStringList strings = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("a, b; c = d # e"),
        QStringLiteral("  padded  "),
        QStringLiteral("@at the start"),
        QStringLiteral("\"quoted\" \\ back\\slash"),
        QStringLiteral("line\nbreak\ttab"),
        QStringLiteral("[\"looks like a list\"]"),
        QString::fromUtf8("Grüße 🎬 日本"),
    };
    const QStringList list = strings;
    // The length is given because the constructor would otherwise stop at the first zero byte. The
    // 25 bytes are 21 of JSON text, the newline, the zero, 0xff and the literal's own terminating
    // zero, so the value has a zero both inside and at its end.
    const QByteArray data = QByteArray("{\"a\":[1,2],\"b\":\"x/y\"}\n\0\xff", 25);
    const qint64 big = std::numeric_limits<qint64>::max();
    const qint64 small = std::numeric_limits<qint64>::min();
    // These need full double precision in the stored text: 0.1 has no exact binary form, and the
    // third is the largest finite double. The last literal is 2^53 + 1, which a double can't hold,
    // so the compiler already rounds it to 9007199254740992 and that is the value compared.
    const double reals[] = {0.1, -2.5e-300, 1.7976931348623157e308, 9007199254740993.0};

    UserDefaults writer(file());
    writer.setBool(QStringLiteral("oryn.flag"), true);
    writer.setBool(QStringLiteral("oryn.off"), false);
    writer.setInt64(QStringLiteral("oryn.big"), big);
    writer.setInt64(QStringLiteral("oryn.small"), small);
    // The bound 4 is the number of entries in reals; change it here and in the reading loop when
    // adding one.
    for (int i = 0; i < 4; ++i)
        writer.setDouble(QStringLiteral("oryn.real%1").arg(i), reals[i]);
    for (int i = 0; i < strings.size(); ++i)
        writer.setString(QStringLiteral("oryn.string%1").arg(i), strings[i]);
    writer.setStringList(QStringLiteral("oryn.list"), list);
    writer.setStringList(QStringLiteral("oryn.empty"), {});
    writer.setStringList(QStringLiteral("oryn.single"), {QStringLiteral("one")});
    writer.setData(QStringLiteral("oryn.data"), data);
    writer.setData(QStringLiteral("oryn.nodata"), {});

    // `writer` stays alive: nothing may depend on its destructor flushing the file.
    UserDefaults fresh(file());
    // The same checks run on the writer and on the new instance, so what is held in memory and
    // what is read from the file can't drift apart.
    for (const UserDefaults* reader : {&writer, &fresh}) {
        const UserDefaults& d = *reader;
        SCOPED_TRACE(reader == &writer ? "same instance" : "new instance");
        EXPECT_EQ(d.boolValue(QStringLiteral("oryn.flag")), true);
        EXPECT_EQ(d.boolValue(QStringLiteral("oryn.off")), false);
        EXPECT_EQ(d.int64Value(QStringLiteral("oryn.big")), big);
        EXPECT_EQ(d.int64Value(QStringLiteral("oryn.small")), small);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.doubleValue(QStringLiteral("oryn.real%1").arg(i)), reals[i]) << i;
        for (int i = 0; i < strings.size(); ++i)
            EXPECT_EQ(d.stringValue(QStringLiteral("oryn.string%1").arg(i)), strings[i]) << i;
        EXPECT_EQ(d.stringListValue(QStringLiteral("oryn.list")), list);
        // Comparing an optional with a plain list fails on nullopt, so this also demands that the
        // empty list was stored as a value and not dropped.
        EXPECT_EQ(d.stringListValue(QStringLiteral("oryn.empty")), QStringList());
        EXPECT_EQ(d.stringListValue(QStringLiteral("oryn.single")), QStringList{QStringLiteral("one")});
        EXPECT_EQ(d.dataValue(QStringLiteral("oryn.data")), data);
        EXPECT_EQ(d.dataValue(QStringLiteral("oryn.nodata")), QByteArray());
        EXPECT_TRUE(d.contains(QStringLiteral("oryn.nodata")));
        EXPECT_FALSE(d.contains(QStringLiteral("oryn.missing")));
        EXPECT_EQ(d.stringValue(QStringLiteral("oryn.missing")), std::nullopt);
    }
}

// The two checks on temporaries each open the file anew while the writer is still alive, so the
// removal must be on disk when remove returns.
TEST_F(UserDefaultsTest, RemoveIsWrittenAtOnce)
{
    UserDefaults writer(file());
    writer.setBool(kKey, true);
    writer.remove(kKey);
    EXPECT_FALSE(writer.contains(kKey));
    EXPECT_FALSE(UserDefaults(file()).contains(kKey));
    EXPECT_EQ(UserDefaults(file()).boolValue(kKey), std::nullopt);
}

TEST_F(UserDefaultsTest, SeveralStringsAreSetAndRemovedInOneWrite)
{
    const QString other = QStringLiteral("oryn.test.other");
    const QString kept = QStringLiteral("oryn.test.kept");
    UserDefaults writer(file());
    ASSERT_TRUE(writer.setString(other, QStringLiteral("old")));
    ASSERT_TRUE(writer.setBool(kept, true));
    // Each pair is a key and an optional string: a value sets the key, nullopt removes it. The
    // second call below swaps the two roles, so each key is both set and removed once.
    EXPECT_TRUE(writer.setOrRemoveStrings({{kKey, QStringLiteral("new")}, {other, std::nullopt}}));
    const UserDefaults reader(file());
    EXPECT_EQ(reader.stringValue(kKey), QStringLiteral("new"));
    EXPECT_FALSE(reader.contains(other));
    EXPECT_EQ(reader.boolValue(kept), true) << "keys not named stay";

    EXPECT_TRUE(writer.setOrRemoveStrings({{kKey, std::nullopt}, {other, QStringLiteral("back")}}));
    EXPECT_FALSE(UserDefaults(file()).contains(kKey));
    EXPECT_EQ(UserDefaults(file()).stringValue(other), QStringLiteral("back"));
}

TEST_F(UserDefaultsTest, ValuesOfAnotherTypeOrUnreadableTextGiveNone)
{
    // One stored text and what each typed getter must make of it. For lists only the presence of a
    // result is checked, so asList is a plain bool.
    struct Case {
        const char* stored;
        std::optional<bool> asBool;
        std::optional<qint64> asInt;
        std::optional<double> asDouble;
        bool asList;
    };
    // Only true, 1 and 0 here count as booleans, so 42 is a number but no bool. A whole number
    // written as 3.0 is still the integer 3, while 3.5 is only a double. 9223372036854775808 is
    // 2^63, one more than qint64 can hold, so it has no integer value but is exact as a double;
    // 1e400 is too large even for that. A list needs strings throughout, so the 1 in ["a",1]
    // spoils the whole list.
    const Case cases[] = {
        {"true", true, std::nullopt, std::nullopt, false},
        {"1", true, 1, 1.0, false},
        {"0", false, 0, 0.0, false},
        {"YES", std::nullopt, std::nullopt, std::nullopt, false},
        {"42", std::nullopt, 42, 42.0, false},
        {"3.0", std::nullopt, 3, 3.0, false},
        {"3.5", std::nullopt, std::nullopt, 3.5, false},
        {"9223372036854775808", std::nullopt, std::nullopt, 9223372036854775808.0, false},
        {"1e400", std::nullopt, std::nullopt, std::nullopt, false},
        {"nan", std::nullopt, std::nullopt, std::nullopt, false},
        {"inf", std::nullopt, std::nullopt, std::nullopt, false},
        {"12abc", std::nullopt, std::nullopt, std::nullopt, false},
        {"", std::nullopt, std::nullopt, std::nullopt, false},
        {"[\"a\",1]", std::nullopt, std::nullopt, std::nullopt, false},
        {"[\"a\"]", std::nullopt, std::nullopt, std::nullopt, true},
    };
    UserDefaults writer(file());
    // The text is part of the key, so every case has its own entry and all of them are in the file
    // together when the reader opens it.
    for (const auto& c : cases)
        writer.setString(kKey + QString::fromUtf8(c.stored), QString::fromUtf8(c.stored));
    const UserDefaults reader(file());
    for (const auto& c : cases) {
        const QString key = kKey + QString::fromUtf8(c.stored);
        EXPECT_EQ(reader.boolValue(key), c.asBool) << c.stored;
        EXPECT_EQ(reader.int64Value(key), c.asInt) << c.stored;
        EXPECT_EQ(reader.doubleValue(key), c.asDouble) << c.stored;
        EXPECT_EQ(reader.stringListValue(key).has_value(), c.asList) << c.stored;
        EXPECT_EQ(reader.stringValue(key), QString::fromUtf8(c.stored)) << c.stored;
    }
    // Bytes are stored in a form of their own: they must not come back as a string, even when they
    // are plain letters.
    writer.setData(kKey, "bytes");
    EXPECT_EQ(UserDefaults(file()).stringValue(kKey), std::nullopt);
}

// A refused number must leave the earlier value alone: after NaN and minus infinity are turned
// down, the file still gives 2.5.
TEST_F(UserDefaultsTest, NonFiniteNumbersAreRefused)
{
    UserDefaults defaults(file());
    EXPECT_TRUE(defaults.setDouble(kKey, 2.5));
    EXPECT_FALSE(defaults.setDouble(kKey, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(defaults.setDouble(kKey, -std::numeric_limits<double>::infinity()));
    EXPECT_EQ(UserDefaults(file()).doubleValue(kKey), 2.5);
}

TEST_F(UserDefaultsTest, TheOverlayWinsOnReadAndIsNeverWritten)
{
    UserDefaults defaults(file());
    defaults.setString(kKey, QStringLiteral("stored"));
    // Overlay values are given as text and the typed getters parse them, so "true" reads as a
    // bool, a JSON array as a string list, and other text as its bytes.
    defaults.setOverlayValue(kKey, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    defaults.setOverlayValue(QStringLiteral("oryn.flag"), QStringLiteral("true"));
    defaults.setOverlayValue(QStringLiteral("oryn.list"), QStringLiteral("[\"a\",\"b\"]"));
    defaults.setOverlayValue(QStringLiteral("oryn.data"), QStringLiteral("{\"x\":1}"));

    EXPECT_EQ(defaults.stringValue(kKey), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(defaults.boolValue(QStringLiteral("oryn.flag")), true);
    EXPECT_EQ(defaults.stringListValue(QStringLiteral("oryn.list")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(defaults.dataValue(QStringLiteral("oryn.data")), QByteArray("{\"x\":1}"));
    EXPECT_TRUE(defaults.contains(QStringLiteral("oryn.flag")));

    // Writing and removing change the stored value; the overlay still wins.
    defaults.setString(kKey, QStringLiteral("changed"));
    defaults.remove(kKey);
    EXPECT_EQ(defaults.stringValue(kKey), QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));

    // The set and remove above both ran with the overlay in place, so a save that mixed overlay
    // values into the file would show up here as oryn.flag.
    const UserDefaults other(file());
    EXPECT_FALSE(other.contains(kKey));
    EXPECT_FALSE(other.contains(QStringLiteral("oryn.flag")));

    // Stored while the overlay still hides it, so the value read after clearOverlay can only come
    // from the store. oryn.flag was never stored and disappears with the overlay.
    defaults.setString(kKey, QStringLiteral("stored again"));
    defaults.clearOverlay();
    EXPECT_EQ(defaults.stringValue(kKey), QStringLiteral("stored again"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("oryn.flag")));
}

TEST_F(UserDefaultsTest, TheSharedInstanceCanBeSubstituted)
{
    UserDefaults substitute(file());
    UserDefaults::setShared(&substitute);
    UserDefaults::shared().setBool(kKey, true);
    // The substitute is a local object handed over by address, so it has to be withdrawn before
    // this test returns.
    UserDefaults::setShared(nullptr);
    EXPECT_EQ(UserDefaults(file()).boolValue(kKey), true);
    // The default lives in the user's configuration folder; it is not opened here.
    EXPECT_TRUE(UserDefaults::defaultPath().endsWith(QStringLiteral("/ORYN/defaults.ini")));
    EXPECT_TRUE(UserDefaults::defaultPath().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'));
}

TEST_F(UserDefaultsTest, AnUnwritableFileKeepsValuesForThisRun)
{
    // A folder stands where the file should be, so nothing can be saved.
    ASSERT_TRUE(QDir().mkpath(file()));
    UserDefaults defaults(file());
    // The setters say the value did not reach the disk.
    EXPECT_FALSE(defaults.setInt64(kKey, 7));
    EXPECT_FALSE(defaults.setData(kKey, QByteArrayLiteral("{}")));
    // The failed save still changed the value in memory: the bytes have replaced the 7 set before.
    // The batch call below likewise reports false, yet its string can be read.
    EXPECT_EQ(defaults.dataValue(kKey), QByteArrayLiteral("{}"));
    EXPECT_FALSE(defaults.remove(kKey));
    EXPECT_FALSE(defaults.setOrRemoveStrings({{kKey, QStringLiteral("a")}, {QStringLiteral("b"), std::nullopt}}));
    EXPECT_EQ(defaults.stringValue(kKey), QStringLiteral("a"));
    // A failed save must not clear the obstacle out of its way either.
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

// Earlier versions wrote some settings through QSettings' own types into a second file.
TEST_F(UserDefaultsTest, ValuesOfTheOldFileAreCopiedOnceAndTheCurrentStoreWins)
{
    const QString legacyPath = m_dir->filePath(QStringLiteral("config/ORYN/ORYN.conf"));
    {
        // The inner block ends the QSettings object before the import, and the sync and status
        // check make sure the old file was really written, so a failure later on points at
        // migrateOnce.
        QSettings legacy(legacyPath, QSettings::IniFormat);
        legacy.setValue(QStringLiteral("oryn.auth.useRealProvider.v1"), true);
        legacy.setValue(QStringLiteral("oryn.backend.auth.baseURL.v1"), QStringLiteral("https://auth.example.org/api"));
        legacy.setValue(QStringLiteral("oryn.count"), 42);
        legacy.setValue(QStringLiteral("oryn.ratio"), 1.5);
        legacy.setValue(QStringLiteral("oryn.names"), QStringList{QStringLiteral("a, b"), QStringLiteral("c")});
        legacy.setValue(QStringLiteral("oryn.blob"), QByteArray("{\"k\":1}"));
        legacy.setValue(QStringLiteral("oryn.hud.visible.v1"), true);
        legacy.sync();
        ASSERT_EQ(legacy.status(), QSettings::NoError);
    }
    UserDefaults defaults(file());
    // Set before the import and opposite to the old file's true. Seven keys are in the old file
    // but only six are reported as copied, because this one already has a value here.
    defaults.setBool(QStringLiteral("oryn.hud.visible.v1"), false);

    QStringList copied = defaults.migrateOnce(legacyPath);
    // Sorted so that the comparison doesn't depend on the order in which the keys are returned.
    copied.sort();
    EXPECT_EQ(copied,
              (QStringList{QStringLiteral("oryn.auth.useRealProvider.v1"),
                           QStringLiteral("oryn.backend.auth.baseURL.v1"), QStringLiteral("oryn.blob"),
                           QStringLiteral("oryn.count"), QStringLiteral("oryn.names"), QStringLiteral("oryn.ratio")}));

    // Read back as their own types, also by a new instance on the same file.
    UserDefaults reopened(file());
    for (const UserDefaults* d : {&defaults, &reopened}) {
        EXPECT_EQ(d->boolValue(QStringLiteral("oryn.auth.useRealProvider.v1")), true);
        EXPECT_EQ(d->stringValue(QStringLiteral("oryn.backend.auth.baseURL.v1")),
                  QStringLiteral("https://auth.example.org/api"));
        EXPECT_EQ(d->int64Value(QStringLiteral("oryn.count")), 42);
        EXPECT_EQ(d->doubleValue(QStringLiteral("oryn.ratio")), 1.5);
        EXPECT_EQ(d->stringListValue(QStringLiteral("oryn.names")),
                  (QStringList{QStringLiteral("a, b"), QStringLiteral("c")}));
        EXPECT_EQ(d->dataValue(QStringLiteral("oryn.blob")), QByteArray("{\"k\":1}"));
        EXPECT_EQ(d->boolValue(QStringLiteral("oryn.hud.visible.v1")), false);
    }

    // Once only: a later change of the old file, or a value removed here, is not copied again.
    {
        // No sync is needed here: the QSettings destructor writes pending changes when the block
        // ends.
        QSettings legacy(legacyPath, QSettings::IniFormat);
        legacy.setValue(QStringLiteral("oryn.count"), 7);
        legacy.setValue(QStringLiteral("oryn.new"), QStringLiteral("late"));
    }
    defaults.remove(QStringLiteral("oryn.ratio"));
    // Checked on an instance opened after the import and on a brand new one, so the fact that it
    // was done must be kept in the file and not in the object that did it. The count stays 42
    // instead of 7, and the removed ratio does not return although the old file still has it.
    EXPECT_TRUE(reopened.migrateOnce(legacyPath).isEmpty());
    EXPECT_TRUE(UserDefaults(file()).migrateOnce(legacyPath).isEmpty());
    EXPECT_EQ(UserDefaults(file()).int64Value(QStringLiteral("oryn.count")), 42);
    EXPECT_FALSE(UserDefaults(file()).contains(QStringLiteral("oryn.new")));
    EXPECT_FALSE(UserDefaults(file()).contains(QStringLiteral("oryn.ratio")));
}

// With no old file the call must not even leave a record of having run, since the settings file
// doesn't exist afterwards.
TEST_F(UserDefaultsTest, WithoutAnOldFileNothingIsWritten)
{
    UserDefaults defaults(file());
    EXPECT_TRUE(defaults.migrateOnce(m_dir->filePath(QStringLiteral("config/ORYN/ORYN.conf"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file()));
}

} // namespace
} // namespace oryn
