// Shot match: the statistics of a shot against a computation of their own, the
// fit of grade values to a goal, and a match run from the model that grades the
// targets in one undo step and moves their exported pictures toward the reference
// as far as the strength says (measured with ffmpeg's signalstats).
#include "Core/Store/Video/ShotMatchModel.h"

#include "Core/Engine/Picture/PictureExport.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/Video/ShotMatchFit.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/GradeSettings.h"
#include "support/MediaFixtures.h"
#include "support/SignalStats.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::MediaFixtures;

// Target: a darker and bluer exposure of the reference's moving pattern. HD, so
// that decoding and export share the Rec. 709 matrix.
const QString kTargetGraph = u"testsrc2=s=1280x720:r=30:d=2,lutrgb=r=val*0.78:g=val*0.86:b=val*0.95"_s;
// The same pattern with other channel gains: more red (0.98 against 0.78) and green (0.96 against
// 0.86), less blue (0.9 against 0.95). A match therefore has to brighten the target and warm it.
const QString kReferenceGraph = u"testsrc2=s=1280x720:r=30:d=2,lutrgb=r=val*0.98:g=val*0.96:b=val*0.9"_s;

/// Mean luma, spread and mean colour differences of a picture, computed here
/// without the shot statistics.
struct Plain {
    // Luma and spread are on a scale of 0 to 1, the spread being a standard deviation. The colour
    // differences are signed, with 0 for grey.
    double luma = 0, spread = 0, cb = 0, cr = 0;
};

// Written out pixel by pixel on purpose, so that the tests have a yardstick that shares no code
// with what they measure. The picture must have at least one pixel, since the sums are divided by
// the count.
Plain plainOf(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<double> lumas;
    double cb = 0, cr = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            const double r = qRed(p) / 255.0, g = qGreen(p) / 255.0, b = qBlue(p) / 255.0;
            // Rec. 709 weights, which add up to 1: a grey pixel has its own channel value as luma,
            // and both colour differences come out as 0.
            const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            lumas.push_back(l);
            // The divisors are twice 1 - 0.0722 and twice 1 - 0.2126, which bring the differences
            // into -0.5 to 0.5. Pure blue gives (1 - 0.0722) / 1.8556 = 0.5.
            cb += (b - l) / 1.8556;
            cr += (r - l) / 1.5748;
        }
    Plain out;
    for (double l : lumas)
        out.luma += l;
    out.luma /= double(lumas.size());
    // A second pass, because the spread needs the finished mean.
    for (double l : lumas)
        out.spread += (l - out.luma) * (l - out.luma);
    out.spread = std::sqrt(out.spread / double(lumas.size()));
    out.cb = cb / double(lumas.size());
    out.cr = cr / double(lumas.size());
    return out;
}

TEST(ShotMatch, GoalsPropertiesAndKeys)
{
    ShotStatistics clip, reference;
    clip.meanLuma = 0.3;
    reference.meanLuma = 0.5;
    // The hues lie 40 degrees apart across the zero point, so a plain average would turn the long
    // way round. Half of the way is 350 + 20 = 370, that is 10; a quarter is 360, that is 0.
    clip.meanHue = 350;
    reference.meanHue = 30;
    // A weight of 0 belongs to a picture without colour, as the grey one in the next test shows;
    // both shots get the same weight above it so that their hues count.
    clip.hueWeight = reference.hueWeight = 0.3;
    // A fraction above 1 is held to 1, so 7 lands on the reference, and one that is not a number
    // leaves the clip's own values.
    const struct {
        double fraction, luma, hue;
    } goals[] = {{0, 0.3, 350}, {0.5, 0.4, 10}, {0.25, 0.35, 0}, {1, 0.5, 30}, {7, 0.5, 30}, {std::nan(""), 0.3, 350}};
    for (const auto& g : goals) {
        const ShotStatistics goal = ShotMatchFit::goal(clip, reference, g.fraction);
        EXPECT_NEAR(goal.meanLuma, g.luma, 1e-12) << g.fraction;
        EXPECT_NEAR(goal.meanHue, g.hue, 1e-9) << g.fraction;
    }
    const struct {
        MatchStrength strength;
        double fraction;
    } strengths[] = {{MatchStrength::subtle, 0.25},
                     {MatchStrength::moderate, 0.5},
                     {MatchStrength::strong, 0.75},
                     {MatchStrength::exact, 1}};
    for (const auto& s : strengths)
        EXPECT_EQ(matchFraction(s.strength), s.fraction);
    // The stored names are case-sensitive: "Exact" is a strength, "exact" is none.
    EXPECT_EQ(enumFromRaw<MatchStrength>(u"Exact"), MatchStrength::exact);
    EXPECT_FALSE(enumFromRaw<MatchStrength>(u"exact"));
    EXPECT_EQ(enumFromRaw<MatchProperty>(u"Temperature"), MatchProperty::temperature);

    const QList<MatchProperty> every = allCases<MatchProperty>();
    const QSet<MatchProperty> all(every.begin(), every.end());
    // Keeping the film look takes contrast and saturation out of the match even when they are
    // ticked; five properties remain.
    const QSet<MatchProperty> film = ShotMatchFit::effectiveProperties(all, true);
    EXPECT_EQ(film.size(), 5);
    EXPECT_FALSE(film.contains(MatchProperty::contrast));
    EXPECT_FALSE(film.contains(MatchProperty::saturation));
    EXPECT_EQ(ShotMatchFit::effectiveProperties(all, false), all);
    // Temperature stands for two grade values, so matching it also moves the tint.
    EXPECT_EQ(ShotMatchFit::keysOf(MatchProperty::temperature), (QStringList{u"temperature"_s, u"tint"_s}));
    EXPECT_EQ(ShotMatchFit::keysOf(MatchProperty::exposure), QStringList{u"exposure"_s});
}

// The statistics are checked against plainOf first. The fit is then judged by drawing its grade
// and measuring the result with plainOf again, so neither is tested by its own numbers.
TEST(ShotMatch, StatisticsAgreeWithAPlainComputationAndTheFitReachesItsGoal)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString target = fixtures.lavfiH264(u"sm_target_rgb"_s, kTargetGraph);
    const QString reference = fixtures.lavfiH264(u"sm_reference_rgb"_s, kReferenceGraph);
    const QImage targetPixels = ShotMatchFit::sample(target, 0, 2);
    const QImage referencePixels = ShotMatchFit::sample(reference, 0, 2);
    ASSERT_FALSE(targetPixels.isNull());
    // The sampled frames share one image, whose height is that of all frames together, so one pass
    // over it measures the whole shot.
    ASSERT_EQ(targetPixels.height(), ShotMatchFit::kSampleFrames * ShotMatchFit::kSampleSize.height());

    const ShotStatistics own = ShotStatistics::of(targetPixels);
    const Plain plain = plainOf(targetPixels);
    EXPECT_NEAR(own.meanLuma, plain.luma, 1e-9);
    EXPECT_NEAR(own.lumaSpread, plain.spread, 1e-6);
    EXPECT_NEAR(own.meanCb, plain.cb, 1e-9);
    EXPECT_NEAR(own.meanCr, plain.cr, 1e-9);
    // Only the order is checked here, because plainOf has no counterpart for the low and high
    // luma.
    EXPECT_LE(own.lowLuma, own.meanLuma);
    EXPECT_GE(own.highLuma, own.meanLuma);
    // Grey and empty pictures: no colour, no hue.
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(qRgb(100, 100, 100));
    EXPECT_EQ(ShotStatistics::of(grey).hueWeight, 0);
    // Equal channels are a neutral white, so the estimate has to land near 6500.
    EXPECT_NEAR(ShotStatistics::of(grey).temperature, 6500, 150);
    // A null picture gives the default values, not the outcome of dividing by no pixels.
    EXPECT_EQ(ShotStatistics::of(QImage()), ShotStatistics{});

    // Exact: the fitted grade, drawn by the grade kernels, has the reference's numbers.
    const ShotStatistics wanted = ShotStatistics::of(referencePixels);
    // These three cover the four numbers compared below: luma, spread and, through temperature
    // with its tint, both colour differences.
    const QSet<MatchProperty> properties{MatchProperty::exposure, MatchProperty::contrast, MatchProperty::temperature};
    const ShotMatchFit::GradeValues values = ShotMatchFit::fit(targetPixels, {}, wanted, properties);
    // The reference is the brighter shot, so the exposure has to go up. Saturation was not asked
    // for and must not appear among the values.
    EXPECT_GT(values.value(u"exposure"_s), 0);
    EXPECT_FALSE(values.contains(u"saturation"_s));
    // A copy, because the kernel draws into the image it is given and targetPixels is fitted again
    // below.
    QImage graded = targetPixels;
    ColorGradeKernel::apply(graded, ShotMatchFit::settingsOf(values));
    const Plain after = plainOf(graded);
    const Plain goal = plainOf(referencePixels);
    // Times 255, the tolerance of 1.0 is one step of an 8-bit channel.
    EXPECT_NEAR(after.luma * 255, goal.luma * 255, 1.0);
    EXPECT_NEAR(after.spread * 255, goal.spread * 255, 1.0);
    EXPECT_NEAR(after.cb * 255, goal.cb * 255, 1.0);
    EXPECT_NEAR(after.cr * 255, goal.cr * 255, 1.0);
    // Nothing to fit leaves the values as they were.
    const ShotMatchFit::GradeValues kept{{u"exposure"_s, 12.0}};
    EXPECT_EQ(ShotMatchFit::fit(targetPixels, kept, wanted, {}), kept);
    for (const QString& bad : {fixtures.sineWav(48000), fixtures.zeroByteFile(u"mp4"_s), fixtures.truncatedMp4(),
                               fixtures.hugeDimensionsAvi()})
        EXPECT_TRUE(ShotMatchFit::sample(bad, 0, 1).isNull()) << qPrintable(bad);
    // A range without length and a start that is not a number give a null picture, just like an
    // unreadable file.
    EXPECT_TRUE(ShotMatchFit::sample(target, 0, 0).isNull());
    EXPECT_TRUE(ShotMatchFit::sample(target, std::nan(""), 1).isNull());
}

// Puts a small project into an editor store and gives the tests means to run a match, read the
// grade it wrote and measure the exported picture.
class ShotMatchRunTest : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        targetPath = fixtures.lavfiH264(u"sm_target_rgb"_s, kTargetGraph);
        referencePath = fixtures.lavfiH264(u"sm_reference_rgb"_s, kReferenceGraph);
        // t1 and t2 show the same file, so their grades can be compared, with r between them as
        // the reference. The title has no pictures to match. Asset C holds only sound and is not
        // on the timeline until a test puts it there.
        Project p = test::project(
            {test::timeline(u"T1"_s,
                            {clipOf(u"t1"_s, 0, u"A"_s), clipOf(u"r"_s, 60, u"B"_s), clipOf(u"t2"_s, 120, u"A"_s),
                             test::clip(u"title"_s, 180, 30, NLEClipType::title)})});
        p.mediaAssets = {assetOf(u"A"_s, u"Wide"_s, targetPath), assetOf(u"B"_s, u"Hero"_s, referencePath),
                         assetOf(u"C"_s, u"Tone"_s, fixtures.sineWav(48000))};
        store = makeStore(p);
    }
    void TearDown() override
    {
        // Jobs end while the store they may work for still exists. The member order agrees with
        // this: the registry is declared last and destroyed first.
        jobs.shutdown();
        StoreTest::TearDown();
    }
    static Clip clipOf(const QString& id, qint64 start, const QString& asset)
    {
        Clip c = test::clip(id, start, 60);
        c.assetId = asset;
        return c;
    }
    static MediaAsset assetOf(const QString& id, const QString& name, const QString& path)
    {
        MediaAsset a = test::movieAsset(id, path, 60, QSize(1280, 720));
        a.name = name;
        return a;
    }
    // The spy exists before analyzing() is first read, so a change that comes during a wait is
    // caught. Any change ends a wait, progress included, so the ten minutes apply to the gap
    // between two changes and not to the whole match. A timeout ends only this helper; the caller
    // goes on and fails at its own checks.
    void waitForMatch(ShotMatchModel& model)
    {
        QSignalSpy changed(&model, &ShotMatchModel::changed);
        while (model.analyzing())
            ASSERT_TRUE(changed.wait(600'000));
    }
    /// The clip alone, exported through the picture chain.
    QString exportClip(const QString& id, const QString& name)
    {
        // A copy held until the return, because clip points into it. The id has to name a clip of
        // the primary storyline.
        const Timeline current = *store->currentTimeline();
        const Clip* clip = nullptr;
        for (const Clip& c : current.primaryStoryline)
            if (c.id == id)
                clip = &c;
        Clip alone = *clip;
        // Moved to the start, so that no gap before the clip enters the means measured from the
        // export.
        alone.timelineStartFrame = 0;
        const Timeline timeline = test::timeline(u"X"_s, {alone});
        QHash<QString, MediaAsset> assets;
        for (const MediaAsset& a : store->mediaAssets())
            assets.insert(a.id, a);
        const QString path = test::buildDir() + u"/"_s + name;
        const auto failed = test::exportPictures(timeline, assets, QSize(1280, 720), path);
        // The optional carries an error text; an empty one means that the export worked.
        EXPECT_FALSE(failed) << qPrintable(failed.value_or(QString()));
        return path;
    }
    // Gives NaN for a clip without a colour grade, since 0 would be a valid grade value. NaN is
    // neither greater than 0 nor equal to itself, so the comparisons in the tests fail on an
    // ungraded clip instead of passing by accident.
    double grade(const QString& id, const char* key)
    {
        const Timeline current = *store->currentTimeline();
        for (const Clip& c : current.primaryStoryline)
            if (c.id == id)
                for (const Effect& e : c.details().effects)
                    if (e.type == EffectTypeName::colorGrade)
                        return CodableNumber::in(e.parameters, QString::fromLatin1(key));
        return std::nan("");
    }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    QString targetPath, referencePath;
    std::unique_ptr<EditorStore> store;
    JobRegistry jobs;
};

TEST_F(ShotMatchRunTest, ChangeTakesTheSelectionAndTargetsFollowIt)
{
    ShotMatchModel model(*store, jobs);
    EXPECT_EQ(model.strength(), MatchStrength::moderate);
    EXPECT_EQ(model.properties().size(), 7);
    EXPECT_TRUE(model.preserveFilmLook());
    EXPECT_FALSE(model.applyToAll());
    EXPECT_TRUE(model.status().isEmpty());

    // Without a reference, analyze only sets a message. The steps that follow remove one obstacle
    // after another, each with its own message.
    model.analyze();
    EXPECT_EQ(model.status(), u"Choose a reference: select a clip and press Change."_s);
    model.changeReference();
    EXPECT_EQ(model.status(), u"Select the clip to match to, then press Change."_s);
    // A title cannot be a reference, so the choice stays empty.
    store->setSelectedClipIDs({u"title"_s});
    model.changeReference();
    EXPECT_TRUE(model.referenceClip().isEmpty());

    store->setSelectedClipIDs({u"r"_s});
    model.changeReference();
    EXPECT_EQ(model.referenceClip(), u"r"_s);
    // The only selected clip is the reference itself, which leaves no target.
    EXPECT_TRUE(model.targetClips().isEmpty());
    model.analyze();
    EXPECT_EQ(model.status(), u"No clips to match: select them, or turn on Apply to All Clips."_s);
    // The other selected clips are the targets; the reference and clips without pictures never are.
    store->setSelectedClipIDs({u"r"_s, u"t2"_s, u"title"_s});
    // The tests call this after changing the selection and before reading the targets.
    model.refreshTargets();
    EXPECT_EQ(model.targetClipIDs(), QStringList{u"t2"_s});
    model.setApplyToAll(true);
    // Both picture clips in timeline order, although t1 is not selected; the reference and the
    // title stay out.
    EXPECT_EQ(model.targetClipIDs(), (QStringList{u"t1"_s, u"t2"_s}));
    // The film look is still kept, which drops both of these properties, so nothing is left to
    // match although two are ticked.
    model.setProperties({MatchProperty::contrast, MatchProperty::saturation});
    model.analyze();
    EXPECT_EQ(model.status(), u"Tick a property to match."_s);
    EXPECT_FALSE(model.analyzing());
    // None of the refused attempts left an undo step.
    EXPECT_TRUE(store->undoStack().isEmpty());
    model.toggleProperty(MatchProperty::contrast);
    EXPECT_EQ(model.properties(), QSet<MatchProperty>{MatchProperty::saturation});
}

// Follows one match from the model through the written grade to the exported file, first at full
// strength and then, after an undo, at half.
TEST_F(ShotMatchRunTest, MatchingGradesTheTargetsInOneStepAndTheExportMovesByTheStrength)
{
    ShotMatchModel model(*store, jobs);
    store->setSelectedClipIDs({u"r"_s});
    model.changeReference();
    store->setSelectedClipIDs({u"t1"_s, u"t2"_s});
    model.refreshTargets();
    ASSERT_EQ(model.targetClips(), (QStringList{u"t1"_s, u"t2"_s}));
    model.setStrength(MatchStrength::exact);
    // With the film look kept, contrast would fall out of the three properties set next.
    model.setPreserveFilmLook(false);
    model.setProperties({MatchProperty::exposure, MatchProperty::contrast, MatchProperty::temperature});
    QList<double> progress;
    QObject::connect(&model, &ShotMatchModel::changed, &model, [&] {
        if (model.analyzing())
            progress.append(model.progress());
    });
    model.analyze();
    EXPECT_TRUE(model.analyzing());
    EXPECT_EQ(model.status(), u"Matching 2 clips…"_s);
    waitForMatch(model);
    EXPECT_EQ(model.status(), u"Matched 2 clips to r."_s);
    ASSERT_FALSE(progress.isEmpty());
    // Equal neighbours count as sorted, so progress may repeat a value but not drop.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Two clips were graded but only one step was added, so a single undo takes back both.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Shot Match"_s);
    EXPECT_GT(grade(u"t1"_s, "exposure"), 0);
    EXPECT_EQ(grade(u"t1"_s, "exposure"), grade(u"t2"_s, "exposure")); // the same shot, the same grade
    EXPECT_TRUE(std::isnan(grade(u"r"_s, "exposure")));

    // The signalstats means of the luma plane and the two chroma planes.
    const char* keys[] = {"YAVG", "UAVG", "VAVG"};
    double before[3], reference[3], exact[3];
    // Measures the file and not the fitted values, so the way from the stored grade through the
    // picture chain is covered as well.
    const QString exactPath = exportClip(u"t1"_s, u"shot-match-exact.mp4"_s);
    for (int i = 0; i < 3; ++i) {
        before[i] = test::signalstatsMean(targetPath, keys[i]);
        reference[i] = test::signalstatsMean(referencePath, keys[i]);
        exact[i] = test::signalstatsMean(exactPath, keys[i]);
        EXPECT_NEAR(exact[i], reference[i], 2.0) << keys[i] << ": " << before[i] << " → " << exact[i];
    }

    // Moderate, on the ungraded shot: half of the way.
    store->undo();
    // The grade is gone entirely, so the next match starts from the same shot that before[] was
    // measured on.
    EXPECT_TRUE(std::isnan(grade(u"t1"_s, "exposure")));
    model.setStrength(MatchStrength::moderate);
    model.analyze();
    waitForMatch(model);
    // The undo emptied the stack and the second match added one step.
    ASSERT_EQ(store->undoStack().size(), 1);
    const QString halfPath = exportClip(u"t1"_s, u"shot-match-moderate.mp4"_s);
    for (int i = 0; i < 3; ++i) {
        const double half = test::signalstatsMean(halfPath, keys[i]);
        // Moderate stands for a fraction of 0.5: with means of 100 and 120 the export should show
        // 110, give or take 2.
        EXPECT_NEAR(half, before[i] + 0.5 * (reference[i] - before[i]), 2.0) << keys[i];
    }
    // Untouched keys of the grade are not written.
    EXPECT_TRUE(std::isnan(grade(u"t1"_s, "saturation")) || grade(u"t1"_s, "saturation") == 0);
}

TEST_F(ShotMatchRunTest, UnreadablePicturesAndCancelWriteNothing)
{
    Timeline t = *store->currentTimeline();
    // Starts at 210, where the title ends (180 + 30).
    Clip tone = clipOf(u"tone"_s, 210, u"C"_s);
    t.primaryStoryline.append(tone);
    store->replaceTimeline(t);
    // Counted after the timeline was replaced, in case that adds a step itself.
    const qsizetype steps = store->undoStack().size();
    ShotMatchModel model(*store, jobs);
    store->setSelectedClipIDs({u"tone"_s});
    // Unlike the title, this clip is accepted as a reference; that its file holds no pictures
    // shows only when the match reads it.
    model.changeReference();
    store->setSelectedClipIDs({u"t1"_s});
    model.refreshTargets();
    model.analyze();
    waitForMatch(model);
    EXPECT_EQ(model.status(), u"Could not read the reference clip's pictures."_s);
    EXPECT_EQ(store->undoStack().size(), steps);

    // A readable reference, one target that cannot be read.
    store->setSelectedClipIDs({u"r"_s});
    model.changeReference();
    store->setSelectedClipIDs({u"t1"_s, u"tone"_s});
    model.refreshTargets();
    model.setProperties({MatchProperty::exposure});
    model.analyze();
    waitForMatch(model);
    // One unreadable target does not stop the others: t1 is graded in one step, and the other clip
    // is only counted in the message.
    EXPECT_EQ(model.status(), u"Matched 1 clip to r. 1 could not be read."_s);
    EXPECT_EQ(store->undoStack().size(), steps + 1);

    model.analyze();
    ASSERT_TRUE(model.analyzing());
    // Cancelling takes effect within the call, as the checks follow without any event processing.
    // The step from the match before it stays the last one.
    model.cancel();
    EXPECT_FALSE(model.analyzing());
    EXPECT_EQ(model.status(), u"Shot match cancelled."_s);
    EXPECT_EQ(store->undoStack().size(), steps + 1);
}

} // namespace
} // namespace oryn
