#pragma once

// The typed-command phrasing table's parts: numbers written every way, the clips a
// request names, and a fixture that runs generated rows through the router on a
// fresh timeline, checking the toast, the document and the one undo step.

#include "AICommandSessionTest.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/EditorWindowState.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"
#include "ToastClipNames.h"

#include <cmath>
#include <functional>
#include <initializer_list>

namespace oryn::test {

using namespace Qt::StringLiterals;

/// The router's row with `id` (the free-text task for none).
inline const AICommandRow& routerRow(int id)
{
    for (const AICommandRow& row : AICommandRouter::rows())
        if (row.id == id)
            return row;
    return AICommandRouter::rows().back();
}

// Number words written here on their own, not by the reader under test.
inline QString spelledWhole(qint64 n, bool withAnd)
{
    static const char* const small[] = {
        "zero", "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
        "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const tens[] = {"",      "",      "twenty",  "thirty", "forty",
                                       "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 20)
        return QString::fromLatin1(small[n]);
    if (n < 100)
        return QString::fromLatin1(tens[n / 10]) + (n % 10 ? u" "_s + QString::fromLatin1(small[n % 10]) : QString());
    if (n < 1000) {
        const QString rest = n % 100 ? (withAnd ? u" and "_s : u" "_s) + spelledWhole(n % 100, withAnd) : QString();
        return spelledWhole(n / 100, withAnd) + u" hundred"_s + rest;
    }
    return spelledWhole(n / 1000, withAnd) + u" thousand"_s
        + (n % 1000 ? u" "_s + spelledWhole(n % 1000, withAnd) : QString());
}

inline QString digitsOf(double v)
{
    return QString::number(v, 'g', 10);
}

/// "4.5" as "four point five", "120" as "one hundred and twenty".
inline QString spelled(double v, bool withAnd = true)
{
    const QString digits = digitsOf(v);
    const qsizetype point = digits.indexOf(u'.');
    QString words = spelledWhole(qint64(std::trunc(v)), withAnd);
    if (point >= 0) {
        words += u" point"_s;
        for (const QChar d : digits.mid(point + 1))
            words += u' ' + spelledWhole(d.digitValue(), false);
    }
    return words;
}

/// Each way a number is written.
inline QStringList numberForms(double v)
{
    QStringList forms{digitsOf(v), spelled(v)};
    if (spelled(v, false) != spelled(v))
        forms << spelled(v, false);
    return forms;
}

struct ClipTarget {
    const char* words;
    QList<QString> ids;
};

// Storyline "c1" … "c4", and "m", a music clip connected under them.
inline const ClipTarget kOneStorylineClip[] = {
    {"clip 2", {u"c2"_s}},
    {"clip #2", {u"c2"_s}},
    {"clip number two", {u"c2"_s}},
    {"the second clip", {u"c2"_s}},
    {"the 2nd clip", {u"c2"_s}},
    {"the third clip from the end", {u"c2"_s}},
    {"the second to last clip", {u"c3"_s}},
    {"the last clip", {u"c4"_s}},
};
inline const ClipTarget kMoreTargets[] = {
    {"clips 2 to 3", {u"c2"_s, u"c3"_s}},
    {"clip 1 and the last clip", {u"c1"_s, u"c4"_s}},
    {"the music", {u"m"_s}},
};

inline QList<ClipTarget> everyTarget()
{
    QList<ClipTarget> all(std::begin(kOneStorylineClip), std::end(kOneStorylineClip));
    all.append(QList<ClipTarget>(std::begin(kMoreTargets), std::end(kMoreTargets)));
    return all;
}

/// A number and its unit as typed: "4.5db" or "4.5 db", but a spelled number
/// always stands apart from its unit ("four point five db").
inline QString withUnit(const QString& number, const QString& unit)
{
    if (number.back().isLetter() && !unit.startsWith(u' '))
        return number + u' ' + unit;
    return number + unit;
}

inline QString filled(QString pattern, const QString& target, const QString& value)
{
    return pattern.replace(u"{T}"_s, target).replace(u"{N}"_s, value);
}

/// One generated request and what it must do.
struct PhrasingRow {
    QString typed;
    bool success = true;
    QString title;
    QString message;
    QString undoName; ///< empty: no step
    std::function<void(const Timeline&)> check; ///< the document after it ran
};

/// A request that is refused under `title` with `message`, changing nothing.
struct Refusal {
    const char* typed;
    const char* title;
    const char* message;
};

inline void appendRefusals(QList<PhrasingRow>& rows, std::initializer_list<Refusal> refusals)
{
    for (const Refusal& r : refusals)
        rows.append(
            {QString::fromUtf8(r.typed), false, QString::fromUtf8(r.title), QString::fromUtf8(r.message), {}, {}});
}

class AICommandPhrasingTable : public AICommandSessionTest {
protected:
    static constexpr double kFps = 30;
    static constexpr qint64 kLength = 300;

    void openTimeline()
    {
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.frameRate = kFps;
        for (int i = 1; i <= 4; ++i) {
            Clip c;
            c.id = QStringLiteral("c%1").arg(i);
            c.name = QStringLiteral("Shot %1").arg(i);
            c.assetId = u"asset"_s;
            c.timelineStartFrame = kLength * (i - 1);
            c.durationFrames = kLength;
            c.sourceOutFrame = kLength;
            timeline.primaryStoryline.append(c);
        }
        Clip music;
        music.id = u"m"_s;
        music.name = u"Song"_s;
        music.type = NLEClipType::audio;
        music.assetId = u"song"_s;
        music.layerIndex = -1;
        music.durationFrames = 2 * kLength;
        music.sourceOutFrame = 2 * kLength;
        music.editDetails().semanticRole = u"Music"_s;
        timeline.connectedClips = {music};
        timeline.durationFrames = 4 * kLength;
        Project project;
        project.id = u"p1"_s;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
        store().setSelectedClipIDs({});
    }

    static const Clip* clipIn(const Timeline& t, const QString& id)
    {
        for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return &c;
        return nullptr;
    }

    void runRows(const QList<PhrasingRow>& rows)
    {
        ASSERT_FALSE(rows.isEmpty());
        for (const PhrasingRow& row : rows) {
            SCOPED_TRACE(row.typed.toStdString());
            openTimeline();
            const Timeline before = *store().currentTimeline();
            const qsizetype steps = store().undoStack().size();
            session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
            router.handleAICommand(row.typed);
            const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
            ASSERT_TRUE(toast.has_value());
            EXPECT_EQ(toast->success, row.success);
            EXPECT_EQ(toast->appliedCommandName, row.title);
            const Timeline after = *store().currentTimeline();
            // A change's toast names the clips it changed.
            EXPECT_EQ(toast->message, withChangedNames(row.message, before, after));
            if (row.undoName.isEmpty()) {
                EXPECT_EQ(store().undoStack().size(), steps);
                EXPECT_EQ(after, before) << "a refused request changes nothing";
                continue;
            }
            ASSERT_EQ(store().undoStack().size(), steps + 1);
            EXPECT_EQ(store().undoStack().last()->name(), row.undoName);
            if (row.check)
                row.check(after);
            store().undo();
            EXPECT_EQ(*store().currentTimeline(), before) << "undo gives the timeline back";
        }
    }
};

inline QString clips(qsizetype n)
{
    return n == 1 ? u"1 clip"_s : QStringLiteral("%1 clips").arg(n);
}

inline QString speedText(double v)
{
    QString s = QString::number(v, 'g', 6);
    return s.contains(u'.') ? s : s + u".0"_s;
}

} // namespace oryn::test
