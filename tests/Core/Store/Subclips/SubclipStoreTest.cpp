#include "Platform/Foundation/JsonCodec.h"
#include "Core/Store/Subclips/SubclipStore.h"

#include "Core/Store/History/ProjectSidecarStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

QStringList names(const QList<Subclip>& list)
{
    QStringList result;
    for (const Subclip& s : list)
        result << s.name + u'@' + QString::number(s.sourceInFrame);
    return result;
}

TEST(SubclipStore, SubclipsTravelWithTheProjectPackage)
{
    auto dir = makeTempDir();
    const QString package = dir->path() + u"/Film.oryn"_s;
    QDir().mkpath(package);
    {
        SubclipStore store(package);
        store.create(u"A"_s, 50, 80, {});
        store.create(u"A"_s, 10, 20, u"   "_s);
        store.create(u"B"_s, 0, 30, u"Wide"_s);
        store.create(u"A"_s, 50, 60, {});
        store.rename(store.subclips().first().id, u"Opening"_s);
        store.remove(u"not-there"_s);
    }
    SubclipStore reopened(package);
    EXPECT_TRUE(reopened.problems().isEmpty());
    EXPECT_EQ(names(reopened.subclipsFor(u"A"_s)), (QStringList{u"   @10"_s, u"Opening@50"_s, u"Subclip 3@50"_s}));
    EXPECT_EQ(names(reopened.subclipsFor(u"B"_s)), QStringList{u"Wide@0"_s});
    EXPECT_TRUE(reopened.subclipsFor(QString()).isEmpty());
    reopened.remove(reopened.subclipsFor(u"A"_s).first().id);
    EXPECT_EQ(reopened.create(u"A"_s, 0, 5, {}).name, u"Subclip 3"_s)
        << "the default counts the asset's present subclips";
}

TEST(SubclipStore, AnUnreadableFileIsSetAsideNotOverwritten)
{
    auto dir = makeTempDir();
    const QString package = dir->path() + u"/Film.oryn"_s;
    ProjectSidecarStore sidecar(package);
    QDir().mkpath(sidecar.folder());
    QFile bad(sidecar.folder() + u"/subclips.json"_s);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"([{"id":"X","name":"Kept","parentAssetID":"A","sourceInFrame":"ten"}])");
    bad.close();
    SubclipStore store(package);
    EXPECT_FALSE(store.problems().isEmpty());
    EXPECT_TRUE(store.subclips().isEmpty());
    store.create(u"A"_s, 0, 10, {});
    QFile aside(sidecar.folder() + u"/subclips-unreadable.json"_s);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_TRUE(aside.readAll().contains("Kept"));
}

TEST(SubclipStore, TimecodeCountsWholeFramesPerSecond)
{
    const struct {
        qint64 frame;
        double fps;
        const char* text;
    } cases[] = {{0, 30, "00:00:00"},     {45, 30, "00:01:15"},      {1830, 30, "01:01:00"},
                 {30, 29.97, "00:01:00"}, {216000, 30, "120:00:00"}, {75, 1.5, "00:37:01"},
                 {75, 0.5, "01:15:00"},   {50, 25, "00:02:00"},      {10, std::nan(""), "00:10:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(Subclip::timecode(c.frame, c.fps), QString::fromLatin1(c.text)) << c.frame << " at " << c.fps;
}

} // namespace
} // namespace oryn::test
