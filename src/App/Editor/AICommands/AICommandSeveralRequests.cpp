#include "App/Editor/AICommands/AICommandRouter.h"

#include "App/Editor/AICommands/AICommandClipNames.h"
#include "App/Editor/AICommands/AICommandClipsAsTyped.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

// A line that holds several requests ("lower clip 2 by 3 dB and raise clip 3 by
// 3 dB", "duplicate clip 3 twice and then lock clip 1"): each runs in order as
// its own step, or none does. Every clip reference of every request is read
// against the timeline as the line was typed ("split clip 2 and mute clip 4"
// mutes the clip that was fourth); a request naming a clip an earlier one removed
// or split refuses, naming both.
namespace oryn {

namespace {

/// The rows whose commands end within the call, in one toast: only these can be
/// run one after another and taken back together when a later one refuses.
constexpr int kRowsThatFinishAtOnce[] = {26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 37, 38, 39, 41, 48, 50, 51, 52, 53};

/// The row a piece of a line would go to on its own, 0 for none.
int claimOf(const QString& piece)
{
    const QList<int> rows = AICommandRouter::claimingRows(piece);
    return rows.isEmpty() ? 0 : rows.first();
}

/// A piece that names a number or a clip: a request in full, not the tail of the one before.
bool namesValuesOfItsOwn(const QString& piece)
{
    const QString lower = AICommandText::from(piece).normalized;
    const QString digits = AICommandNumbers::withDigits(lower);
    static const QRegularExpression number(QStringLiteral(R"(\d)"));
    return digits.contains(number) || AICommandGrammarSupport::withoutClipReferences(lower) != digits;
}

QString quoted(const QString& text)
{
    return QStringLiteral("\u201C%1\u201D").arg(text.left(120));
}

QString requestClipName(const Clip& c)
{
    return c.name.isEmpty() ? QStringLiteral("an unnamed clip") : c.name.left(80);
}

/// A clip an earlier request of the line removed or split.
struct ClipTakenAway {
    QString request;
    bool split = false;
};

/// What `request` did to the clips of `before` that `after` no longer holds: a
/// clip whose place a new clip of the same media now starts at was split, any
/// other was removed.
void noteTakenAway(const Timeline& before, const Timeline& after, const QString& request,
                   QHash<QString, ClipTakenAway>& takenAway)
{
    const QHash<QString, const Clip*> was = clipsByID(before);
    const QHash<QString, const Clip*> now = clipsByID(after);
    // The new clips by their media and start.
    QSet<QPair<QString, qint64>> newStarts;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!was.contains(it.key()))
            newStarts.insert({it.value()->assetId.value_or(QString()), it.value()->timelineStartFrame});
    for (auto it = was.cbegin(); it != was.cend(); ++it) {
        if (now.contains(it.key()) || takenAway.contains(it.key()))
            continue;
        const Clip& c = *it.value();
        const bool split =
            !ClipKind::isGap(c.type) && newStarts.contains({c.assetId.value_or(QString()), c.timelineStartFrame});
        takenAway.insert(it.key(), ClipTakenAway{request, split});
    }
}

/// Why `request` cannot run: it names a clip (as the line was typed) that an
/// earlier request removed or split, naming both; empty when it names none.
QString namesTakenAway(const Timeline& asTyped, const QString& request, const QHash<QString, ClipTakenAway>& takenAway)
{
    if (takenAway.isEmpty())
        return {};
    const AICommandGrammarSupport::NamedClips named =
        AICommandGrammarSupport::namedClips(asTyped, AICommandText::from(request));
    for (const QString& id : named.ids)
        if (const auto gone = takenAway.constFind(id); gone != takenAway.cend()) {
            const Clip* c = findClip(asTyped, id);
            return QStringLiteral("it names %1, which %2 %3")
                .arg(c ? requestClipName(*c) : QStringLiteral("a clip"), quoted(gone->request),
                     gone->split ? QStringLiteral("split in two") : QStringLiteral("removed"));
        }
    return {};
}

} // namespace

bool AICommandRouter::finishesAtOnce(int row)
{
    return std::find(std::begin(kRowsThatFinishAtOnce), std::end(kRowsThatFinishAtOnce), row)
        != std::end(kRowsThatFinishAtOnce);
}

QStringList AICommandRouter::requestsIn(const QString& command)
{
    const AICommandText text = AICommandText::from(command);
    // Quoted words are data: a title "Rise and Shine" is one piece.
    const QString keys = text.keywordsOnly().normalized;
    static const QRegularExpression joint(
        QStringLiteral(R"(\s*[,;]?\s+(?:and\s+then|and\s+also|then|and)\s+|\s*;\s*)"));
    // "The 2nd and 3rd clips" is one reference, never two requests.
    const QList<std::pair<qsizetype, qsizetype>> lists = AICommandGrammarSupport::ordinalListSpans(keys);
    QStringList pieces;
    qsizetype from = 0;
    for (auto it = joint.globalMatch(keys); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (std::any_of(lists.cbegin(), lists.cend(), [&](const auto& span) {
                return m.capturedStart() >= span.first && m.capturedEnd() <= span.second;
            }))
            continue;
        pieces.append(text.cut.mid(from, m.capturedStart() - from));
        pieces.append(text.cut.mid(m.capturedStart(), m.capturedLength()));
        from = m.capturedEnd();
    }
    pieces.append(text.cut.mid(from));
    // A piece that is no request of its own ("clip 3", "-16 lufs", "out") belongs
    // to the request before it: "fade in clip 2 and clip 3" is one request.
    QStringList requests{pieces.first()};
    for (qsizetype i = 1; i + 1 < pieces.size(); i += 2) {
        const QString& next = pieces.at(i + 1);
        const int row = claimOf(next);
        const int before = claimOf(requests.last());
        // "add fade in and fade out" is one request of one row; "lower clip 2 … and
        // raise clip 3 by 3 dB" two, as the second names clips and amounts of its own.
        // A piece that begins with a number, spelled or not ("minus 20 lufs"), is a
        // value of the request before it.
        const QString digits = AICommandNumbers::withDigits(next.trimmed().toLower());
        const bool own = !digits.isEmpty() && digits.front().isLetter() && row != 0 && before != 0
            && (row != before || namesValuesOfItsOwn(next));
        if (own)
            requests.append(next);
        else
            requests.last() += pieces.at(i) + next;
    }
    for (QString& r : requests)
        r = r.trimmed();
    return requests.size() > 1 ? requests : QStringList{};
}

int AICommandRouter::runRequests(const QString& command, const QStringList& requests)
{
    const QString title = QStringLiteral("AI Command");
    const auto refuse = [&](const QString& message) {
        AIEditResult result;
        result.success = false;
        result.appliedCommandName = title;
        result.message = message;
        showAIToast(result);
        return kSeveralRequestsRow;
    };
    for (const QString& request : requests)
        if (!finishesAtOnce(claimOf(request)))
            return refuse(QStringLiteral("%1 asks for %2 things; %3 runs on its own, so type the requests one at a "
                                         "time; nothing was changed.")
                              .arg(quoted(command.trimmed()))
                              .arg(requests.size())
                              .arg(quoted(request)));
    EditorStore& store = m_session.store();
    const qsizetype startSteps = store.undoStack().size();
    // What the line may move besides the document, put back when it refuses.
    const std::optional<Timeline> timelineBefore = store.currentTimeline();
    const QSet<QString> selectionBefore = store.selectedClipIDs();
    const qint64 playheadBefore = store.playheadFrame();
    // Every reference of every request means what it meant as the line was typed.
    if (timelineBefore) {
        auto asTyped = std::make_shared<AICommandClipsAsTyped>();
        asTyped->timeline = *timelineBefore;
        asTyped->selection = QList<QString>(selectionBefore.cbegin(), selectionBefore.cend());
        std::sort(asTyped->selection.begin(), asTyped->selection.end());
        asTyped->inspectorClip = AICommandGrammarSupport::inspectorClip(*this);
        m_asTyped = std::move(asTyped);
    }
    const struct Reset {
        std::shared_ptr<const AICommandClipsAsTyped>& held;
        ~Reset() { held.reset(); }
    } reset{m_asTyped};
    const auto refuseRequest = [&](qsizetype i, const QString& why) {
        // A later request refused: the earlier ones are taken back, so the line did nothing.
        while (store.undoStack().size() > startSteps && store.canUndo())
            store.undo();
        store.setSelectedClipIDs(selectionBefore);
        store.seek(playheadBefore);
        const QString& request = requests.at(i);
        const qsizetype left = store.undoStack().size() - startSteps;
        if (left > 0 || store.currentTimeline() != timelineBefore)
            return refuse(QStringLiteral("%1 could not run (%2); %3 of the requests before it could not be "
                                         "undone and %4 in the timeline.")
                              .arg(quoted(request), why, CountText::of(std::max<qsizetype>(left, 1), u"step"),
                                   CountText::verb(std::max<qsizetype>(left, 1), u"remains", u"remain")));
        if (i == 0)
            return refuse(QStringLiteral("%1 could not run (%2); nothing was changed.").arg(quoted(request), why));
        return refuse(QStringLiteral("%1 could not run (%2), so the requests before it were undone; nothing was "
                                     "changed.")
                          .arg(quoted(request), why));
    };
    // The clips an earlier request took away, with that request and what it did.
    QHash<QString, ClipTakenAway> takenAway;
    QStringList said;
    QList<QString> clips;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const QString& request = requests.at(i);
        if (m_asTyped)
            if (const QString why = namesTakenAway(m_asTyped->timeline, request, takenAway); !why.isEmpty())
                return refuseRequest(i, why);
        const std::optional<Timeline> stepBefore = store.currentTimeline();
        m_session.updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        handleAICommand(request);
        const std::optional<AIEditResult> result = m_session.windowState().aiToastResult;
        if (!result || !result->success)
            return refuseRequest(i, result ? result->message : QStringLiteral("no command took it"));
        const std::optional<Timeline> stepAfter = store.currentTimeline();
        if (stepBefore && stepAfter)
            noteTakenAway(*stepBefore, *stepAfter, request, takenAway);
        // Each request's toast names the clips its step changed (AICommandClipNames).
        said.append(stepBefore && stepAfter ? AICommandClipNames::withNames(
                        result->message, AICommandClipNames::changed(*stepBefore, *stepAfter))
                                            : result->message);
        for (const QString& id : result->affectedClipIDs)
            if (!clips.contains(id))
                clips.append(id);
    }
    AIEditResult done;
    done.success = true;
    done.appliedCommandName = title;
    done.affectedClipIDs = clips;
    done.message = QStringLiteral("Ran %1 requests, each its own step: %2").arg(requests.size()).arg(said.join(u' '));
    showAIToast(done);
    return kSeveralRequestsRow;
}

} // namespace oryn
