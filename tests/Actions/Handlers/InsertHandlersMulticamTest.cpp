#include "Actions/Handlers/SourceInsertHandlers.h"
#include "Actions/PanelHandlerFixture.h"
#include "Core/Engine/Audio/AudioSyncOffset.h"
#include "Core/Models/Media/MediaAsset.h"
#include "support/MediaFixtures.h"

#include <cmath>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Three cameras of one moment, made by ffmpeg from one pink-noise "room": the
// reference, one that started 0.7 s earlier (its sound delayed) at 44.1 kHz and one
// that started 1.2 s later (its sound trimmed) at 48 kHz. Their offsets are
// measured from the sound and the angles placed from them: one moment of the
// room must land on one timeline frame in every angle.
class InsertHandlersMulticam : public PanelHandlerTest {
protected:
    MediaFixtures fixtures{fixtureCacheDir()};

    QString angle(const QString& tag, const QString& shift, int rate)
    {
        return fixtures.make(QStringLiteral("multicam_%1_v1.wav").arg(tag), [=](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=9:c=pink:seed=11:a=0.3", "-af",
                                          shift + QStringLiteral(",atrim=end=7"), "-ar", QString::number(rate), "-c:a",
                                          "pcm_s16le", out});
        });
    }
};

TEST_F(InsertHandlersMulticam, OneSoundLandsOnOneTimelineFrameInEveryAngle)
{
    struct Angle {
        QString id;
        QString path;
        double trueLeadSeconds; // how much later than the reference it started
    };
    const QList<Angle> angles{
        {u"REF"_s, angle(u"ref"_s, u"anull"_s, 48000), 0.0},
        {u"EARLY"_s, angle(u"early"_s, u"adelay=700:all=1"_s, 44100), -0.7},
        {u"LATE"_s, angle(u"late"_s, u"atrim=start=1.2,asetpts=PTS-STARTPTS"_s, 48000), 1.2},
    };
    const double rate = 30;
    QList<MediaAsset> assets;
    QList<std::pair<QString, qint64>> offsets;
    for (const Angle& a : angles) {
        ASSERT_FALSE(a.path.isEmpty());
        MediaAsset asset;
        asset.id = a.id;
        asset.name = a.id;
        asset.filePath = a.path;
        asset.type = NLEMediaAssetType::audio;
        asset.durationFrames = 210;
        asset.frameRate = rate;
        assets.append(asset);
        const auto match = AudioSyncOffset::findInFiles(angles.first().path, a.path, 5.0);
        ASSERT_TRUE(match.has_value()) << match.error().toStdString();
        ASSERT_TRUE(match->has_value()) << a.id.toStdString();
        EXPECT_NEAR((*match)->offsetSeconds, a.trueLeadSeconds, 1.0 / rate) << a.id.toStdString();
        offsets.append({a.id, qint64(std::lround((*match)->offsetSeconds * rate))});
    }
    Timeline t = timeline(u"T"_s, {clip(u"main"_s, 0, 600)});
    t.frameRate = rate;
    open(t, assets);
    store->seek(90);
    SourceInsertHandlers::createMulticam(context(), offsets, u"Cams"_s);

    const Timeline placed = now();
    ASSERT_EQ(placed.connectedClips.size(), 3);
    // A moment 3 s into the reference recording; in each angle it lies at 3 s minus
    // the angle's true lead, and the angle's clip shows that file frame at
    // start + (file frame - source in).
    QList<qint64> frames;
    for (qsizetype i = 0; i < angles.size(); ++i) {
        const Clip& c = placed.connectedClips.at(i);
        EXPECT_EQ(c.assetId, angles.at(i).id);
        const qint64 fileFrame = std::lround((3.0 - angles.at(i).trueLeadSeconds) * rate);
        ASSERT_GE(fileFrame, c.sourceInFrame);
        ASSERT_LT(fileFrame, c.sourceInFrame + c.durationFrames);
        frames.append(c.timelineStartFrame + fileFrame - c.sourceInFrame);
    }
    for (const qint64 frame : frames)
        EXPECT_NEAR(double(frame), double(frames.first()), 1.0) << "frames " << frames.first() << " " << frame;
    EXPECT_NEAR(double(frames.first()), 90.0 + 3.0 * rate, 1.0);
}

} // namespace
} // namespace oryn::test
