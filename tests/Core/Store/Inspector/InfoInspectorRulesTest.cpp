// The info inspector's value rules, as tables of the cases users meet.

#include "Core/Store/Inspector/InfoInspectorRules.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using R = InfoInspectorRules;

TEST(InfoInspectorRules, Timecodes)
{
    struct Case {
        qint64 frames;
        double fps;
        const char* expected;
    };
    for (const Case& c : {Case{90061, 30, "00:50:02:01"}, Case{90061, 29.97, "00:50:02:01"}, Case{0, 30, "00:00:00:00"},
                          Case{45, 0.5, "00:00:45:00"}, Case{77760005, 30, "720:00:00:05"}})
        EXPECT_EQ(R::durationLabel(c.frames, c.fps), c.expected) << c.frames << " @ " << c.fps;

    // The panel header counts as the toolbar does too.
    const auto header = [](qint64 frames, double fps) {
        Clip clip;
        clip.durationFrames = frames;
        return R::clipDurationLabel(clip, fps);
    };
    EXPECT_EQ(header(3725, 25), "00:02:29:00");
    EXPECT_EQ(header(90, 29.97), "00:00:03:00");
    EXPECT_EQ(header(100LL * 3600 * 25, 25), "100:00:00:00");
    EXPECT_EQ(header(7, 0), "00:00:07:00");
    EXPECT_EQ(R::clipDurationLabel(std::nullopt, 30), "");
}

TEST(InfoInspectorRules, FileSizes)
{
    struct Case {
        qint64 bytes;
        const char* expected;
    };
    for (const Case& c :
         {Case{500, "0 KB"}, Case{1000, "1 KB"}, Case{1536, "2 KB"}, Case{1048575, "1024 KB"}, Case{1048576, "1.0 MB"},
          Case{1073741823, "1024.0 MB"}, Case{1073741824, "1.00 GB"}, Case{0, "\u2014"}})
        EXPECT_EQ(R::fileSizeLabel(c.bytes), QString::fromUtf8(c.expected)) << c.bytes;

    const auto dir = test::makeTempDir();
    const QString empty = dir->path() + QStringLiteral("/empty.mov");
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(R::fileSizeLabelFor(empty), QStringLiteral("\u2014"));
    EXPECT_EQ(R::fileSizeLabelFor(dir->path() + QStringLiteral("/missing.mov")), QStringLiteral("\u2014"));
    EXPECT_EQ(R::fileSizeLabelFor(dir->path()), QStringLiteral("\u2014")); // a folder has no file size
}

TEST(InfoInspectorRules, ProbesFromTheAssetRecord)
{
    struct Case {
        std::optional<QString> codec;
        std::optional<qint64> height;
        std::optional<qint64> channels;
        const char* colorSpace;
        const char* bitDepth;
        const char* sampleRate;
    };
    const QList<Case> cases{
        {QStringLiteral("S-Log3 RAW"), 2160, 2, "Log", "12-bit", "48000 Hz"},
        {QStringLiteral("H.264"), 2160, 0, "Rec. 2020", "8-bit", "\u2014"},
        {QStringLiteral("H.264"), 1080, std::nullopt, "Rec. 709", "8-bit", "\u2014"},
        {std::nullopt, std::nullopt, 1, "Rec. 709", "8-bit", "48000 Hz"},
        {QStringLiteral("HEVC"), 1080, 2, "Rec. 709", "10-bit", "48000 Hz"},
        {QStringLiteral("x265"), 1080, 2, "Rec. 709", "10-bit", "48000 Hz"},
        {QStringLiteral("ProRes 4444"), 1080, std::nullopt, "Rec. 709", "12-bit", "48000 Hz"},
        {QStringLiteral("ProRes 422 HQ"), 1080, 0, "Rec. 709", "12-bit", "48000 Hz"},
        {QStringLiteral("ProRes 422"), 1080, 0, "Rec. 709", "10-bit", "48000 Hz"},
        {QStringLiteral("Canon RAW"), 1080, 0, "Camera Raw", "12-bit", "\u2014"},
    };
    for (const Case& c : cases) {
        MediaAsset asset;
        asset.codec = c.codec;
        asset.height = c.height;
        asset.audioChannels = c.channels;
        SCOPED_TRACE(c.codec.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(R::probeColorSpace(asset), QString::fromUtf8(c.colorSpace));
        EXPECT_EQ(R::probeBitDepth(asset), QString::fromUtf8(c.bitDepth));
        EXPECT_EQ(R::probeAudioSampleRate(asset), QString::fromUtf8(c.sampleRate));
    }
}

TEST(InfoInspectorRules, MediaRowsBadgesAndConformWarning)
{
    EXPECT_EQ(R::frameRateLabel(30), "30.0 fps");
    EXPECT_EQ(R::frameRateLabel(29.97), "29.97 fps");
    EXPECT_EQ(R::frameRateBadge(23.976), "24 fps");
    EXPECT_EQ(R::frameRateBadge(59.94), "60 fps");
    EXPECT_EQ(R::frameRateBadge(120), "1.2e+02 fps");
    EXPECT_EQ(R::channelBadge(0), "");
    EXPECT_EQ(R::channelBadge(1), "Mono");
    EXPECT_EQ(R::channelBadge(2), "Stereo");
    EXPECT_EQ(R::channelBadge(6), "6ch");
    EXPECT_EQ(R::speedLabel(1.0), std::nullopt);
    EXPECT_EQ(R::speedLabel(std::nullopt), std::nullopt);
    EXPECT_EQ(R::speedLabel(0.5), QStringLiteral("50%"));
    EXPECT_EQ(R::speedLabel(-2), QStringLiteral("\u21A9 200%"));
    EXPECT_EQ(R::typeName(NLEClipType::multicam), "Multicam");
    EXPECT_EQ(R::folderName(QStringLiteral("/Volumes/Media/Day1/clip.mov")), "Day1");

    MediaAsset asset;
    asset.frameRate = 29.97;
    asset.width = 1920;
    asset.height = 800;
    EXPECT_FALSE(R::spatialConform(asset, 30, 1920, 1080).shows()); // heights are not compared
    const SpatialConform rate = R::spatialConform(asset, 25, 1920, 1080);
    EXPECT_TRUE(rate.rateMismatch);
    EXPECT_EQ(rate.rateLine, QStringLiteral("Clip: 29.97 fps \u00B7 Timeline: 25 fps"));
    asset.width = 3840;
    asset.height = 2160;
    asset.frameRate = 30;
    EXPECT_EQ(R::spatialConform(asset, 30, 1920, 1080).sizeLine,
              QStringLiteral("Clip: 3840\u00D72160 \u00B7 Timeline: 1920\u00D71080"));
    asset.width.reset();
    EXPECT_FALSE(R::spatialConform(asset, 30, 1920, 1080).shows());
    EXPECT_EQ(R::formatLabel(asset), QStringLiteral("\u2014\u00D72160"));
}

TEST(InfoInspectorRules, NameAndKeywordCommits)
{
    EXPECT_EQ(R::committedName(QStringLiteral("  Interview A  "), QStringLiteral("Clip 1")),
              QStringLiteral("Interview A"));
    EXPECT_EQ(R::committedName(QStringLiteral("   "), QStringLiteral("Clip 1")), std::nullopt);
    EXPECT_EQ(R::committedName(QStringLiteral("Clip 1"), QStringLiteral("Clip 1")), std::nullopt);
    EXPECT_EQ(R::committedName(QStringLiteral("clip 1"), QStringLiteral("Clip 1")), QStringLiteral("clip 1"));
    // Precomposed and combining forms are the same name.
    EXPECT_EQ(R::committedName(QStringLiteral("Cafe\u0301"), QStringLiteral("Caf\u00E9")), std::nullopt);

    Clip clip;
    clip.editDetails().keywords = QList<QString>{"interview"};
    EXPECT_EQ(R::keywordsAfterAdding(clip, QStringLiteral("  interview \n")), (QList<QString>{"interview"}));
    EXPECT_EQ(R::keywordsAfterAdding(clip, QStringLiteral("Interview")), (QList<QString>{"interview", "Interview"}));
    EXPECT_EQ(R::keywordsAfterAdding(clip, QStringLiteral(" \n")), std::nullopt);
    EXPECT_EQ(R::keywordsAfterAdding(std::nullopt, QStringLiteral("x")), (QList<QString>{"x"}));
    clip.editDetails().keywords = QList<QString>{"a", "b", "c", "b"};
    EXPECT_EQ(R::keywordsAfterRemoving(clip, QStringLiteral("b")), (QList<QString>{"a", "c"}));
}

TEST(InfoInspectorRules, LabelRatingAndRoleChoicesToggle)
{
    Clip clip;
    clip.editDetails().colorLabel = QStringLiteral("green");
    EXPECT_EQ(R::swatchChoice(clip, QStringLiteral("green")), std::nullopt);
    EXPECT_EQ(R::swatchChoice(clip, QStringLiteral("blue")), QStringLiteral("blue"));
    clip.editDetails().rating = 3;
    EXPECT_EQ(R::starTooltip(3, clip.details().rating), "Clear rating");
    EXPECT_EQ(R::starTooltip(1, clip.details().rating), "1 star");
    EXPECT_EQ(R::starTooltip(5, clip.details().rating), "5 stars");
    EXPECT_EQ(R::starChoice(3, clip.details().rating), std::nullopt);
    EXPECT_EQ(R::starChoice(5, clip.details().rating), 5);
    EXPECT_EQ(R::ratingName(3), "Good");
    EXPECT_EQ(R::ratingName(9), "Reject");

    EXPECT_EQ(R::roleText(std::nullopt), "Unassigned");
    clip.editDetails().semanticRole = QStringLiteral("broll");
    EXPECT_EQ(R::roleText(clip), "B-Roll");
    EXPECT_EQ(R::currentMenuRole(clip), "broll");
    clip.editDetails().semanticRole = QString();
    EXPECT_EQ(R::roleText(clip), "");
    EXPECT_EQ(R::currentMenuRole(clip), "unassigned");
    clip.editDetails().semanticRole = QStringLiteral("voiceover");
    EXPECT_EQ(R::currentMenuRole(clip), "");
    clip.editDetails().relationshipType = ClipRelationshipType::syncLocked;
    EXPECT_EQ(R::relationshipText(clip), "Synclocked");
    EXPECT_EQ(R::splitEditText(-12), "J-Cut (12f lead)");
    EXPECT_EQ(R::splitEditText(0), "L-Cut (0f trail)");
}

TEST(InfoInspectorRules, AuditionTakesMarkersAndTranscript)
{
    Clip clip;
    EXPECT_EQ(R::takeLine(clip, 0), "Take 1 of 2");
    clip.editDetails().auditionPickIndex = 2;
    EXPECT_EQ(R::takeLine(clip, 3), "Take 3 of 3");

    Timeline t;
    t.auditionGroups = {{QStringLiteral("g"), {}, {"x", "y", "z", "v", "w"}, 0, {}},
                        {QStringLiteral("g"), {}, {"x"}, 0, {}}};
    EXPECT_EQ(R::auditionTakeCount(clip, t), 0); // no group id
    clip.editDetails().auditionGroupID = QStringLiteral("g");
    EXPECT_EQ(R::auditionTakeCount(clip, t), 5); // the first group of that id decides
    EXPECT_EQ(R::auditionTakeCount(clip, std::nullopt), 0);
    clip.editDetails().auditionGroupID = QStringLiteral("other");
    EXPECT_EQ(R::auditionTakeCount(clip, t), 0);

    QList<Marker> markers(3);
    markers[0].id = "m300";
    markers[0].frame = 300;
    markers[1].id = "first100";
    markers[1].frame = 100;
    markers[2].id = "second100";
    markers[2].frame = 100;
    const QList<Marker> sorted = R::sortedClipMarkers(markers);
    EXPECT_EQ(sorted[0].id, "first100");
    EXPECT_EQ(sorted[1].id, "second100");
    EXPECT_EQ(sorted[2].id, "m300");

    clip.timelineStartFrame = 1500;
    Marker m;
    m.frame = 2250;
    EXPECT_EQ(R::markerTimelineFrame(clip, m), 3750);
    EXPECT_EQ(R::markerTime(3750, 25), "0:02:30");
    EXPECT_EQ(R::markerTime(108000, 30), "1:00:00");
    EXPECT_EQ(R::markerKindSymbol(MarkerKind::todoCompleted), "checkmark.square.fill");
    EXPECT_NEAR(R::markerKindColor(MarkerKind::todoCompleted).alphaF(), 0.5, 0.01);

    EXPECT_EQ(R::transcriptStatus(0), "No transcript");
    EXPECT_EQ(R::transcriptStatus(1), "1 word");
    EXPECT_EQ(R::transcriptStatus(2), "2 words");
}

} // namespace
} // namespace oryn
