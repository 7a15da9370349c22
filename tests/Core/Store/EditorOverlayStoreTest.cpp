#include "Core/Store/EditorOverlayStore.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// A listener that replaces the silence rows when told of a mark (as the review's
// refresh does) must find the mark in the new rows, and the marking must not go on
// walking the rows it replaced, whose id it was handed.
TEST(EditorOverlay, MarkingASilenceSurvivesAListenerThatReplacesTheRows)
{
    EditorOverlayStore overlay;
    QList<SilenceDetectionResult> rows;
    for (const char* id : {"s1", "s2", "s3"}) {
        SilenceDetectionResult row;
        row.id = QString::fromLatin1(id);
        rows.append(row);
    }
    overlay.setSilenceResults(rows);
    int notices = 0;
    QObject::connect(&overlay, &EditorOverlayStore::changed, &overlay, [&] {
        if (++notices > 1)
            return;
        QList<SilenceDetectionResult> fresh = overlay.silenceResults();
        fresh.append(SilenceDetectionResult{QStringLiteral("s4"), {}, 90, 10, true, 30});
        overlay.setSilenceResults(fresh);
    });
    overlay.setSilenceApproved(overlay.silenceResults()[1].id, false);
    EXPECT_EQ(notices, 2) << "the mark, then the listener's new rows";
    ASSERT_EQ(overlay.silenceResults().size(), 4);
    EXPECT_FALSE(overlay.silenceResults()[1].approved);
    EXPECT_TRUE(overlay.silenceResults()[0].approved);

    notices = 2;
    overlay.setSilenceApproved(QStringLiteral("s2"), false);
    EXPECT_EQ(notices, 2) << "no notice without a change";
}

} // namespace
} // namespace oryn
