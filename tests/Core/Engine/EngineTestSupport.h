#pragma once

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/ModelTestSupport.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace oryn::test {

/// A video clip covering [start, start + duration) with source 0..duration.
inline Clip clipAt(const char* id, qint64 start, qint64 duration, qint64 layer = 0)
{
    Clip clip;
    clip.id = QString::fromUtf8(id);
    clip.name = QString::fromUtf8(id);
    clip.assetId = QStringLiteral("asset-") + clip.id;
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = duration;
    clip.layerIndex = layer;
    return clip;
}

inline Clip withSource(Clip clip, qint64 in, qint64 out)
{
    clip.sourceInFrame = in;
    clip.sourceOutFrame = out;
    return clip;
}

inline Clip attachedTo(Clip clip, const char* parent, std::optional<qint64> connection)
{
    clip.parentClipId = QString::fromUtf8(parent);
    clip.connectionFrame = connection;
    return clip;
}

inline Timeline timelineOf(QList<Clip> storyline, QList<Clip> connected = {}, qint64 durationFrames = 0)
{
    Timeline timeline;
    timeline.id = QStringLiteral("timeline");
    timeline.name = QStringLiteral("Timeline");
    timeline.primaryStoryline = std::move(storyline);
    timeline.connectedClips = std::move(connected);
    timeline.durationFrames = durationFrames;
    return timeline;
}

/// The clip with the id (storyline first); fails the test when there is none.
inline const Clip& clipNamed(const Timeline& timeline, const char* id)
{
    const Clip* clip = findClip(timeline, QString::fromUtf8(id));
    if (!clip) {
        ADD_FAILURE() << "no clip " << id;
        static const Clip none;
        return none;
    }
    return *clip;
}

/// (id, start, duration) of every clip of a list, for compact expectations.
struct Span {
    QString id;
    qint64 start = 0;
    qint64 duration = 0;
    bool operator==(const Span&) const = default;
    friend void PrintTo(const Span& s, std::ostream* os)
    {
        *os << s.id.toStdString() << "@" << s.start << "+" << s.duration;
    }
};

inline QList<Span> spans(const QList<Clip>& clips)
{
    QList<Span> result;
    for (const Clip& clip : clips)
        result.append({clip.id, clip.timelineStartFrame, clip.durationFrames});
    return result;
}

inline Span span(const char* id, qint64 start, qint64 duration)
{
    return {QString::fromUtf8(id), start, duration};
}

/// Executes the command on a copy of its before, then undoes and redoes it: the
/// results must be exactly after, before and after again.
inline void expectExecuteUndoRedo(const TimelineSnapshotCommand& command)
{
    Timeline working = command.before();
    command.execute(working);
    EXPECT_EQ(working, command.after()) << "execute";
    command.undo(working);
    EXPECT_EQ(working, command.before()) << "undo";
    command.execute(working);
    EXPECT_EQ(working, command.after()) << "redo";
}

/// `clip` as another kind; only video keeps its asset (titles, generators and
/// adjustment layers draw without media).
inline Clip ofType(Clip clip, NLEClipType type)
{
    clip.type = type;
    if (type != NLEClipType::video)
        clip.assetId.reset();
    return clip;
}

/// Pins the default locale for the name tie-break of packing.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace oryn::test
