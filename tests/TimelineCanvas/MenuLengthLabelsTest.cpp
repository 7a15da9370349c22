// Every clip-menu item whose title names a length ("½s (15f)", "1 sec (30f)",
// "Slip Back 1f") names it in the timeline's own frames and carries exactly those
// frames: generated from the menus of every kind of clip at the rates a project
// can have.

#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Clip.h"
#include "TimelineCanvas/ClipContextMenu.h"

#include <gtest/gtest.h>

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

Clip clipOf(NLEClipType type)
{
    Clip c;
    c.id = u"C"_s;
    c.type = type;
    c.durationFrames = 300;
    c.sourceOutFrame = 300;
    c.assetId = u"asset"_s;
    TransitionEffect t;
    t.type = u"crossfade"_s;
    t.durationFrames = 10;
    c.editDetails().transitionOut = t;
    return c;
}

struct Named {
    QString path;
    ClipMenuEntry entry;
};

void collect(const QList<ClipMenuEntry>& entries, const QString& path, QList<Named>& out)
{
    for (const ClipMenuEntry& e : entries) {
        if (e.type == ClipMenuEntry::Type::submenu)
            collect(e.children, path + u" › "_s + e.title, out);
        else if (e.type == ClipMenuEntry::Type::item)
            out.append({path + u" › "_s + e.title, e});
    }
}

/// The seconds a title names, in quarters ("1½ sec" is 6); none when it names none.
std::optional<qint64> quartersNamed(const QString& title)
{
    static const QRegularExpression seconds(u"(?<![\\w.])(\\d+)?(¼|½)? ?(?:sec|s)\\b"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = seconds.globalMatch(title); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty() && m.captured(2).isEmpty())
            continue;
        const qint64 fraction = m.captured(2) == u"¼"_s ? 1 : m.captured(2) == u"½"_s ? 2 : 0;
        return m.captured(1).toLongLong() * 4 + fraction;
    }
    return std::nullopt;
}

/// The frames a title names ("(−15f)", "1f"), with their sign; none when it names none.
std::optional<qint64> framesNamed(const QString& title)
{
    static const QRegularExpression frames(u"(?<![\\w.])(\u2212)?(\\d+)f\\b"_s,
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = frames.match(title);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 n = m.captured(2).toLongLong();
    return m.captured(1).isEmpty() ? n : -n;
}

TEST(MenuLengthLabels, EveryLengthAClipMenuNamesIsCountedAndCarriedAtTheTimelinesRate)
{
    int lengths = 0;
    for (const double fps : {23.976, 25.0, 29.97, 30.0, 50.0, 59.94}) {
        const qint64 second = Timecode::editorRate(fps).timecodeBase();
        for (const NLEClipType type : {NLEClipType::video, NLEClipType::audio, NLEClipType::title}) {
            ClipMenuContext context;
            context.frameRate = fps;
            QList<Named> items;
            collect(ClipContextMenu::build(clipOf(type), context), {}, items);
            for (const Named& n : std::as_const(items)) {
                const std::optional<qint64> quarters = quartersNamed(n.entry.title);
                const std::optional<qint64> frames = framesNamed(n.entry.title);
                if (!quarters && !frames)
                    continue;
                SCOPED_TRACE(std::to_string(fps) + " fps: " + n.path.toStdString());
                ++lengths;
                ASSERT_TRUE(frames) << "a length in seconds without its frames";
                if (quarters) { // half a frame rounds up
                    EXPECT_EQ(std::abs(*frames), std::max<qint64>(1, (2 * second * *quarters + 4) / 8));
                }
                ASSERT_TRUE(n.entry.action);
                // The item moves the frames it names, back ("−", "Back") as a negative count.
                const bool back = *frames < 0 || n.entry.title.contains(u"Back"_s);
                EXPECT_EQ(n.entry.action->frames, back ? -std::abs(*frames) : *frames);
            }
        }
    }
    EXPECT_GT(lengths, 0);
}

} // namespace
} // namespace oryn
