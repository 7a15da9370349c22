// The analysis strip showing a stabilisation pass the viewer started, with a long
// file name, rendered at 1x and 2x; its Stop ends the run.

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/StabilizationStrip.h"
#include "EditorLayoutTestFixture.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QAbstractButton>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class StabilizationStripRender : public test::EditorLayoutTest { };

TEST_F(StabilizationStripRender, AViewerPassOnTheStrip)
{
    openWindow(mediaProject(2), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
    window->syncNow();
    BackgroundProgress& strip = session->progress();
    strip.startAnalysis(StabilizationStrip::labelFor(u"/media/Harbour walk handheld 2026-12-20 take 3.mov"_s));
    strip.setAnalysisProgress(0.37);
    window->syncNow();
    SyncCoalescer::flushAll();
    QCoreApplication::processEvents();
    const QString out = test::fixtureCacheDir() + u"/renders"_s;
    QDir().mkpath(out);
    for (const qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(window.get(),
                                            out + QStringLiteral("/stabilization-strip@%1x.png").arg(int(dpr)), dpr));
    strip.endAnalysis();
}

} // namespace
} // namespace oryn
