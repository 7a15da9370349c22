// The timecode the Timecode Generator applies to a clip is drawn by the export
// as the viewer draws it: the same render graph overlay, through the same
// writer the panel's Apply Timecode button uses.
#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Playback/TimecodeBurnInPainter.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Export/StoreExportRequest.h"
#include "Views/Panels/Captions/TimecodeGenerator/TimecodeGeneratorEffectWriter.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Renders one frame the way an export would, from a request made out of the store. ASSERT cannot
// be used in a function that returns a value, so a failed request is reported and a null image
// comes back, which the caller has to check.
QImage exportedFrame(const EditorStore& store, qint64 frame)
{
    const std::optional<TimelineExportRequest> request = StoreExportRequest::make(store);
    EXPECT_TRUE(request);
    if (!request || !request->pictures)
        return {};
    RenderGraphRenderer renderer(request->pictures, QSize(320, 180));
    return renderer.renderFrame(frame);
}

// Counts pixels whose grey levels differ by more than 8, so 100 against 108 is equal and 100
// against 109 is not. Small rendering noise is ignored, and so is a change of hue at the same
// grey. Images of unequal size count as different in every pixel of the first.
qint64 differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * qint64(a.height());
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            n += std::abs(qGray(x.pixel(col, row)) - qGray(y.pixel(col, row))) > 8 ? 1 : 0;
    return n;
}

class TimecodeOverlayExport : public StoreTest { };

TEST_F(TimecodeOverlayExport, TheGeneratorsOverlayIsDrawnInTheExportAsInTheViewer)
{
    MediaFixtures fixtures(fixtureCacheDir());
    MediaAsset asset;
    asset.id = u"card"_s;
    asset.name = asset.id;
    asset.filePath = fixtures.sizedClip(320, 180);
    asset.durationFrames = 3;
    asset.width = 320;
    asset.height = 180;
    ASSERT_FALSE(asset.filePath.isEmpty());
    Clip shot = clip(u"v1"_s, 0, 3);
    shot.assetId = asset.id;
    Project p = project({timeline(u"T"_s, {shot})});
    p.width = 320;
    p.height = 180;
    p.mediaAssets = {asset};
    auto store = makeStore(p);

    // Rendered before the overlay is written, as the baseline; frame 1 is the middle of the clip's
    // three.
    const QImage plain = exportedFrame(*store, 1);
    ASSERT_FALSE(plain.isNull());
    QStringList said;
    // Messages from the writer are collected so that a failure below can print them.
    const PanelApplyContext context{*store, u"v1"_s, [&](const QString& m, WorkspaceActionTone) { said << m; }, {}};
    TimecodeOverlayConfig config;
    config.fontSize = 48;
    TimecodeGeneratorEffectWriter::write(context, config);
    // Applying must leave exactly one undo step.
    ASSERT_EQ(store->undoStack().size(), 1) << said.join(u'|').toStdString();

    const QImage stamped = exportedFrame(*store, 1);
    EXPECT_GT(differingPixels(stamped, plain), 200) << "the export draws the timecode";
    // The viewer's graph carries the same overlay.
    const auto viewer = timecodeRenderOverlay(*store->currentTimeline(), TimecodeRenderTarget::viewer);
    const auto exported = timecodeRenderOverlay(*store->currentTimeline(), TimecodeRenderTarget::finalExport);
    ASSERT_TRUE(viewer && exported);
    QImage a(320, 180, QImage::Format_ARGB32_Premultiplied), b = a;
    a.fill(Qt::transparent);
    // The copy shares its pixels with the first image until this fill detaches it. Both fills are
    // needed because a new QImage starts with undefined contents.
    b.fill(Qt::transparent);
    {
        // The inner block ends both painters before the images are compared.
        QPainter pa(&a), pb(&b);
        viewer->paint(pa, a.size(), 1);
        exported->paint(pb, b.size(), 1);
    }
    EXPECT_EQ(a, b) << "the viewer draws what the export does";
    EXPECT_GT(differingPixels(a, QImage(a.size(), a.format())), 0);
}

} // namespace
} // namespace oryn::test
