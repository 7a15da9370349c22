// Every interchange writer that states a timeline's frame rate states it exactly:
// the rates the format's tables list in the tables' own text, any other rate as
// its exact frame duration, never that of its whole part (28.306 fps written as
// 1/28s came back at 28 fps, every clip a little earlier than it was).

#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/EDLExporter.h"
#include "Export/HandoffBundle.h"
#include "Export/InterchangeTime.h"
#include "Export/TimelineXMLExporter.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Export/TimelineXMLImporter.h"
#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

// A validator that never answers is a fault, not a slow machine.
constexpr int kValidatorBoundMs = 600'000;

/// The frame durations the format's tables give the rates they list.
const std::pair<double, const char*> kTableTexts[] = {
    {23.976, "1001/24000s"}, {24, "1/24s"}, {25, "1/25s"},          {29.97, "1001/30000s"}, {30, "1/30s"},
    {48, "1/48s"},           {50, "1/50s"}, {59.94, "1001/60000s"}, {60, "1/60s"},
};

struct UnlistedRate {
    double fps;
    const char* frameDuration;
};

// Each as the very double it is: 47.952 as typed is 5994/125 frames a second,
// and 30000/1001 × 4 as divided is 120000/1001.
const UnlistedRate kUnlisted[] = {
    {28.306, "500/14153s"},
    {12.5, "2/25s"},
    {47.952, "125/5994s"},
    {119.88, "25/2997s"},
    {1000, "1/1000s"},
    {29.99, "100/2999s"},
    {28.3064, "1250/35383s"},
    {15, "1/15s"},
    {30000.0 / 1001.0 * 4.0, "1001/120000s"},
    {48000.0 / 1001.0, "1001/48000s"},
};

Timeline timelineAt(double fps)
{
    Timeline timeline;
    timeline.frameRate = fps;
    timeline.durationFrames = 54'321;
    Clip clip;
    clip.id = QStringLiteral("c1");
    clip.name = QStringLiteral("Shot");
    clip.type = NLEClipType::video;
    clip.assetId = QStringLiteral("a1");
    clip.timelineStartFrame = 12'345;
    clip.durationFrames = 777;
    clip.sourceInFrame = 31;
    clip.sourceOutFrame = 31 + 777;
    timeline.primaryStoryline = {clip};
    return timeline;
}

QString documentAt(double fps)
{
    TimelineXMLHandoffConfig config;
    config.resolution = HandoffResolution::hd1080p;
    config.audioSampleRate = 48000;
    config.audioChannels = 2;
    return TimelineXMLExporter::buildXML(timelineAt(fps), config, QStringLiteral("Rates"));
}

QString attributeOf(const QString& xml, const char* element, const char* attribute)
{
    const QRegularExpression pattern(u'<' + QLatin1String(element) + u"\\b[^>]*\\b" + QLatin1String(attribute)
                                     + u"=\"([^\"]*)\"");
    return pattern.match(xml).captured(1);
}

bool validates(const QString& xml)
{
    const auto dir = test::makeTempDir();
    const QString path = dir->path() + QStringLiteral("/rates.fcpxml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0)
        return false;
    file.close();
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"),
                test::buildDir() + QStringLiteral("/fixtures/interchange/fcpxml-1.10-subset.dtd"), path});
    const bool finished = lint.waitForFinished(kValidatorBoundMs) && lint.exitStatus() == QProcess::NormalExit;
    EXPECT_TRUE(finished) << "xmllint did not run";
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAll().toStdString() << xml.toStdString();
    return finished && lint.exitCode() == 0;
}

/// The document written at `fps` reads back at `rate` exactly, its clip on the
/// frames it was written on.
void expectRoundTrip(double fps, const QString& frameDuration, InterchangeRate rate)
{
    const QString xml = documentAt(fps);
    EXPECT_EQ(attributeOf(xml, "format", "frameDuration"), frameDuration) << fps;
    EXPECT_TRUE(validates(xml)) << fps;
    const auto back = TimelineXMLImporter::importXML(xml.toUtf8());
    ASSERT_TRUE(back.has_value()) << fps;
    EXPECT_EQ(back->timeline.frameRate, rate.fps()) << fps;
    EXPECT_EQ(RationalFrameRate::fromFramesPerSecond(back->timeline.frameRate),
              RationalFrameRate::fromFramesPerSecond(fps))
        << fps;
    const Clip* clip = nullptr;
    for (const Clip& c : back->timeline.primaryStoryline)
        if (c.type == NLEClipType::video)
            clip = &c;
    ASSERT_NE(clip, nullptr) << fps;
    EXPECT_EQ(clip->timelineStartFrame, 12'345) << fps;
    EXPECT_EQ(clip->durationFrames, 777) << fps;
    EXPECT_EQ(back->timeline.durationFrames, 54'321) << fps;
}

TEST(ExactFrameDurations, ListedRatesKeepTheTablesTextAndReadBackAtTheirRate)
{
    const QList<double> listed = TimelineXMLExporter::listedFrameRates();
    ASSERT_EQ(listed.size(), qsizetype(std::size(kTableTexts))) << "a listed rate without its table text here";
    for (const double fps : listed) {
        const auto* text = std::find_if(std::begin(kTableTexts), std::end(kTableTexts),
                                        [&](const auto& row) { return row.first == fps; });
        ASSERT_NE(text, std::end(kTableTexts)) << fps;
        const QString frameDuration = QString::fromLatin1(text->second);
        EXPECT_EQ(TimelineXMLExporter::xmlFrameDuration(fps), frameDuration) << fps;
        const auto rate = parseInterchangeRate(frameDuration);
        ASSERT_TRUE(rate) << fps;
        expectRoundTrip(fps, frameDuration, *rate);
    }
}

TEST(ExactFrameDurations, UnlistedRatesAreWrittenAsTheirExactFrameDuration)
{
    for (const UnlistedRate& unlisted : kUnlisted) {
        const QString frameDuration = QString::fromLatin1(unlisted.frameDuration);
        const auto rate = parseInterchangeRate(frameDuration);
        ASSERT_TRUE(rate) << unlisted.fps;
        EXPECT_EQ(TimelineXMLExporter::xmlFrameDuration(unlisted.fps), frameDuration) << unlisted.fps;
        EXPECT_EQ(rate->fps(), unlisted.fps) << "the same double, exactly";
        expectRoundTrip(unlisted.fps, frameDuration, *rate);
        // Times count that rate's frames: 2 frames last 2 frame durations.
        EXPECT_EQ(TimelineXMLExporter::xmlTime(2, unlisted.fps),
                  QString::number(2 * rate->den) + u'/' + QString::number(rate->num) + u's');
        // No format name claims a rate it is not.
        const QString name = TimelineXMLExporter::xmlFormatName(HandoffResolution::hd1080p, unlisted.fps);
        if (rate->den == 1) {
            EXPECT_EQ(name, u"FFVideoFormat1080p" + QString::number(rate->num));
        } else {
            EXPECT_TRUE(name.isEmpty()) << name.toStdString();
        }
    }
}

// The other writers that state a rate: the hand-off files write the timeline's
// own rate, and the EDL's time codes count that rate's frames, so that each
// reads back to the frame it was written for.
TEST(ExactFrameDurations, EveryWriterThatStatesARateStatesItExactly)
{
    QList<double> rates = TimelineXMLExporter::listedFrameRates();
    for (const UnlistedRate& unlisted : kUnlisted)
        rates.append(unlisted.fps);
    for (const double fps : rates) {
        const Timeline timeline = timelineAt(fps);
        HandoffBundleRequest request;
        request.timeline = timeline;
        request.projectName = QStringLiteral("Rates");
        const std::pair<const char*, Json> documents[] = {
            {"motion project", HandoffBundle::motionProject(QStringLiteral("Rates"), timeline, 1920, 1080)},
            {"encoder job", HandoffBundle::encoderJob(request, QString())},
            {"audio manifest", HandoffBundle::audioManifest(timeline, {})},
        };
        for (const auto& [what, json] : documents) {
            const auto text = encodeJson(json);
            ASSERT_TRUE(text.has_value()) << what;
            const auto back = parseJson(*text);
            ASSERT_TRUE(back.has_value()) << what;
            EXPECT_EQ(back->at("frameRate").get<double>(), fps) << what << " at " << fps;
        }
        // An EDL names no rate; its time codes count the rate's frames (drop-frame
        // where the rate has it).
        const RationalFrameRate rate = RationalFrameRate::fromFramesPerSecond(fps);
        const bool drop = rate.supportsDropFrame();
        const QString edl = EDLExporter::generate(timeline, QStringLiteral("Rates"));
        const QString recordIn = EDLExporter::timecode(12'345, fps, drop);
        EXPECT_TRUE(edl.contains(recordIn)) << fps << "\n" << edl.toStdString();
        EXPECT_EQ(Timecode::parse(recordIn, drop ? TimecodeFormat::hmsfDrop : TimecodeFormat::hmsf, rate), 12'345)
            << fps;
    }
}

} // namespace
} // namespace oryn
