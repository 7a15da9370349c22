// The subclip tool and the subclip library on the offscreen platform.

#include "Core/Models/Project/Project.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/Subclips/SubclipLibraryStore.h"
#include "Core/Store/Subclips/SubclipStore.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/Subclip/ORYNSubclipPanel.h"
#include "Views/Panels/Organization/SubclipLibrary/ORYNSubclipLibrary.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class SubclipPanels : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Clip c = clip(u"c1"_s, 0, 120);
        c.name = u"Harbour wide"_s;
        c.assetId = u"A1"_s;
        // 1 s … 4 s of the 25 fps asset, in the 30 fps timeline's frames.
        c.sourceInFrame = 30;
        c.sourceOutFrame = 120;
        Project p = project({timeline(u"T"_s, {c})});
        MediaAsset a;
        a.id = u"A1"_s;
        a.name = u"Harbour.mov"_s;
        a.frameRate = 25;
        a.durationFrames = 250;
        p.mediaAssets = {a};
        store = makeStore(p);
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<EditorStore> store;
};

TEST_F(SubclipPanels, TheToolMarksFromTheClipAndInsertsAllInOneCall)
{
    store->setSelectedClipIDs({u"c1"_s});
    QList<QList<Subclip>> allCalls;
    ORYNSubclipPanel panel(*store, std::make_unique<SubclipStore>(QString()),
                           {{}, [&](const QList<Subclip>& list) { allCalls.append(list); }});
    panel.syncNow();
    EXPECT_EQ(panel.inFrame(), 25);
    EXPECT_EQ(panel.outFrame(), 100);
    // Timecode at the asset's own 25 fps.
    EXPECT_EQ(panel.findChild<QLabel*>(u"subclipInText"_s)->text(), u"00:01:00"_s);
    EXPECT_EQ(panel.findChild<QLabel*>(u"subclipDuration"_s)->text(), u"Duration: 75 frames (3.00s)"_s);
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"subclipInsertAll"_s)->isVisibleTo(&panel));
    panel.findChild<QLineEdit*>(u"subclipName"_s)->setText(u"Boats"_s);
    panel.findChild<QPushButton*>(u"subclipCreate"_s)->click();
    panel.setMarks(5, 20);
    panel.findChild<QPushButton*>(u"subclipCreate"_s)->click();
    panel.syncNow();
    settle();
    EXPECT_EQ(panel.findChild<QLabel*>(u"subclipCount"_s)->text(), u"2 subclips"_s);
    renderToGallery(&panel, u"subclip-tool"_s);
    panel.findChild<QPushButton*>(u"subclipInsertAll"_s)->click();
    ASSERT_EQ(allCalls.size(), 1);
    ASSERT_EQ(allCalls[0].size(), 2);
    EXPECT_EQ(allCalls[0][0].name, u"Subclip 2"_s) << "listed by in frame";
    EXPECT_EQ(allCalls[0][1].name, u"Boats"_s);
}

TEST_F(SubclipPanels, TheToolWithoutAnAssetOffersNothingToCreate)
{
    ORYNSubclipPanel panel(*store, std::make_unique<SubclipStore>(QString()), {});
    panel.syncNow();
    settle();
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"subclipCreate"_s)->isEnabled());
    EXPECT_EQ(panel.findChild<QLabel*>(u"subclipCount"_s)->text(), u"0 subclips"_s);
    EXPECT_TRUE(panel.findChild<QLabel*>(u"subclipEmpty"_s));
}

TEST_F(SubclipPanels, TheLibraryCountsOnlyInsertsThatHappened)
{
    store->setSelectedClipIDs({u"c1"_s});
    bool inserts = false;
    QStringList handed;
    ORYNSubclipLibrary panel(*store, std::make_unique<SubclipLibraryStore>(*m_defaults), {[&](const SubclipEntry& e) {
        handed << e.name;
        return inserts;
    }});
    renderToGallery(&panel, u"subclip-library-empty"_s);
    panel.findChild<QAbstractButton*>(u"subclipLibraryAdd"_s)->click();
    panel.syncNow();
    settle();
    ASSERT_EQ(panel.library().subclips().size(), 1);
    EXPECT_EQ(panel.library().subclips().first().assetID, u"A1"_s);
    EXPECT_EQ(panel.findChild<QLabel*>(u"subclipLibraryRowLength"_s)->text(), u"3s"_s);
    panel.findChild<QAbstractButton*>(u"subclipLibraryRowInsert"_s)->click();
    EXPECT_EQ(panel.library().subclips().first().useCount, 0) << "nothing was inserted";
    inserts = true;
    panel.findChild<QAbstractButton*>(u"subclipLibraryRowInsert"_s)->click();
    EXPECT_EQ(panel.library().subclips().first().useCount, 1);
    panel.findChild<QAbstractButton*>(u"subclipLibraryStar4"_s)->click();
    panel.syncNow();
    settle();
    EXPECT_TRUE(panel.findChild<QLabel*>(u"subclipLibraryRowUsed"_s));
    renderToGallery(&panel, u"subclip-library"_s);
    EXPECT_EQ(handed.size(), 2);
}

} // namespace
} // namespace oryn::test
