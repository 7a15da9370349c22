#include "Core/Models/Media/MediaAsset.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/FileSizeLabelCache.h"
#include "Media/Browser/RevealTarget.h"
#include "Media/ORYNAssetMetadata.h"
#include "Platform/Foundation/JobRegistry.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace oryn {
namespace {

TEST(AssetMetadataLabels, ResolutionTable)
{
    struct Case {
        std::optional<qint64> w, h;
        const char* label;
    };
    const QList<Case> cases{
        {1920, 1080, "1080p"}, {1080, 1920, "1080p"}, {3840, 2160, "4K"}, {7680, 4320, "8K"},
        {2560, 1440, "2.5K"},  {1280, 720, "720p"},   {854, 480, "480p"}, {853, 480, "853\u00d7480"},
        {7679, 10, "4K"},      {3839, 10, "2.5K"},    {1919, 10, "720p"}, {640, 360, "640\u00d7360"},
        {1920, {}, ""},        {{}, 1080, ""},        {0, 1080, ""},      {-5, 1080, ""},
        {1, 1, "1\u00d71"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ORYNAssetMetadata::resolutionLabel(c.w, c.h), QString::fromUtf8(c.label))
            << c.w.value_or(-1) << "x" << c.h.value_or(-1);
}

TEST(AssetMetadataLabels, CodecTable)
{
    struct Case {
        std::optional<QString> codec;
        const char* name;
    };
    const QList<Case> cases{
        {"H264", "H.264"},
        {"AVC1", "H.264"},
        {"avc", "H.264"},
        {"x265", "H.265"},
        {"HEV1", "HEV1"},
        {"mpeg", "MPEG"},
        {"ProRes 422 HQ", "ProRes"},
        {"apcn", "APCN"},
        {" h264", " H264"},
        {"dnxhr", "DNxHD"},
        {"mp4v", "MPEG-4"},
        {"vp9", "VP9"},
        {"av1", "AV1"},
        {QString(), ""},
        {std::nullopt, ""},
        {QString::fromUtf8("h\u00e9vc"), "H\u00c9VC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ORYNAssetMetadata::normalizeCodec(c.codec), QString::fromUtf8(c.name))
            << c.codec.value_or("<none>").toStdString();
}

TEST(AssetMetadataLabels, BadgeColours)
{
    EXPECT_EQ(ORYNAssetMetadata::resolutionBadgeColor("8K"), ZODColor::aiPurple());
    EXPECT_EQ(ORYNAssetMetadata::resolutionBadgeColor("4K"), ZODColor::orange());
    EXPECT_EQ(ORYNAssetMetadata::resolutionBadgeColor("2.5K"), ZODColor::yellow());
    EXPECT_EQ(ORYNAssetMetadata::resolutionBadgeColor("1080p"), ZODColor::accent());
    EXPECT_EQ(ORYNAssetMetadata::resolutionBadgeColor("720p"), ZODColor::teal());
    for (const char* other : {"4k", "480p", "640\u00d7360", ""})
        EXPECT_EQ(ORYNAssetMetadata::resolutionBadgeColor(QString::fromUtf8(other)), ZODColor::textSecondary())
            << other;
}

TEST(FileSizeLabels, FormatTable)
{
    struct Case {
        std::optional<qint64> bytes;
        const char* text;
    };
    const qint64 KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024;
    for (const Case& c : QList<Case>{{std::nullopt, "\u2014"},
                                     {0, "\u2014"},
                                     {-1, "\u2014"},
                                     {1, "0 KB"},
                                     {1536, "2 KB"},
                                     {MiB - 1, "1024 KB"},
                                     {MiB, "1.0 MB"},
                                     {GiB - 1, "1024.0 MB"},
                                     {GiB + GiB / 2, "1.50 GB"}})
        EXPECT_EQ(FileSizeLabelCache::format(c.bytes), QString::fromUtf8(c.text)) << c.bytes.value_or(-99);
}

TEST(FileSizeLabels, MeasuredOffTheGuiThreadOnceAndCached)
{
    auto dir = test::makeTempDir();
    const QString file = dir->path() + "/clip.mov";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3 * 1024 * 1024, 'x'));
    }
    const QString fifo = dir->path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    JobRegistry jobs(2);
    FileSizeLabelCache cache(&jobs);
    QSignalSpy ready(&cache, &FileSizeLabelCache::labelReady);
    for (const QString& path : QStringList{file, fifo, dir->path(), dir->path() + "/missing.mov"}) {
        EXPECT_EQ(cache.label(path), std::nullopt);
        EXPECT_EQ(cache.label(path), std::nullopt); // a second ask starts nothing new
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() == 4; }, 600'000));
    EXPECT_EQ(cache.label(file), QStringLiteral("3.0 MB"));
    for (const QString& path : QStringList{fifo, dir->path(), dir->path() + "/missing.mov"})
        EXPECT_EQ(cache.label(path), QString(QChar(0x2014))) << path.toStdString();
    EXPECT_EQ(ready.size(), 4);
    jobs.shutdown();
}

TEST(RevealTarget, OnlyExistingRegularLocalFiles)
{
    auto dir = test::makeTempDir();
    const QString file = dir->path() + "/a b.mp4";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString fifo = dir->path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    EXPECT_EQ(RevealTarget::forPath(file), QUrl::fromLocalFile(file));
    for (const QString& bad :
         QStringList{QString(), dir->path(), dir->path() + "/missing.mp4", fifo, QStringLiteral("a b.mp4"),
                     QStringLiteral("file://") + file, QStringLiteral("/dev/null")})
        EXPECT_EQ(RevealTarget::forPath(bad), std::nullopt) << bad.toStdString();

    MediaAsset a;
    a.id = "x";
    a.filePath = file;
    MediaAsset shadow = a;
    shadow.filePath = dir->path() + "/missing.mp4";
    EXPECT_EQ(RevealTarget::forAsset({a, shadow}, "x"), QUrl::fromLocalFile(file));
    EXPECT_EQ(RevealTarget::forAsset({shadow, a}, "x"), std::nullopt); // the first with that id decides
    EXPECT_EQ(RevealTarget::forAsset({a}, "y"), std::nullopt);
}

} // namespace
} // namespace oryn
