/*
 * Checks the list of findings shown before an export: which rules fire, in what order and with
 * what exact wording. Small builders make clips and timelines at 30 frames a second, and each test
 * passes them to check along with optional perception results, quality reports by clip id, media
 * assets and a font lookup. Inputs left empty matter as much as those given, since they keep the
 * related rules quiet and let a test isolate one finding. When nothing is wrong the list is not
 * empty but holds a single "Ready to export" entry.
 */
#include "Export/ExportReadinessChecker.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Media/InstalledFontFamily.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace oryn {
namespace {

using namespace ExportReadinessChecker;

// Leaves the asset id unset, so a clip made here counts as missing media only once a test gives it
// an asset that cannot be found.
Clip clip(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
{
    Clip c;
    c.id = id;
    c.name = id;
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = 0;
    c.sourceOutFrame = duration;
    return c;
}

// The duration is taken as given and not worked out from the clips, so a test with another length
// must pass it; 300 frames are 10 s.
Timeline timeline(QList<Clip> clips, qint64 duration = 300)
{
    Timeline t;
    t.frameRate = 30;
    t.durationFrames = duration;
    t.primaryStoryline = std::move(clips);
    return t;
}

QStringList titles(const QList<Issue>& issues)
{
    QStringList result;
    for (const Issue& i : issues)
        result.append(i.title);
    return result;
}

TEST(ExportReadinessChecker, EmptyAndCleanTimelines)
{
    // An empty timeline yields this one error and no further findings.
    const auto empty = check(timeline({}, 0), std::nullopt, {}, {});
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].severity, Severity::error);
    EXPECT_EQ(empty[0].title, QStringLiteral("Timeline is empty"));

    const auto clean = check(timeline({clip(QStringLiteral("A"), 0, 300)}), std::nullopt, {}, {});
    ASSERT_EQ(clean.size(), 1);
    EXPECT_EQ(clean[0].severity, Severity::ok);
    EXPECT_EQ(clean[0].title, QStringLiteral("Ready to export"));
    EXPECT_FALSE(clean[0].fixLabel.has_value());
    // Checking the same timeline twice gives findings with different ids, so an id identifies one
    // result and not a rule.
    EXPECT_NE(clean[0].id, check(timeline({clip(QStringLiteral("A"), 0, 300)}), std::nullopt, {}, {})[0].id);
}

TEST(ExportReadinessChecker, RulesFireInOrderWithExactTexts)
{
    // Three gaps (2 frames raises nothing), a short clip, a low rating, an overlay,
    // silence, bad geometry and a missing asset.
    Clip a = clip(QStringLiteral("A"), 0, 100);
    // Gaps run from a clip's end to the next start. A ends at 100, so B at 102 leaves 2 frames and
    // no finding. B ends at 202 and C starts at 205: 3 frames. C ends at 219 and D starts at 300:
    // 81 frames. D ends at 360 and E starts at 400: 40 frames.
    Clip b = clip(QStringLiteral("B"), 102, 100);
    // 14 frames is just under the 15 that make 0.5 s. Together with the empty clip E that gives "2
    // clips under 0.5 s"; the 10-frame connected clips are not counted.
    Clip c = clip(QStringLiteral("C"), 205, 14);
    Clip d = clip(QStringLiteral("D"), 300, 60);
    // A length of zero is what makes this the clip with invalid geometry.
    Clip e = clip(QStringLiteral("E"), 400, 0, NLEClipType::adjustment);
    // E, K and L are left unmuted, and the finding about muted audio is still expected.
    for (Clip* x : {&a, &b, &c, &d})
        x->editDetails().audio.muted = true;
    c.editDetails().rating = 0;
    d.assetId = QStringLiteral("gone");
    // Handed over out of order on purpose: the gaps come out right only if clips are taken by
    // start frame.
    Timeline t = timeline({d, a, b, c, e});
    // Two overlays, yet the expected list has a single overlay finding.
    t.connectedClips = {clip(QStringLiteral("K"), 10, 10), clip(QStringLiteral("L"), 30, 10)};
    MediaAsset other;
    other.id = QStringLiteral("other");
    other.filePath = QStringLiteral("/m.mov");
    // The score is cut down to a whole percentage, not rounded: 0.449 reads 44%. The asset list
    // must hold something, here an unrelated file, for D's missing asset to be reported.
    const auto issues = check(t, Perception{true, 0.449}, {}, {other});
    EXPECT_EQ(titles(issues),
              (QStringList{
                  QStringLiteral("Gap in primary storyline"),
                  QStringLiteral("Gap in primary storyline"),
                  QStringLiteral("Gap in primary storyline"),
                  QStringLiteral("2 clips under 0.5 s"),
                  QStringLiteral("No captions added"),
                  QStringLiteral("Low audio quality score (44%)"),
                  QStringLiteral("Overlay clip detected"),
                  QStringLiteral("1 clip with missing media"),
                  QStringLiteral("1 low-rated clip included"),
                  QStringLiteral("All audio is muted or at zero volume"),
                  QStringLiteral("1 clip with invalid geometry"),
              }));
    // 3 frames at 30 a second are 0.1 s, and the 81 of the next gap are 2.7 s.
    EXPECT_EQ(issues[0].detail, QStringLiteral("A 0.1s gap exists between clips."));
    EXPECT_EQ(issues[0].fixLabel, QStringLiteral("Close Gap"));
    EXPECT_EQ(issues[1].detail, QStringLiteral("A 2.7s gap exists between clips."));
    EXPECT_EQ(issues[7].severity, Severity::error);
    EXPECT_EQ(issues[9].fixLabel, QStringLiteral("Open Audio Mixer"));
    // Two findings go away: the one about captions, and the one about audio quality, because 0.45
    // is the limit itself and no longer counts as low.
    EXPECT_EQ(check(t, Perception{false, 0.45}, {}, {other}).size(), issues.size() - 2);
}

// When several assets share an id, the first one decides, even if a later one has a file. The last
// two table rows hold the same pair in opposite orders to show it.
TEST(ExportReadinessChecker, MediaIsMissingWhenTheFirstAssetOfItsIdHasNoFile)
{
    const auto asset = [](const QString& id, const QString& path) {
        MediaAsset a;
        a.id = id;
        a.filePath = path;
        return a;
    };
    const QString film = QStringLiteral("film");
    const MediaAsset here = asset(film, QStringLiteral("/m.mov"));
    const MediaAsset nowhere = asset(film, QString());
    const MediaAsset unrelated = asset(QStringLiteral("other"), QStringLiteral("/o.mov"));
    struct Case {
        const char* name;
        QList<MediaAsset> assets;
        bool missing;
    };
    const Case cases[] = {
        {"the asset has its file", {unrelated, here}, false},
        {"the asset has no file", {nowhere}, true},
        {"no asset of that id", {unrelated}, true},
        {"the first of two with the id has no file", {unrelated, nowhere, here}, true},
        {"the first of two with the id has its file", {here, nowhere}, false},
    };
    // The clips meet at frame 150 and fill the timeline, so no gap is reported, and both use the
    // same asset, which is why the finding counts two.
    Clip a = clip(QStringLiteral("A"), 0, 150);
    Clip b = clip(QStringLiteral("B"), 150, 150);
    a.assetId = film;
    b.assetId = film;
    for (const Case& c : cases) {
        const QStringList found = titles(check(timeline({a, b}), std::nullopt, {}, c.assets));
        EXPECT_EQ(found.contains(QStringLiteral("2 clips with missing media")), c.missing) << c.name;
    }
}

TEST(ExportReadinessChecker, QualityReportsUseClipsWithAssets)
{
    QList<Clip> clips;
    QMap<QString, ClipQualityReport> reports;
    for (int i = 0; i < 5; ++i) {
        Clip c = clip(QStringLiteral("C%1").arg(i), i * 100, 100);
        // The asset list passed below is empty, so this id is not reported as missing media; it
        // only makes the clip count towards the share of unsharp ones.
        c.assetId = QStringLiteral("asset");
        clips.append(c);
    }
    reports.insert(QStringLiteral("C0"), ClipQualityReport{});
    reports[QStringLiteral("C0")].sharpness = 0.1;
    reports.insert(QStringLiteral("C1"), ClipQualityReport{});
    reports[QStringLiteral("C1")].sharpness = 0.9;
    // One soft clip out of five, 20%, is tolerated.
    EXPECT_EQ(check(timeline(clips, 500), std::nullopt, reports, {}).first().title, QStringLiteral("Ready to export"));
    // Now two of five are soft. The share is 40% because it is taken over the clips with assets;
    // over the two reports it would be 100%.
    reports[QStringLiteral("C1")].sharpness = 0.2;
    reports[QStringLiteral("C1")].exposure = ExposureFlag::overExposed;
    const auto issues = check(timeline(clips, 500), std::nullopt, reports, {});
    ASSERT_EQ(issues.size(), 2);
    EXPECT_EQ(issues[0].title, QStringLiteral("2 clips below sharpness threshold"));
    EXPECT_TRUE(issues[0].detail.startsWith(QStringLiteral("40% of clips")));
    EXPECT_EQ(issues[1].title, QStringLiteral("1 clip with exposure issues"));
}

// German writes a decimal comma, so both Qt's default locale and the C library's number format are
// switched to show that the texts keep their point.
TEST(ExportReadinessChecker, TextsDoNotFollowTheLocale)
{
    const QLocale saved;
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const auto issues = check(timeline({clip(QStringLiteral("A"), 0, 29)}, 29), std::nullopt, {}, {});
    const auto gap =
        check(timeline({clip(QStringLiteral("A"), 0, 30), clip(QStringLiteral("B"), 33, 30)}), std::nullopt, {}, {});
    // Both locales are put back before the first assertion, since a failed ASSERT leaves the
    // function at once and would pass the German settings on to later tests.
    QLocale::setDefault(saved);
    std::setlocale(LC_NUMERIC, savedC.c_str());
    // 29 frames are 0.967 s, shown as 0.97: long enough to escape the finding for clips under 0.5
    // s, too short for a whole edit.
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0].detail,
              QStringLiteral("The assembled edit is 0.97s. Most codecs and players reject outputs this short."));
    EXPECT_EQ(gap[0].detail, QStringLiteral("A 0.1s gap exists between clips."));
}

TEST(ExportReadinessChecker, SubtitleFontsThatAreNotInstalledAreAFinding)
{
    Timeline t = timeline({clip(QStringLiteral("A"), 0, 300)});
    Clip caption = clip(QStringLiteral("cap"), 0, 30, NLEClipType::title);
    caption.layerIndex = 3;
    caption.editDetails().semanticRole = QStringLiteral("caption");
    caption.editDetails().titleText = QStringLiteral("Hello");
    // Copied before the style is added, so the plain caption names no font and is judged by the
    // default family, the one the finding below mentions.
    Clip styled = caption;
    styled.id = QStringLiteral("styled");
    Effect style;
    style.id = QStringLiteral("s");
    style.type = EffectTypeName::subtitleStyle;
    style.parameters.insert(QStringLiteral("fontFamily"), CodableValue(QStringLiteral("DejaVu Sans")));
    styled.editDetails().effects = {style};
    t.connectedClips = {caption, styled};
    const auto installed = [](const QString& family) { return family == QStringLiteral("DejaVu Sans"); };

    const auto issues = check(t, std::nullopt, {}, {}, installed);
    ASSERT_EQ(titles(issues), QStringList{QStringLiteral("Subtitle font not installed")});
    EXPECT_EQ(issues[0].detail, QStringLiteral("Avenir Next: captions will be drawn in a substitute font."));
    EXPECT_EQ(titles(check(t, std::nullopt, {}, {})), QStringList{QStringLiteral("Ready to export")})
        << "not asked, not checked";
    // With the unstyled caption gone, the one family in use is known to the lookup and nothing is
    // left to report.
    t.connectedClips = {styled};
    EXPECT_EQ(titles(check(t, std::nullopt, {}, {}, installed)), QStringList{QStringLiteral("Ready to export")});
    // Asks the real system, ignoring letter case, so DejaVu Sans has to be installed where the
    // tests run.
    EXPECT_TRUE(InstalledFontFamily::isInstalled(QStringLiteral("dejavu sans")));
    EXPECT_FALSE(InstalledFontFamily::isInstalled(QStringLiteral("No Such Family 12345")));
}

} // namespace
} // namespace oryn
