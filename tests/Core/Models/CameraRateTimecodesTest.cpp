// Every place that shows or reads a timecode names the same frame at every camera
// rate: the toolbar, Go To, the three-point chips, the index, AI clip names, the
// marker list and the EDL. The expected texts are worked out here from the rate's
// whole-number timecode base, not by calling the formatter under test.

#include "AI/Agent/AgentFixtures.h"

#include "App/Editor/ToolbarTimecode.h"
#include "Core/Engine/Playback/GoToTimecode.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Core/Store/TimelineIndex/TimelineIndexModel.h"
#include "Core/Store/TimelineTools/ThreePointEditModel.h"
#include "Export/EDLExporter.h"
#include "Export/MarkerCSVExporter.h"

using namespace oryn;
using namespace oryn::test;

namespace {

struct CameraRate {
    double fps;
    qint64 base; // frames in one timecode second
    const char* shown; // the rate as the window names it
    bool dropFrame; // whether the EDL counts drop-frame at this rate
};

const CameraRate kRates[] = {
    {23.976, 24, "23.976", false}, {24, 24, "24", false}, {25, 25, "25", false},      {29.97, 30, "29.97", true},
    {30, 30, "30", false},         {50, 50, "50", false}, {59.94, 60, "59.94", true}, {60, 60, "60", false},
};

// 29 and 30 straddle a second at 29.97; 2490 is 00:01:23:00 at 30; 17982 and
// 107892 are ten minutes and an hour of drop-frame 29.97.
const qint64 kFrames[] = {0, 29, 30, 59, 1799, 1800, 2490, 17982, 107892, 215999};

struct Fields {
    qint64 h, m, s, f;
};

Fields fieldsOf(qint64 frame, qint64 base)
{
    const qint64 total = frame / base;
    return {total / 3600, total / 60 % 60, total % 60, frame % base};
}

QString two(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString hmsf(const Fields& x)
{
    return two(x.h) + u':' + two(x.m) + u':' + two(x.s) + u':' + two(x.f);
}

class CameraRateTimecodes : public AgentTest { };

TEST_F(CameraRateTimecodes, EveryFieldLabelAndParserAgreesFrameForFrame)
{
    namespace M = TimelineIndexModel;
    for (const CameraRate& r : kRates) {
        for (const qint64 frame : kFrames) {
            const Fields x = fieldsOf(frame, r.base);
            const QString toolbar = hmsf(x);
            const std::string where =
                toolbar.toStdString() + " (frame " + std::to_string(frame) + ") at " + std::to_string(r.fps);

            EXPECT_EQ(ToolbarTimecode::format(frame, r.fps), toolbar) << where;
            EXPECT_EQ(ToolbarTimecode::parse(toolbar, r.fps), frame) << where;
            // The toolbar's own text typed into Go To lands on the frame it shows.
            EXPECT_EQ(GoToTimecode::parse(toolbar, r.fps, 0), frame) << where;
            EXPECT_EQ(GoToTimecode::readout(toolbar, frame, r.fps, 0),
                      QStringLiteral("→ frame %1  (%2:%3:%4)").arg(frame).arg(two(x.h), two(x.m), two(x.s)))
                << where;

            const qint64 minutes = x.h * 60 + x.m;
            const QString chip = two(minutes) + u':' + two(x.s) + u':' + two(x.f);
            EXPECT_EQ(ThreePointEditModel::timecodeLabel(frame, r.fps), chip) << where;
            EXPECT_EQ(GoToTimecode::parse(chip, r.fps, 0), frame) << where;

            EXPECT_EQ(M::indexTimecode(frame, r.fps), QString::number(x.h) + u':' + two(x.m) + u':' + two(x.s))
                << where;
            EXPECT_EQ(M::durationLabel(frame, r.fps), QString::number(minutes) + u':' + two(x.s) + u'+' + two(x.f))
                << where;

            EXPECT_EQ(MarkerCSVExporter::timecode(frame, r.fps), toolbar) << where;

            // The EDL counts drop-frame where the rate has it; whatever it writes,
            // typed back into the toolbar or Go To it is the same frame.
            const QString edl = EDLExporter::timecode(frame, r.fps, true);
            if (!r.dropFrame) {
                EXPECT_EQ(edl, toolbar) << where;
            }
            EXPECT_EQ(ToolbarTimecode::parse(edl, r.fps), frame) << edl.toStdString() << " / " << where;
            EXPECT_EQ(GoToTimecode::parse(edl, r.fps, 0), frame) << edl.toStdString() << " / " << where;
        }
        EXPECT_EQ(ProjectInfoStore::frameRateText(r.fps), QString::fromLatin1(r.shown) + QStringLiteral(" fps"));
    }
}

TEST_F(CameraRateTimecodes, DropFrameTimecodesKeepPaceWithTheClock)
{
    struct Case {
        double fps;
        qint64 frame;
        const char* text;
    };
    for (const Case& c : {Case{29.97, 1800, "00:01:00;02"},
                          {29.97, 17982, "00:10:00;00"},
                          {29.97, 107892, "01:00:00;00"},
                          {59.94, 3600, "00:01:00;04"},
                          {59.94, 215784, "01:00:00;00"}}) {
        EXPECT_EQ(EDLExporter::timecode(c.frame, c.fps, true), QLatin1String(c.text)) << c.frame;
        EXPECT_EQ(GoToTimecode::parse(QLatin1String(c.text), c.fps, 0), c.frame) << c.text;
        EXPECT_EQ(ToolbarTimecode::parse(QLatin1String(c.text), c.fps), c.frame) << c.text;
    }
}

TEST_F(CameraRateTimecodes, AFreezeFrameIsNamedByTheToolbarsTimecode)
{
    for (const CameraRate& r : kRates) {
        Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 300'000)});
        t.primaryStoryline[0].assetId = QStringLiteral("asset-A");
        t.frameRate = r.fps;
        open({t});
        for (const qint64 frame : {qint64(3896), qint64(107892)}) {
            const Fields x = fieldsOf(frame, r.base);
            const AIEditResult result = run(AIEditKinds::FreezeFrame{frame, 10});
            ASSERT_TRUE(result.success) << result.message.toStdString();
            const Clip& freeze = current().connectedClips.last();
            EXPECT_EQ(freeze.name, QStringLiteral("Freeze @%1:%2").arg(x.h * 60 + x.m).arg(two(x.s)))
                << frame << " at " << r.fps << " toolbar " << hmsf(x).toStdString();
        }
    }
}

} // namespace
