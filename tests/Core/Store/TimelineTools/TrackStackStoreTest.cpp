#include "Core/Store/TimelineTools/TrackStackStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

QStringList names(const TrackStackStore& s)
{
    QStringList out;
    for (const VideoTrack& v : s.videoTracks())
        out.append(v.name);
    for (const AudioTrack& a : s.audioTracks())
        out.append(a.name);
    return out;
}

TEST(TrackStack, NewTracksAreNamedPerStackAndPerRole)
{
    TrackStackStore s;
    EXPECT_TRUE(s.showRoles());
    EXPECT_TRUE(s.showLevels());
    for (int i = 0; i < 3; ++i)
        s.addVideoTrack();
    for (const TrackRole r :
         {TrackRole::dialogue, TrackRole::music, TrackRole::dialogue, TrackRole::natural, TrackRole::roomTone})
        s.addAudioTrack(r);
    EXPECT_EQ(names(s),
              (QStringList{u"Connected V1"_s, u"Connected V2"_s, u"Connected V3"_s, u"Dialogue 1"_s, u"Music 1"_s,
                           u"Dialogue 2"_s, u"Natural Sound 1"_s, u"Room Tone 1"_s}));
    const AudioTrack& a = s.audioTracks()[0];
    EXPECT_EQ(a.id.size(), 36);
    EXPECT_EQ(a.id, a.id.toUpper());
    EXPECT_NE(a.id, s.audioTracks()[1].id);
    EXPECT_EQ(s.videoTracks()[0].blendMode, u"Normal");
    EXPECT_EQ(a.volume, 0.0);
    EXPECT_TRUE(a.isExpanded);
}

TEST(TrackStack, SoloIsAdditiveAndMuteWins)
{
    TrackStackStore s;
    for (int i = 0; i < 3; ++i)
        s.addAudioTrack(TrackRole::music);
    const QString a = s.audioTracks()[0].id, b = s.audioTracks()[1].id;
    QSignalSpy changed(&s, &TrackStackStore::changed);
    s.toggleSolo(a);
    s.toggleSolo(b);
    s.toggleSolo(QStringLiteral("no such track"));
    EXPECT_EQ(changed.size(), 2);
    ASSERT_TRUE(s.hasSoloedAudio());
    const auto effective = [&](int i) {
        return TrackStackStore::isEffectiveMuted(s.audioTracks()[i], s.hasSoloedAudio());
    };
    EXPECT_FALSE(effective(0));
    EXPECT_FALSE(effective(1));
    EXPECT_TRUE(effective(2));
    s.toggleMute(a);
    EXPECT_TRUE(effective(0)); // muted and soloed: muted
    s.toggleSolo(a);
    s.toggleSolo(b);
    EXPECT_FALSE(s.hasSoloedAudio());
    EXPECT_TRUE(effective(0));
    EXPECT_FALSE(effective(2));
}

TEST(TrackStack, ReadoutsAndLevelBounds)
{
    struct Case {
        double value;
        const char* volume;
        const char* pan;
    };
    // Pans outside ±1 are not offered; readouts below show the slider's values.
    const Case cases[] = {{-30, "-30dB", "3000L"}, {0, "0dB", "C"},      {-0.3, "-0dB", "30L"},
                          {6, "6dB", "600R"},      {-1, "-1dB", "100L"}, {0.004, "0dB", "0R"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TrackStackStore::volumeText(c.value), QLatin1String(c.volume)) << c.value;
        EXPECT_EQ(TrackStackStore::panText(c.value), QLatin1String(c.pan)) << c.value;
    }
    EXPECT_EQ(TrackStackStore::panText(-0.25), u"25L");
    TrackStackStore s;
    s.addAudioTrack(TrackRole::effects);
    const QString id = s.audioTracks()[0].id;
    s.editAudioTrack(id, [](AudioTrack& t) {
        t.volume = 40;
        t.pan = -7;
    });
    EXPECT_EQ(s.audioTracks()[0].volume, 6.0);
    EXPECT_EQ(s.audioTracks()[0].pan, -1.0);
    s.editAudioTrack(id, [](AudioTrack& t) { t.volume = std::numeric_limits<double>::quiet_NaN(); });
    EXPECT_EQ(s.audioTracks()[0].volume, 6.0);
}

TEST(TrackStack, SelectionsAreIndependentAndStay)
{
    TrackStackStore s;
    s.addVideoTrack();
    s.addAudioTrack(TrackRole::dialogue);
    s.selectVideo(s.videoTracks()[0].id);
    s.selectAudio(s.audioTracks()[0].id);
    QSignalSpy changed(&s, &TrackStackStore::changed);
    s.selectAudio(s.audioTracks()[0].id);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(s.selectedVideoId(), s.videoTracks()[0].id);
    EXPECT_EQ(s.selectedAudioId(), s.audioTracks()[0].id);
}

} // namespace
} // namespace oryn
