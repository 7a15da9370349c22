// The viewer's option enumerations, texts and guide geometry.

#include "Media/Viewer/ViewerPresentation.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Media/ORYNAssetMetadata.h"
#include "Media/Viewer/TransportTimecodeState.h"
#include "Media/Viewer/ViewerPanelState.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace viewer;

TEST(ViewerOptions, CasesKeepTheirOrderAndRawValuesMatchExactly)
{
    // These counts fail when a case is added or removed without the lists being brought along.
    EXPECT_EQ(allCases<PlaybackQuality>().size(), 5);
    EXPECT_EQ(allCases<ORYNComparisonMode>().size(), 4);
    EXPECT_EQ(allCases<ORYNAspectGuide>().size(), 6);
    EXPECT_EQ(enumFromRaw<PlaybackQuality>(QStringView(u"1/2 Resolution")), PlaybackQuality::halfResolution);
    // Raw texts are compared with their case, so a small first letter here and a capital one below
    // both find nothing.
    EXPECT_FALSE(enumFromRaw<PlaybackQuality>(QStringView(u"automatic")));
    EXPECT_FALSE(enumFromRaw<ViewerOSCMode>(QStringView(u"Transform")));
    EXPECT_EQ(enumFromRaw<ViewerOSCMode>(QStringView(u"crop")), ViewerOSCMode::crop);
    EXPECT_EQ(menuTitle(ORYNComparisonMode::splitLeft), QString::fromUtf8("Split — grade right"));
    // The mode's name gives the side of the original: with splitLeft the grade is on the right, so
    // it is the second label.
    EXPECT_EQ(splitGuideLabels(ORYNComparisonMode::splitLeft).second, "GRADE");
    EXPECT_EQ(splitGuideLabels(ORYNComparisonMode::splitRight).first, "GRADE");
    EXPECT_DOUBLE_EQ(ratio(ORYNAspectGuide::cinema235), 2.35);
    EXPECT_LT(ratio(ORYNAspectGuide::vertical9x16), 1.0);
    EXPECT_EQ(comparisonFaceIcon(ORYNComparisonMode::none), "rectangle.split.2x1");
}

TEST(ViewerOptions, PlaybackQualitySettingFallsBackToAutomatic)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->path() + "/d.ini");
    // Nothing has been stored yet, so this is the default.
    EXPECT_EQ(PlaybackQualitySetting::current(defaults), PlaybackQuality::automatic);
    // Texts that match no raw value exactly, such as "1/2 resolution" with a small r, read as
    // automatic.
    for (const char* stored : {"", "automatic", "1/2 resolution", "BQ"}) {
        defaults.setString(PlaybackQualitySetting::kKey, QString::fromLatin1(stored));
        EXPECT_EQ(PlaybackQualitySetting::current(defaults), PlaybackQuality::automatic) << stored;
        // Reading must not repair the stored text; a write happens through choose.
        EXPECT_EQ(PlaybackQualitySetting::storedRaw(defaults), QString::fromLatin1(stored)) << "left unchanged";
    }
    PlaybackQualitySetting::choose(defaults, PlaybackQuality::halfResolution);
    EXPECT_EQ(*defaults.stringValue(PlaybackQualitySetting::kKey), "1/2 Resolution");
    EXPECT_EQ(PlaybackQualitySetting::current(defaults), PlaybackQuality::halfResolution);
}

TEST(ViewerPresentation, ResolutionTagsAndSpeedBadge)
{
    MediaAsset asset;
    asset.width = 3840;
    asset.height = 2160;
    asset.codec = QStringLiteral("avc1");
    asset.frameRate = 29.97;
    // 3840 × 2160 becomes 4K and the codec tag avc1 becomes H.264; the parts are joined by
    // bullets.
    EXPECT_EQ(resolutionTag(&asset, false, false), QString::fromUtf8("4K • H.264 • 29.97fps"));
    MediaAsset bare;
    // Clears both sizes so that the tag has only the frame rate left; parts without a value vanish
    // together with their bullet.
    bare.width.reset();
    bare.height.reset();
    bare.frameRate = 25;
    EXPECT_EQ(resolutionTag(&bare, true, true), "25fps");
    EXPECT_EQ(headerResolutionBadge(&bare), "");
    // With no asset, the last argument decides between a plain "HD" and an empty text.
    EXPECT_EQ(resolutionTag(nullptr, false, true), "HD");
    EXPECT_EQ(headerResolutionBadge(nullptr), "HD");
    EXPECT_EQ(resolutionTag(nullptr, false, false), "");

    // There is no badge at normal speed, nor when the first argument is false, whatever the rate.
    EXPECT_FALSE(speedBadgeText(true, 1.0));
    EXPECT_FALSE(speedBadgeText(false, 2.0));
    // Reverse is shown by the arrow, and the number is the magnitude without its sign.
    EXPECT_EQ(*speedBadgeText(true, -2.0), QString::fromUtf8("◀ 2×"));
    EXPECT_EQ(*speedBadgeText(true, 4.0), QString::fromUtf8("4×"));
    // The badge shows whole numbers, so a rate of 0.5 appears as 0.
    EXPECT_EQ(*speedBadgeText(true, 0.5), QString::fromUtf8("0×"));
    EXPECT_FALSE(speedBadgeText(true, std::nan("")));
    EXPECT_DOUBLE_EQ(transportOpacity(false, false), 0.65);
    EXPECT_DOUBLE_EQ(transportOpacity(false, true), 1.0);
    // The percentage is cut, not rounded: 45.6 gives 45, and 0.999 stays at 99%, so 100% does not
    // appear early.
    EXPECT_EQ(analysisPercentText(0.456), "45%");
    EXPECT_EQ(analysisPercentText(0.999), "99%");
    EXPECT_EQ(analysisPercentText(1), "100%");
    // Converting NaN to an integer is undefined in C++, so it has to be caught before that step.
    EXPECT_EQ(analysisPercentText(std::nan("")), "0%");
}

TEST(ViewerPresentation, AssetMetadataTexts)
{
    EXPECT_EQ(ORYNAssetMetadata::resolutionLabel(1920, 1080), "1080p");
    // The shorter side decides, so an upright video gets the same label as a lying one.
    EXPECT_EQ(ORYNAssetMetadata::resolutionLabel(1080, 1920), "1080p");
    // A size without a common name is written out in full, while a zero side, as below, gives no
    // label.
    EXPECT_EQ(ORYNAssetMetadata::resolutionLabel(640, 360), QString::fromUtf8("640×360"));
    EXPECT_EQ(ORYNAssetMetadata::resolutionLabel(0, 360), "");
    EXPECT_EQ(ORYNAssetMetadata::normalizeCodec(QStringLiteral("HEVC")), "H.265");
    EXPECT_EQ(ORYNAssetMetadata::normalizeCodec(QStringLiteral("prores_ks")), "ProRes");
    EXPECT_EQ(ORYNAssetMetadata::normalizeCodec(QStringLiteral("mjpeg")), "MJPEG");
}

TEST(ViewerPresentation, GuideGeometry)
{
    const auto safe = safeArea(1920, 1080);
    // The outer margin is 3.125% of each side (60 of 1920, 33.75 of 1080) and the inner one is
    // 10%.
    EXPECT_DOUBLE_EQ(safe.outer.left(), 60);
    EXPECT_DOUBLE_EQ(safe.outer.top(), 33.75);
    EXPECT_DOUBLE_EQ(safe.inner.left(), 192);
    EXPECT_DOUBLE_EQ(safe.inner.top(), 108);
    const auto vertical = aspectGuide(1600, 900, ORYNAspectGuide::vertical9x16);
    // 900 × 9 / 16 = 506.25 wide, and the remaining 1093.75 is split into two bars of 546.875.
    EXPECT_DOUBLE_EQ(vertical.frameWidth, 506.25);
    EXPECT_DOUBLE_EQ(vertical.sideWidth, 546.875);
    EXPECT_DOUBLE_EQ(aspectGuide(1600, 900, ORYNAspectGuide::standard16x9).sideWidth, 0);
    const auto wide = aspectGuide(1600, 900, ORYNAspectGuide::widescreen21x9);
    EXPECT_DOUBLE_EQ(wide.sideWidth, 0);
    // 900 × 21 / 9 = 2100 is wider than the view. The frame width is reported as it is, while the
    // bars stop at 0 instead of becoming −250.
    EXPECT_DOUBLE_EQ(wide.frameWidth, 2100);

    // The pointer's position over the width is held between 0.05 and 0.95, so the divider stays on
    // screen even when the pointer leaves the view.
    EXPECT_DOUBLE_EQ(clampedSplitFraction(-50, 600), 0.05);
    EXPECT_DOUBLE_EQ(clampedSplitFraction(900, 600), 0.95);
    auto [l, r] = splitGuideLabelCentres(600, 0.05);
    // The left part is only 30 wide and its middle would be 15, so the label is held at 30. The
    // right label sits in the middle of its part, (30 + 600) / 2 = 315.
    EXPECT_DOUBLE_EQ(l.x(), 30);
    EXPECT_DOUBLE_EQ(r.x(), 315);
    std::tie(l, r) = splitGuideLabelCentres(600, 0.95);
    EXPECT_DOUBLE_EQ(l.x(), 285);
    // The mirrored case: the middle would be 585 and is held at 570, which is 30 from the edge.
    EXPECT_DOUBLE_EQ(r.x(), 570);
    std::tie(l, r) = gradeSplitLabelCentres(1000, 0.3);
    // The divider is at 300, so the labels sit at the middles of 0 to 300 and 300 to 1000.
    EXPECT_DOUBLE_EQ(l.x(), 150);
    EXPECT_DOUBLE_EQ(r.x(), 650);
}

TEST(ViewerPanelState, ComparisonGuidesAndExternalSplit)
{
    ViewerPanelState s;
    s.pickAspectGuide(ORYNAspectGuide::standard16x9);
    EXPECT_EQ(s.aspectGuide, ORYNAspectGuide::standard16x9);
    // Picking the guide that is already on switches it off.
    s.pickAspectGuide(ORYNAspectGuide::standard16x9);
    EXPECT_FALSE(s.aspectGuide);

    s.toggleGradeSplit();
    s.setComparisonMode(ORYNComparisonMode::twoUp);
    EXPECT_TRUE(s.showGradeSplit) << "a comparison mode leaves the split as it was";
    s.setComparisonMode(ORYNComparisonMode::none);
    EXPECT_FALSE(s.showGradeSplit) << "none turns the split off";

    ViewerPanelState first;
    // The first external value only serves as the starting point for noticing later changes.
    first.setExternalGradeSplit(true);
    EXPECT_FALSE(first.showGradeSplit) << "the first value is not copied";
    // Turns the split on by hand, so that the external change to false has something to overrule.
    first.toggleGradeSplit();
    first.setExternalGradeSplit(false);
    EXPECT_FALSE(first.showGradeSplit) << "a later change wins over the toolbar";
}

TEST(TransportTimecodeState, EditingAndSourceRecord)
{
    TransportTimecodeState s;
    const std::optional<QString> src = QStringLiteral("01:00:00:00");
    // There is no badge while the timecode shown is not the source's.
    EXPECT_FALSE(s.badge(std::nullopt));
    s.showSource(true, std::nullopt);
    EXPECT_FALSE(s.showingSourceTC()) << "Source Timecode is disabled without one";
    s.toggleSourceRecord();
    EXPECT_EQ(*s.badge(src), "SRC");
    EXPECT_EQ(s.displayed("00:00:01:00", src), "01:00:00:00");
    // When the source timecode goes away, for instance with another clip, the display falls back
    // by itself; otherwise it would stay in a mode with nothing to show.
    s.sourceTimecodeChanged(std::nullopt);
    EXPECT_FALSE(s.showingSourceTC());

    s.beginEditing("00:00:01:00");
    EXPECT_EQ(s.draft(), "00:00:01:00");
    s.setDraft(" 12:00 ");
    EXPECT_EQ(s.commit(), " 12:00 ") << "sent unchanged";
    s.beginEditing("x");
    s.setDraft("");
    // An empty draft yields no value to send, yet the commit still ends editing.
    EXPECT_FALSE(s.commit());
    EXPECT_FALSE(s.editing());
}

} // namespace
} // namespace oryn

#include "Media/Viewer/TitleOverlayLayout.h"

namespace oryn {
namespace {

TEST(TitleOverlayLayout, PlacementShadowOutlineAndAlignment)
{
    TitleOverlay o{QStringLiteral("Hello"), TitleStyle()};
    o.style.allCaps = true;
    o.style.posX = 0.5;
    o.style.posY = 0.8;
    o.style.shadowAngle = 180;
    o.style.shadowDistance = 10;
    o.style.outlineWidth = 2;
    o.style.alignment = QStringLiteral("Right");
    o.style.fontSize = 72;
    o.style.tracking = 50;
    const auto l = TitleOverlayLayout::of(o, QSizeF(1000, 500));
    EXPECT_EQ(l.shownText, "HELLO");
    EXPECT_EQ(o.text, "Hello") << "the identity stays";
    // posX and posY are fractions of the view: 0.5 × 1000 and 0.8 × 500.
    EXPECT_EQ(l.centre, QPointF(500, 400));
    // An angle of 180° points left, so the whole distance of 10 goes into negative x. The
    // tolerance is needed because the sine of a floating-point π is not exactly 0.
    EXPECT_NEAR(l.shadowOffset.x(), -10, 1e-9);
    EXPECT_NEAR(l.shadowOffset.y(), 0, 1e-9);
    // Alignment names are matched with their case, and an unknown name falls back to the centre.
    EXPECT_EQ(l.lineAlignment, int(Qt::AlignHCenter)) << "a capitalised Right centres";
    // Tracking is in thousandths of the font size: 72 × 50 / 1000 = 3.6.
    EXPECT_DOUBLE_EQ(l.trackingPoints, 3.6);
    // The outline is made of four copies of the text, moved by the outline width along each axis;
    // the comparison also fixes their order.
    EXPECT_EQ(l.outlineOffsets, (QList<QPointF>{{2, 0}, {-2, 0}, {0, 2}, {0, -2}}));
    EXPECT_DOUBLE_EQ(l.outlineBlur, 1);
    o.style.alignment = QStringLiteral("right");
    o.style.backgroundStyle = QStringLiteral("blur");
    const auto r = TitleOverlayLayout::of(o, QSizeF(1000, 500));
    EXPECT_EQ(r.lineAlignment, int(Qt::AlignRight));
    EXPECT_TRUE(r.plate);
    EXPECT_DOUBLE_EQ(r.plateBlur, 8);
}

} // namespace
} // namespace oryn
