/*
 * Turns clips, markers, transcript words, command names and saved versions into plain row values
 * for the timeline index. Clips are first flattened into one list, then sorted and filtered, and a
 * row builder formats what is left through the shared time helpers. The builders keep the order
 * they are given, so sorting has to come first. Nothing is remembered between calls; when just the
 * playhead moves, existing clip rows can be updated in place instead of being built again.
 */
#include "Core/Store/TimelineIndex/TimelineIndexModel.h"

#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/ClipRoleRule.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/TimelineIndex/AbbreviatedRelativeDate.h"
#include "Core/Store/TimelineIndex/IndexedVersion.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/WordCase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

using Row = TimelineIndexRow;

/// Whole timecode seconds of `frame`, counted as the toolbar counts them (30
/// frames a second at 29.97), so a row names the frame the toolbar shows there;
/// negative frames read as 0.
qint64 wholeSeconds(qint64 frame, double fps)
{
    return Timecode::clockFields(frame, Timecode::editorRate(fps)).totalSeconds;
}

// Zero, negative rates and NaN all fail the comparison and become 1, so the time helpers get a
// rate they can count with.
double atLeastOne(double fps)
{
    return fps >= 1 ? fps : 1.0;
}

/// Appends `value` with at least two digits (lists build tens of thousands of these).
/// "h:mm:ss", or without hours "m:ss" with the minutes carrying the hours.
QString clockText(qint64 seconds, bool withHours)
{
    // For 3725 seconds this gives "1:02:05" with hours and "62:05" without.
    return Timecode::clockText(Timecode::unitFields(seconds), withHours ? u"h:mm:ss" : u"m:ss");
}

// The end is exclusive: where one clip ends at frame 30 and the next starts there, frame 30
// belongs to the second alone. An empty range covers nothing.
bool covers(qint64 start, qint64 end, qint64 frame)
{
    return start <= frame && frame < end;
}

// Holds the colour as a function to call when a row is built, so setting up the table reads no
// colour.
struct RoleKey {
    const char* key;
    const QColor& (*color)();
};
// The order here is the order of the role rows, and the keys are also what the hidden set and the
// volume map are looked up by.
const std::array<RoleKey, 5> kRoleKeys{{
    {"dialogue", &ZODColor::roleDialogue},
    {"broll", &ZODColor::roleBRoll},
    {"music", &ZODColor::roleMusic},
    {"sfx", &ZODColor::roleSFX},
    {"title", &ZODColor::roleTitle},
}};

// The role wins over the clip type, so an audio clip with the role "dialogue" gets the microphone
// badge, not the music note. Roles are compared exactly, case included; a missing or unlisted role
// falls through to the type.
std::pair<QString, QColor> roleSymbol(const Clip& clip)
{
    const QString role = clip.details().semanticRole.value_or(QString());
    if (role == u"dialogue")
        return {QStringLiteral("waveform.badge.mic"), ZODColor::roleDialogue()};
    if (role == u"broll")
        return {QStringLiteral("film.stack"), ZODColor::roleBRoll()};
    if (role == u"music")
        return {QStringLiteral("music.note"), ZODColor::roleMusic()};
    if (role == u"sfx")
        return {QStringLiteral("speaker.wave.2"), ZODColor::roleSFX()};
    if (role == u"title")
        return {QStringLiteral("textformat"), ZODColor::roleTitle()};
    switch (clip.type) {
    case NLEClipType::video: return {QStringLiteral("film"), ZODColor::roleVideo()};
    case NLEClipType::audio: return {QStringLiteral("music.note"), ZODColor::roleMusic()};
    case NLEClipType::title: return {QStringLiteral("textformat"), ZODColor::textDisabled()};
    // Listed one by one instead of under a default, so the compiler can warn when a new clip type
    // is not handled. These types leave the switch and take the neutral square below.
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: break;
    }
    return {QStringLiteral("square.fill"), ZODColor::textDisabled()};
}

// Ignores case; an empty or unlisted colour name gives light grey.
QColor markerColor(const QString& text)
{
    const QString c = text.toLower();
    if (c == u"red")
        return ZODColor::literal(0.95, 0.25, 0.25);
    if (c == u"green")
        return ZODColor::literal(0.2, 0.8, 0.35);
    if (c == u"blue")
        return ZODColor::accent();
    if (c == u"yellow")
        return ZODColor::aiGold();
    if (c == u"purple")
        return ZODColor::aiPurple();
    return ZODColor::literal(0.85, 0.85, 0.85);
}

Row section(const QString& label)
{
    Row r;
    r.kind = Row::Kind::section;
    r.title = label;
    return r;
}

Row divider()
{
    Row r;
    r.kind = Row::Kind::divider;
    return r;
}

} // namespace

double TimelineIndexModel::indexFPS(const Timeline* timeline)
{
    if (!timeline)
        return 30.0;
    // NaN already fails the first test; isfinite() is there for infinity, which would pass it.
    return timeline->frameRate >= 1 && std::isfinite(timeline->frameRate) ? timeline->frameRate : 1.0;
}

QList<Clip> TimelineIndexModel::indexClips(const Timeline* timeline)
{
    QList<Clip> clips;
    if (!timeline)
        return clips;
    clips.reserve(timeline->primaryStoryline.size() + timeline->connectedClips.size());
    for (const Clip& c : timeline->primaryStoryline)
        clips.append(c);
    for (const Clip& c : timeline->connectedClips)
        clips.append(c);
    return clips;
}

QList<Clip> TimelineIndexModel::indexClipsByStart(const Timeline* timeline)
{
    QList<Clip> clips = indexClips(timeline);
    // The sort has to be stable to keep the storyline-first order of indexClips() for clips that
    // share a start frame; std::sort promises no order among equals.
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    return clips;
}

QList<Marker> TimelineIndexModel::sortedMarkers(QList<Marker> markers)
{
    // Works on the by-value parameter, so the caller's list keeps its own order.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
    return markers;
}

QString TimelineIndexModel::indexTimecode(qint64 frame, double fps)
{
    return clockText(wholeSeconds(frame, atLeastOne(fps)), true);
}

QString TimelineIndexModel::minutesSeconds(qint64 frame, double fps)
{
    return clockText(wholeSeconds(frame, atLeastOne(fps)), false);
}

QString TimelineIndexModel::markerTime(qint64 frame, double fps)
{
    return Timecode::shortClock(Timecode::unitFields(wholeSeconds(frame, atLeastOne(fps))));
}

QString TimelineIndexModel::durationLabel(qint64 frames, double fps)
{
    return Timecode::readout(frames, fps, u"m:ss+ff");
}

QString TimelineIndexModel::levelText(double level)
{
    // Written as a negated comparison so that NaN also reads as muted; `level < 0.01` would let it
    // through to the percentage.
    if (!(level >= 0.01))
        return QStringLiteral("M");
    if (level >= 1)
        return QStringLiteral("Max");
    // Truncating keeps "100%" from appearing below "Max": 0.999 gives "99%".
    return QStringLiteral("%1%").arg(qint64(level * 100));
}

// The order matters to tagRows(), which shows the first four tags. At most five can hold at once,
// so the one that can be cut off is "Disabled".
QStringList TimelineIndexModel::clipTags(const Clip& clip)
{
    QStringList tags;
    const ClipDetails& d = clip.details();
    if (d.semanticRole && !d.semanticRole->isEmpty())
        tags.append(WordCase::capitalisedWords(*d.semanticRole));
    if (d.aiGenerated.value_or(false))
        tags.append(QStringLiteral("AI"));
    if (d.constraints && d.constraints->protectedRegion)
        tags.append(QStringLiteral("Protected"));
    if (clip.locked)
        tags.append(QStringLiteral("Locked"));
    if (clip.disabled)
        tags.append(QStringLiteral("Disabled"));
    return tags;
}

QList<Clip> TimelineIndexModel::filteredClips(const QList<Clip>& clipsByStart, const QString& search)
{
    // Returns here because an empty search keeps every clip, which makes the scan needless.
    if (search.isEmpty())
        return clipsByStart;
    QList<Clip> kept;
    // A clip without a role is tested as empty text, which cannot contain a non-empty search, so
    // such a clip is matched by name alone.
    for (const Clip& c : clipsByStart)
        if (c.name.contains(search, Qt::CaseInsensitive)
            || c.details().semanticRole.value_or(QString()).contains(search, Qt::CaseInsensitive))
            kept.append(c);
    return kept;
}

QList<TimelineIndexRow> TimelineIndexModel::clipRows(const QList<Clip>& listed, const QList<Marker>& sorted, double fps,
                                                     qint64 playhead, const QSet<QString>& selected)
{
    QList<Row> rows;
    // The two extra places are for the divider and the "MARKERS" heading.
    rows.reserve(listed.size() + sorted.size() + 2);
    for (const Clip& c : listed) {
        Row r;
        r.kind = Row::Kind::clip;
        r.id = c.id;
        std::tie(r.symbol, r.symbolColor) = roleSymbol(c);
        r.title = c.name;
        r.subtitle = indexTimecode(c.timelineStartFrame, fps);
        r.trailing = durationLabel(c.durationFrames, fps);
        // The frame range is kept in the row so that markPlayhead() can test it again later
        // without the clips.
        r.frame = c.timelineStartFrame;
        r.endFrame = c.timelineStartFrame + c.durationFrames;
        r.atPlayhead = covers(r.frame, r.endFrame, playhead);
        r.selected = selected.contains(c.id);
        r.aiGenerated = c.details().aiGenerated.value_or(false);
        rows.append(std::move(r));
    }
    // Depends on the markers alone: a search that leaves no clips still shows this part.
    if (!sorted.isEmpty()) {
        rows.append(divider());
        rows.append(section(QStringLiteral("MARKERS")));
        for (const Marker& m : sorted) {
            Row r;
            r.kind = Row::Kind::marker;
            r.id = m.id;
            r.symbol = m.color.toLower() == u"yellow" ? QStringLiteral("bookmark.fill") : QStringLiteral("flag.fill");
            r.symbolColor = markerColor(m.color);
            r.title = m.name.isEmpty() ? QStringLiteral("Marker") : m.name;
            r.subtitle = indexTimecode(m.frame, fps);
            rows.append(std::move(r));
        }
    }
    return rows;
}

QString TimelineIndexModel::clipsEmptyMessage(const QString& search)
{
    return search.isEmpty() ? QStringLiteral("No clips in timeline")
                            : QStringLiteral("No clips matching \"%1\"").arg(search);
}

void TimelineIndexModel::markPlayhead(QList<TimelineIndexRow>& rows, qint64 playhead)
{
    // Relies on the ranges clipRows() stored, so the rows must be rebuilt first if clips were
    // moved or trimmed. Other kinds are skipped, as clipRows() gives them no range.
    for (Row& r : rows)
        if (r.kind == Row::Kind::clip) {
            const bool at = covers(r.frame, r.endFrame, playhead);
            if (r.atPlayhead != at)
                r.atPlayhead = at;
        }
}

// Reads the flags set by clipRows() or markPlayhead() and does not test frames itself, so call it
// after those. Where clips overlap at the playhead, the one listed first wins.
qsizetype TimelineIndexModel::playheadRow(const QList<TimelineIndexRow>& rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].kind == Row::Kind::clip && rows[i].atPlayhead)
            return i;
    return -1;
}

QList<TimelineIndexRow> TimelineIndexModel::tagRows(const QList<Clip>& clipsByStart)
{
    QList<Row> rows;
    for (const Clip& c : clipsByStart) {
        QStringList tags = clipTags(c);
        // Clips without tags get no row, so row positions here do not match positions in the clip
        // list.
        if (tags.isEmpty())
            continue;
        Row r;
        r.kind = Row::Kind::tagEntry;
        r.id = c.id;
        r.title = c.name;
        // Five tags become the first four and "+1". The count is taken before the list is cut, or
        // it would always be zero.
        if (tags.size() > 4) {
            r.trailing = QStringLiteral("+%1").arg(tags.size() - 4);
            tags = tags.mid(0, 4);
        }
        r.tags = std::move(tags);
        rows.append(std::move(r));
    }
    return rows;
}

QList<TimelineIndexRoleRow> TimelineIndexModel::roleRows(const QList<Clip>& clips, double fps,
                                                         const QSet<QString>& hidden,
                                                         const QMap<QString, double>& volumes)
{
    const double rate = atLeastOne(fps);
    // Builds one role row by scanning all clips with the given test; the count, total length,
    // hidden flag and level are thus worked out alike for named roles and for "Unassigned".
    const auto row = [&](const QString& key, const QString& name, const QColor& color, auto belongs) {
        TimelineIndexRoleRow r;
        r.key = key;
        r.displayName = name;
        r.color = color;
        qint64 frames = 0;
        for (const Clip& c : clips)
            if (belongs(c)) {
                ++r.count;
                // Keeps the sum from overflowing: a length that would bring it to the largest
                // qint64 is left out, though its clip is still counted. Zero and negative lengths
                // add nothing either.
                if (c.durationFrames > 0 && frames < std::numeric_limits<qint64>::max() - c.durationFrames)
                    frames += c.durationFrames;
            }
        // Frames are summed before they are turned into seconds, so partial seconds add up: three
        // clips of 20 frames at 30 fps give "0:02", while each alone would round down to 0.
        r.duration = clockText(wholeSeconds(frames, rate), false);
        r.hidden = hidden.contains(key);
        const double level = volumes.value(key, 1.0);
        // The finite test comes first because std::clamp passes NaN through. Infinity also becomes
        // 1.0, while 1.5 is clamped to 1 and -0.2 to 0.
        r.volume = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 1.0;
        return r;
    };
    QList<TimelineIndexRoleRow> rows;
    // A role with no clips still gets its row, with a count of 0.
    for (const RoleKey& k : kRoleKeys) {
        const QString key = QLatin1String(k.key);
        rows.append(row(key, WordCase::capitalisedWords(key), k.color(),
                        [&key](const Clip& c) { return ClipRoleRule::hasRole(c, key); }));
    }
    // Unlike the fixed roles, this row appears just when at least one clip needs it.
    if (std::any_of(clips.begin(), clips.end(), ClipRoleRule::isUnassigned))
        rows.append(row(QStringLiteral("unassigned"), QStringLiteral("Unassigned"), ZODColor::textDisabled(),
                        ClipRoleRule::isUnassigned));
    return rows;
}

QList<TimelineIndexRow> TimelineIndexModel::captionRows(const QList<Clip>& clipsByStart, double fps, qint64 playhead)
{
    QList<Row> rows;
    for (const Clip& c : clipsByStart) {
        const std::optional<QString>& role = c.details().semanticRole;
        const bool title = ClipKind::isTitle(c.type);
        // Title clips are listed whatever their role; another clip needs "caption" somewhere in
        // its role, in any case, so "Captions" counts too.
        if (!title && !(role && role->toLower().contains(u"caption")))
            continue;
        Row r;
        r.kind = Row::Kind::caption;
        r.id = c.id;
        r.symbol = title ? QStringLiteral("t.square.fill") : QStringLiteral("captions.bubble.fill");
        r.symbolColor = title ? ZODColor::aiGold() : ZODColor::accent();
        r.title = c.name;
        r.subtitle = role.value_or(QString());
        const qint64 end = c.timelineStartFrame + c.durationFrames;
        r.frame = c.timelineStartFrame;
        // Here the tags carry the start and end times, not labels as in tagRows().
        r.tags = {minutesSeconds(c.timelineStartFrame, fps), minutesSeconds(end, fps)};
        // Tested for each entry on its own, so overlapping captions can be current together.
        r.current = covers(c.timelineStartFrame, end, playhead);
        rows.append(std::move(r));
    }
    return rows;
}

// Prepares the query wordRows() expects: " Hello There" becomes "hello there", with the inner
// space kept. A search of blanks alone becomes empty, which lists all words.
QString TimelineIndexModel::transcriptQuery(const QString& search)
{
    QString q = search.toLower();
    qsizetype from = 0;
    qsizetype to = q.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // The `from < to` test keeps the index inside the text when it is empty or all blanks.
    while (from < to && blank(q[from]))
        ++from;
    while (to > from && blank(q[to - 1]))
        --to;
    return q.mid(from, to - from);
}

QList<TimelineIndexRow> TimelineIndexModel::wordRows(const QList<TranscriptWord>& words, const QString& query,
                                                     double fps, qint64 playhead)
{
    QList<Row> rows;
    // Reserves for the full list when nothing is filtered out; with a query the number of matches
    // is not known yet.
    if (query.isEmpty())
        rows.reserve(words.size());
    for (const TranscriptWord& w : words) {
        // Just the word is lower-cased here, so the query must already be lower case or its
        // capitals never match. Words are tested one at a time, so a phrase does not match across
        // two of them.
        if (!query.isEmpty() && !w.word.toLower().contains(query))
            continue;
        Row r;
        r.kind = Row::Kind::word;
        r.id = w.id;
        r.frame = w.startFrame;
        r.title = w.word;
        r.subtitle = minutesSeconds(w.startFrame, fps);
        r.current = covers(w.startFrame, w.endFrame, playhead);
        r.needsReview = w.needsReview;
        rows.append(std::move(r));
    }
    return rows;
}

QList<TimelineIndexRow> TimelineIndexModel::markerRows(const QList<Marker>& sorted, double fps)
{
    QList<Row> rows;
    rows.reserve(sorted.size());
    for (const Marker& m : sorted) {
        Row r;
        r.kind = Row::Kind::markerEntry;
        r.id = m.id;
        // A marker without a kind is shown as a standard one. The trailing symbol is set for the
        // two to-do kinds and stays unset for the rest.
        switch (m.kind.value_or(MarkerKind::standard)) {
        case MarkerKind::standard:
            r.symbol = QStringLiteral("bookmark.fill"), r.symbolColor = ZODColor::accent();
            break;
        case MarkerKind::chapter:
            r.symbol = QStringLiteral("list.bullet.rectangle.fill"), r.symbolColor = ZODColor::yellow();
            break;
        case MarkerKind::todoIncomplete:
            r.symbol = QStringLiteral("checkmark.circle"), r.symbolColor = ZODColor::red();
            r.trailingSymbol = QStringLiteral("circle"), r.trailingSymbolColor = ZODColor::textDisabled();
            break;
        case MarkerKind::todoCompleted:
            r.symbol = QStringLiteral("checkmark.circle.fill"), r.symbolColor = ZODColor::green();
            r.trailingSymbol = QStringLiteral("checkmark.circle.fill"), r.trailingSymbolColor = ZODColor::aiGreen();
            break;
        case MarkerKind::red: r.symbol = QStringLiteral("circle.fill"), r.symbolColor = ZODColor::red(); break;
        }
        const QString chapter = m.chapterTitle.value_or(QString());
        // A non-empty chapter title replaces the name whatever the marker's kind; the placeholder
        // below appears when both are empty.
        r.title = !chapter.isEmpty() ? chapter : m.name;
        if (r.title.isEmpty())
            r.title = QStringLiteral("(marker)");
        r.subtitle = markerTime(m.frame, fps);
        rows.append(std::move(r));
    }
    return rows;
}

QStringList TimelineIndexModel::undoNames(const EditorStore& store)
{
    QStringList names;
    const auto& stack = store.undoStack();
    // The newest command is at the back of the stack, so walking it backwards puts the next one to
    // undo first, as historyRows() needs for its counts.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        names.append((*it)->name());
    return names;
}

QStringList TimelineIndexModel::redoNames(const EditorStore& store)
{
    QStringList names;
    const auto& stack = store.redoStack();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        names.append((*it)->name());
    return names;
}

QList<TimelineIndexRow> TimelineIndexModel::historyRows(const QStringList& undo, const QStringList& redo)
{
    QList<Row> rows;
    if (undo.isEmpty() && redo.isEmpty())
        return rows;
    if (!redo.isEmpty()) {
        rows.append(section(QStringLiteral("REDO AVAILABLE")));
        // Walks the names backwards, so the next command to redo lands at the bottom, right above
        // the history it would join. For A then B to redo, the rows read B, A.
        for (auto it = redo.crbegin(); it != redo.crend(); ++it) {
            Row r;
            r.kind = Row::Kind::redo;
            r.symbol = QStringLiteral("arrow.uturn.forward.circle");
            r.title = *it;
            rows.append(std::move(r));
        }
        rows.append(divider());
    }
    // Reached when either list has names, so the heading also appears with no rows under it once
    // everything has been undone.
    rows.append(section(QStringLiteral("HISTORY")));
    for (qsizetype k = 0; k < undo.size(); ++k) {
        Row r;
        r.kind = Row::Kind::history;
        r.current = k == 0;
        r.symbol =
            k == 0 ? QStringLiteral("arrow.uturn.backward.circle.fill") : QStringLiteral("arrow.uturn.backward.circle");
        r.title = undo[k];
        // Counts this edit and the newer ones above it: the third row has k = 2 and takes 3 undos.
        r.undoCount = k + 1;
        rows.append(std::move(r));
    }
    return rows;
}

QList<TimelineIndexRow> TimelineIndexModel::versionRows(const QList<IndexedVersion>& versions, const QDateTime& now)
{
    QList<Row> rows;
    rows.reserve(versions.size());
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const IndexedVersion& v = versions[i];
        Row r;
        r.kind = Row::Kind::version;
        r.id = v.url;
        // A position in the `versions` list passed in, so it holds just as long as that list keeps
        // its order.
        r.versionIndex = i;
        r.symbol = QStringLiteral("clock.badge.checkmark");
        r.title = v.name;
        // All rows are measured against the same `now`, so their ages agree with one another.
        r.subtitle = AbbreviatedRelativeDate::shared().text(v.savedAt, now);
        // Counts the primary storyline alone; connected clips are not included.
        r.trailing = CountText::of(v.timeline.primaryStoryline.size(), u"clip");
        rows.append(std::move(r));
    }
    return rows;
}

} // namespace oryn
