#include "Core/Engine/Audio/BuiltinSoundGenerator.h"
#include "Core/Engine/Audio/BeatDetectionResult.h"
#include "Core/Engine/Audio/ORYNBeatDetector.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using Kind = BuiltinSoundRecipe::Kind;

BuiltinSoundRecipe recipe(Kind kind, double seconds, bool loop = false)
{
    BuiltinSoundRecipe r;
    r.kind = kind;
    r.seed = QStringLiteral("entry-") + QString::number(int(kind));
    r.durationSeconds = seconds;
    r.loop = loop;
    return r;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BuiltinSoundGenerator, EveryKindHasItsLengthToTheSampleAndItsPeakBelowMinusOneDBFS)
{
    const std::pair<Kind, double> cases[] = {
        {Kind::whoosh, 1.2}, {Kind::riser, 4.0},   {Kind::hit, 1.5},      {Kind::click, 0.05},
        {Kind::beep, 0.5},   {Kind::stinger, 2.5}, {Kind::roomTone, 6.0}, {Kind::rain, 5.0},
        {Kind::wind, 5.0},   {Kind::traffic, 8.0}, {Kind::cafe, 6.0},     {Kind::musicBed, 8.0},
    };
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    for (const auto& [kind, seconds] : cases) {
        const InterleavedAudio audio = BuiltinSoundGenerator::render(recipe(kind, seconds));
        EXPECT_EQ(audio.sampleRate, 48000);
        EXPECT_EQ(audio.channels, 2);
        EXPECT_NEAR(double(audio.frameCount()) / 48000.0, seconds, 0.001) << int(kind);
        float peak = 0;
        for (const float s : audio.samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, ceiling) << int(kind);
        EXPECT_GT(peak, 0.5) << int(kind) << ": the sound is there";
    }
}

TEST(BuiltinSoundGenerator, ARecipeGivesTheSameBytesEveryTimeAndAnotherSeedOtherSound)
{
    auto one = test::makeTempDir(), two = test::makeTempDir();
    for (const Kind kind : {Kind::whoosh, Kind::rain, Kind::cafe, Kind::musicBed}) {
        const auto a = BuiltinSoundGenerator::fileFor(recipe(kind, 3.0), one->path());
        const auto b = BuiltinSoundGenerator::fileFor(recipe(kind, 3.0), two->path());
        ASSERT_TRUE(a && b) << int(kind);
        EXPECT_EQ(bytesOf(*a), bytesOf(*b)) << int(kind);
        EXPECT_EQ(BuiltinSoundGenerator::fileFor(recipe(kind, 3.0), one->path()), a) << "made once, then reused";
    }
    BuiltinSoundRecipe other = recipe(Kind::whoosh, 3.0);
    other.seed = QStringLiteral("another entry");
    EXPECT_NE(BuiltinSoundGenerator::render(other).samples,
              BuiltinSoundGenerator::render(recipe(Kind::whoosh, 3.0)).samples);
}

TEST(BuiltinSoundGenerator, MusicBedsPlayAtTheirTempo)
{
    auto dir = test::makeTempDir();
    for (const double bpm : {100.0, 120.0, 128.0}) {
        BuiltinSoundRecipe r = recipe(Kind::musicBed, 20.0, true);
        r.bpm = bpm;
        r.key = QStringLiteral("F#m");
        const auto path = BuiltinSoundGenerator::fileFor(r, dir->path());
        ASSERT_TRUE(path) << path.error().toStdString();
        const BeatDetectionResult beats = ORYNBeatDetector::detect(*path, 25.0);
        EXPECT_NEAR(beats.bpm, bpm, 0.5);
    }
}

TEST(BuiltinSoundGenerator, LoopsRunFromTheirEndIntoTheirStartWithoutAJump)
{
    for (const Kind kind : {Kind::musicBed, Kind::roomTone, Kind::rain, Kind::wind}) {
        const InterleavedAudio audio = BuiltinSoundGenerator::render(recipe(kind, 6.0, true));
        const qint64 n = audio.frameCount();
        for (int c = 0; c < 2; ++c) {
            std::vector<double> steps;
            for (qint64 i = 0; i + 1 < n; ++i)
                steps.push_back(std::abs(double(audio.samples[(i + 1) * 2 + c]) - audio.samples[i * 2 + c]));
            std::sort(steps.begin(), steps.end());
            const double usual = steps[size_t(double(steps.size()) * 0.999)];
            const double seam = std::abs(double(audio.samples[c]) - audio.samples[(n - 1) * 2 + c]);
            EXPECT_LE(seam, usual) << int(kind) << " channel " << c;
        }
    }
}

} // namespace
} // namespace oryn
