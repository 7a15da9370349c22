/*
 * Gives the search panels' tests one editor session in which the same word turns up in several
 * kinds of source, so a single query can be checked across them. A test calls openSample() to
 * create the store, builds its panel on it and passes the panel to render() for the gallery
 * images. The store does not exist before openSample(), and it is released in TearDown() ahead of
 * the base class's clean-up.
 */
#pragma once

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTest>

namespace oryn::test {

/// A project of a few assets, markers, scenes and spoken words on a 25 fps
/// timeline, with the render helper of the search panels' tests.
class MediaSearchPanelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }

    void TearDown() override
    {
        // The store writes its last journal line as it goes: before the log is
        // flushed and the folders are given back.
        store.reset();
        StoreTest::TearDown();
    }

    // 250 frames at 25 frames a second make each asset 10 seconds long. The id comes from the
    // name, so two assets of one name would share an id.
    static MediaAsset asset(const QString& name, QList<QString> keywords = {},
                            std::optional<QString> notes = std::nullopt)
    {
        MediaAsset a;
        a.id = QStringLiteral("asset-") + name;
        a.name = name;
        a.durationFrames = 250;
        a.frameRate = 25;
        a.assetKeywords = std::move(keywords);
        a.assetNotes = std::move(notes);
        return a;
    }

    // The start frame is part of the id, so repeated words stay apart: ocean at 25 and at 600
    // become ocean25 and ocean600. A word lasts 10 frames, or 0.4 seconds at 25 fps.
    static TranscriptWord spoken(const QString& text, qint64 start, float confidence = 0.9f)
    {
        TranscriptWord w;
        w.id = text + QString::number(start);
        w.word = text;
        w.startFrame = start;
        w.endFrame = start + 10;
        w.confidence = confidence;
        return w;
    }

    // The word ocean occurs in a marker, an asset's keywords, another asset's notes, a scene
    // summary and three spoken words, one of them with a comma attached. Forest walk does not
    // contain it and serves as the asset that must not match.
    void openSample()
    {
        Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 1000)});
        t.frameRate = 25;
        Marker m;
        m.id = QStringLiteral("m1");
        m.frame = 300;
        m.name = QStringLiteral("Ocean interview");
        m.note = QStringLiteral("Best take of the ocean answer");
        t.markers = {m};
        Project p = project({t});
        p.mediaAssets = {
            asset(QStringLiteral("Ocean_Waves"), {QStringLiteral("ocean"), QStringLiteral("surf")}),
            asset(QStringLiteral("City night"), {QStringLiteral("city")}, QStringLiteral("Traffic by the ocean road")),
            asset(QStringLiteral("Forest walk"), {QStringLiteral("forest")})};
        store = makeStore(p);
        PerceptionGraph g;
        PerceptionScene s;
        s.startFrame = 500;
        s.endFrame = 700;
        s.summary = QStringLiteral("Waves at the ocean shore");
        s.mood = QStringLiteral("calm");
        g.scenes = {s};
        g.transcriptWords = {spoken(QStringLiteral("The"), 0),      spoken(QStringLiteral("ocean"), 25),
                             spoken(QStringLiteral("ocean,"), 250), spoken(QStringLiteral("calls"), 275),
                             spoken(QStringLiteral("forest"), 400), spoken(QStringLiteral("ocean"), 600)};
        // The scenes and words go into the store's analysis results and not into the project, so
        // the store has to be created first.
        store->analysis().setPerceptionGraph(g);
    }

    void render(QWidget* panel, const QString& name)
    {
        // Panel updates that are still pending are applied before showing, so the images cannot
        // catch an outdated state.
        SyncCoalescer::flushAll();
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    std::unique_ptr<EditorStore> store;
    QString out;
};

} // namespace oryn::test
