/*
 * Renders the built-in sounds from recipes and checks what a listener or a cache would notice:
 * length, level, repeatability, tempo and a seamless loop. A recipe is either rendered to samples
 * in memory or turned into a file in a given folder, where a second request returns the same path.
 * To show that the café does not depend on state within one process, the test program starts
 * itself again with an environment variable that switches on a helper test, then compares the two
 * files byte by byte.
 */
#include "Core/Engine/Audio/BuiltinSoundGenerator.h"
#include "Core/Engine/Audio/BeatDetectionResult.h"
#include "Core/Engine/Audio/ORYNBeatDetector.h"
#include "Core/Engine/Audio/SpokenBabble.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using Kind = BuiltinSoundRecipe::Kind;

// The seed follows from the kind alone, so two calls with the same arguments describe the same
// sound. Tests that need another seed, tempo or key change the returned recipe.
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
    // Converts -1 dBFS to a linear amplitude: 10^(-1/20) is about 0.891.
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    for (const auto& [kind, seconds] : cases) {
        const InterleavedAudio audio = BuiltinSoundGenerator::render(recipe(kind, seconds));
        EXPECT_EQ(audio.sampleRate, 48000);
        EXPECT_EQ(audio.channels, 2);
        EXPECT_NEAR(double(audio.frameCount()) / 48000.0, seconds, 0.001) << int(kind);
        float peak = 0;
        // The samples are interleaved, so one pass over them covers both channels. The lower bound
        // that follows is needed because pure silence would satisfy the ceiling.
        for (const float s : audio.samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, ceiling) << int(kind);
        EXPECT_GT(peak, 0.5) << int(kind) << ": the sound is there";
    }
}

TEST(BuiltinSoundGenerator, ARecipeGivesTheSameBytesEveryTimeAndAnotherSeedOtherSound)
{
    // Two folders force two separate renderings; with one, the second request would be answered by
    // the file already made and the comparison would prove nothing.
    auto one = test::makeTempDir(), two = test::makeTempDir();
    for (const Kind kind : {Kind::whoosh, Kind::rain, Kind::cafe, Kind::musicBed}) {
        const auto a = BuiltinSoundGenerator::fileFor(recipe(kind, 3.0), one->path());
        const auto b = BuiltinSoundGenerator::fileFor(recipe(kind, 3.0), two->path());
        ASSERT_TRUE(a && b) << int(kind);
        EXPECT_EQ(bytesOf(*a), bytesOf(*b)) << int(kind);
        EXPECT_EQ(BuiltinSoundGenerator::fileFor(recipe(kind, 3.0), one->path()), a) << "made once, then reused";
    }
    // The seed is the one difference between the two recipes compared here, so differing samples
    // must come from it.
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
        // The tempo is measured from the finished audio file by the beat detector, not read back
        // from the recipe, so the beats have to be audible where the recipe puts them.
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
            // Collects the jump between neighbouring frames within one channel. Frame i of channel
            // c sits at i * 2 + c, so comparing adjacent array elements would mix left and right.
            for (qint64 i = 0; i + 1 < n; ++i)
                steps.push_back(std::abs(double(audio.samples[(i + 1) * 2 + c]) - audio.samples[i * 2 + c]));
            std::sort(steps.begin(), steps.end());
            // The limit comes from the sound itself: 6 s give 287,999 steps, and after sorting
            // just 287 lie beyond this index. Using the 99.9th percentile instead of the maximum
            // keeps a few sharp attacks from loosening the limit.
            const double usual = steps[size_t(double(steps.size()) * 0.999)];
            // The step heard when the loop wraps, from the last frame back to the first.
            const double seam = std::abs(double(audio.samples[c]) - audio.samples[(n - 1) * 2 + c]);
            EXPECT_LE(seam, usual) << int(kind) << " channel " << c;
        }
    }
}

// Carries the output folder from the parent test to the helper in the child process.
constexpr const char* kCafeFolderEnv = "ORYN_CAFE_HELPER_FOLDER";

// Helper mode of the test below: makes the café in a process of its own.
TEST(BuiltinSoundGenerator, HelperMakeTheCafe)
{
    // In an ordinary run the variable is not set and the helper skips itself. Its recipe must stay
    // equal to the one the parent test renders, or the bytes could not agree.
    const QByteArray folder = qgetenv(kCafeFolderEnv);
    if (folder.isEmpty())
        GTEST_SKIP() << "helper mode of the café test";
    ASSERT_TRUE(BuiltinSoundGenerator::fileFor(recipe(Kind::cafe, 6), QString::fromLocal8Bit(folder)));
}

// The café's talkers are spoken voices, and another process makes the very same
// bytes: the speech does not carry over from one call to the next.
TEST(BuiltinSoundGenerator, TheCafesSpokenTalkersGiveTheSameBytesInAnotherProcess)
{
    const std::vector<float> spoken =
        SpokenBabble::phrase(QStringLiteral("en+m3"), 40, 160, QStringLiteral("Two coffees, please."));
    // Requires more than 24,000 samples, half a second at 48 kHz. It also guarantees that the
    // vector is not empty before the largest element is dereferenced.
    ASSERT_GT(spoken.size(), size_t(48000 / 2)) << "espeak-ng speaks the phrase at 48 kHz";
    EXPECT_GT(*std::max_element(spoken.begin(), spoken.end()), 0.05f);

    auto here = test::makeTempDir(), there = test::makeTempDir();
    const auto made = BuiltinSoundGenerator::fileFor(recipe(Kind::cafe, 6), here->path());
    ASSERT_TRUE(made) << made.error().toStdString();
    QProcess child;
    // Starts from the parent's environment and adds one variable, so the child keeps the settings
    // it needs to run, such as library paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kCafeFolderEnv), there->path());
    child.setProcessEnvironment(env);
    // Runs this same executable with a filter for the helper alone. The filter spells out the
    // helper's name, so renaming that test means changing this string too.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BuiltinSoundGenerator.HelperMakeTheCafe")});
    ASSERT_TRUE(child.waitForStarted());
    // The limit is in milliseconds, ten minutes in all; the call is also false if the time runs
    // out.
    ASSERT_TRUE(child.waitForFinished(600'000));
    ASSERT_EQ(child.exitCode(), 0);
    const QString theirs = there->path() + u'/' + QFileInfo(*made).fileName();
    // A skipped helper also exits with 0, so the exit code does not prove that a file was made.
    // The lookup relies on equal recipes getting equal file names in both folders.
    ASSERT_TRUE(QFileInfo::exists(theirs));
    EXPECT_EQ(bytesOf(theirs), bytesOf(*made));
}

} // namespace
} // namespace oryn
