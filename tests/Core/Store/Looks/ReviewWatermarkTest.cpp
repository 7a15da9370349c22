// The review watermark settings: their JSON form, read back at launch, a damaged
// stored value kept aside, and logo files that are refused.
#include "Core/Store/Looks/WatermarkPreview.h"
#include "Core/Store/Looks/WatermarkStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TempDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kKey = u"oryn.watermark"_s;

TEST(ReviewWatermark, SettingsWriteTheirMembersAndReadStrictly)
{
    const WatermarkSettings defaults;
    const QByteArray text = *encodeJson(toJson(defaults));
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    // Ten members are written without a logo and eleven with one: an absent path is left out, not
    // written as null.
    EXPECT_EQ(o.size(), 10);
    EXPECT_FALSE(o.contains(u"logoPath"_s));
    EXPECT_EQ(o.value(u"type"_s).toString(), u"Text"_s);
    EXPECT_EQ(o.value(u"position"_s).toString(), u"Center"_s);
    EXPECT_EQ(o.value(u"fontSize"_s).toDouble(), 32);
    EXPECT_EQ(o.value(u"rotationDegrees"_s).toDouble(), -30);
    WatermarkSettings logo = defaults;
    logo.logoPath = u"/tmp/logo.png"_s;
    EXPECT_EQ(QJsonDocument::fromJson(*encodeJson(toJson(logo))).object().size(), 11);
    WatermarkSettings read;
    ASSERT_TRUE(fromJson(*parseJson(*encodeJson(toJson(logo))), read));
    EXPECT_EQ(read, logo);
    // Each text gets one flaw and remains well-formed JSON, so parseJson() still succeeds and the
    // refusal comes from fromJson(). A missing member is not filled with its default, and "text"
    // does not stand for "Text".
    QByteArray noRotation = text, caseName = text;
    noRotation.replace(R"(,"rotationDegrees":-30)", "");
    caseName.replace(R"("Text")", R"("text")");
    for (const QByteArray& bad : {noRotation, caseName}) {
        WatermarkSettings out;
        EXPECT_FALSE(fromJson(*parseJson(bad), out)) << bad.toStdString();
    }
    // One degree away from the default -30 is enough to make two settings unequal, so rotation
    // takes part in the comparison.
    WatermarkSettings rotated = defaults;
    rotated.rotationDegrees = -29;
    EXPECT_NE(rotated, defaults);
}

TEST(ReviewWatermark, SettingsSurviveARestart)
{
    test::TempDefaults defaults;
    {
        WatermarkStore store(*defaults);
        EXPECT_EQ(store.settings(), WatermarkSettings{});
        WatermarkSettings s;
        s.enabled = true;
        s.type = WatermarkType::diagonal;
        // The length is checked again after reopening, which shows that a long text is not
        // shortened on the way to disk or back.
        s.text = QString(10000, QLatin1Char('W'));
        s.position = WatermarkPosition::bottomRight;
        store.setSettings(s);
    }
    // A second defaults object on the same path reads the file itself. The first store is already
    // destroyed, so nothing can come from its memory.
    UserDefaults reopened(defaults.path);
    WatermarkStore store(reopened);
    EXPECT_TRUE(store.settings().enabled);
    EXPECT_EQ(store.settings().type, WatermarkType::diagonal);
    EXPECT_EQ(store.settings().text.size(), 10000);
    EXPECT_EQ(store.settings().position, WatermarkPosition::bottomRight);
}

TEST(ReviewWatermark, ADamagedStoredValueGivesTheDefaultsAndIsKeptAside)
{
    test::TempDefaults defaults;
    // This is valid JSON, but "Sparkle" is no known type. The whole value is given up for the
    // defaults; the readable "enabled" is not rescued.
    const QByteArray damaged = R"({"enabled":true,"type":"Sparkle"})";
    defaults->setData(kKey, damaged);
    WatermarkStore store(*defaults);
    EXPECT_EQ(store.settings(), WatermarkSettings{});
    WatermarkSettings s;
    s.enabled = true;
    store.setSettings(s);
    EXPECT_EQ(defaults->dataValue(kKey + u".unreadable"_s), damaged)
        << "the damaged value is copied aside before it is replaced";
}

TEST(ReviewWatermark, LogosThatAreNotSmallImagesAreRefused)
{
    test::TempDefaults defaults;
    WatermarkStore store(*defaults);
    const auto dir = test::makeTempDir();
    const QString text = dir->path() + u"/logo.png"_s;
    QFile fake(text);
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not an image");
    fake.close();
    const QString wide = dir->path() + u"/wide.png"_s;
    // One pixel over the side limit but only one pixel high, so the file stays small and the size
    // limit cannot be what refuses it.
    ASSERT_TRUE(QImage(16001, 1, QImage::Format_RGB32).save(wide));
    const QString big = dir->path() + u"/big.png"_s;
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(big));
    QFile grow(big);
    // ReadWrite keeps the image bytes, where WriteOnly would empty the file. Growing it to one
    // byte over the limit leaves a real PNG header in front, so the refusal is due to the file
    // size alone.
    ASSERT_TRUE(grow.open(QIODevice::ReadWrite));
    ASSERT_TRUE(grow.resize(WatermarkStore::kMaxLogoBytes + 1));
    grow.close();
    struct Case {
        QString path;
        QString message;
    };
    // The name ending in .png does not help the text file, since its content is looked at. A
    // folder gets the same message as a file that is no image.
    for (const Case& c : {Case{text, u"The logo must be a PNG or JPEG image file."_s},
                          Case{dir->path(), u"The logo must be a PNG or JPEG image file."_s},
                          Case{big, u"The logo is larger than 50 MB."_s},
                          Case{wide, u"The logo is larger than 16,000 pixels a side."_s}}) {
        EXPECT_EQ(store.chooseLogo(c.path), c.message) << c.path.toStdString();
        // A refused logo must leave the stored path unset, even though chooseLogo() has already
        // examined the file.
        EXPECT_FALSE(store.settings().logoPath.has_value());
    }
    const QString good = dir->path() + u"/good.png"_s;
    ASSERT_TRUE(QImage(64, 32, QImage::Format_RGB32).save(good));
    // An empty result means success; otherwise the returned text is the message to show.
    EXPECT_FALSE(store.chooseLogo(good).has_value());
    EXPECT_EQ(store.settings().logoPath, good);
}

TEST(ReviewWatermark, ThePreviewLinesColoursAndTiles)
{
    WatermarkSettings s;
    EXPECT_EQ(WatermarkPreview::lines(s), (QStringList{u"CONFIDENTIAL PREVIEW"_s, u"00:01:23:14"_s, u"2026-05-25"_s}));
    s.type = WatermarkType::timecode;
    // Switching both extra lines off does not empty the preview: the timecode type still shows its
    // timecode, and the text line is gone.
    s.showTimecode = false;
    s.showDate = false;
    EXPECT_EQ(WatermarkPreview::lines(s), QStringList{u"00:01:23:14"_s});
    EXPECT_EQ(WatermarkPreview::colourNamed(u"red"_s), QColor(Qt::red));
    // Colour names are matched with their case, and a name that is not recognised falls back to
    // white.
    EXPECT_EQ(WatermarkPreview::colourNamed(u"Red"_s), QColor(Qt::white));
    // The 36 centres fit a 6 by 6 grid of 20 by 10 tiles: the first centre is half a tile in, at
    // (10, 5), and the last is five tiles further each way, at (110, 55).
    const QList<QPointF> centres = WatermarkPreview::tileCentres(QSizeF(120, 60));
    ASSERT_EQ(centres.size(), 36);
    EXPECT_EQ(centres.front(), QPointF(10, 5));
    EXPECT_EQ(centres.back(), QPointF(110, 55));
}

} // namespace
} // namespace oryn
