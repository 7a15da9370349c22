#include "App/Editor/AICommands/AICommandGrammarSupport.h"

#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace oryn::AICommandGrammarSupport {

void toast(AICommandRouter& router, bool success, const QString& name, QList<QString> clips, const QString& message)
{
    AIEditResult result;
    result.success = success;
    result.appliedCommandName = name;
    result.affectedClipIDs = std::move(clips);
    result.message = message;
    router.showAIToast(result);
}

/// Every clip, primary storyline first, then the connected clips.
QList<const Clip*> allClips(const Timeline& timeline)
{
    QList<const Clip*> clips;
    for (const Clip& c : timeline.primaryStoryline)
        clips.append(&c);
    for (const Clip& c : timeline.connectedClips)
        clips.append(&c);
    return clips;
}

const Clip* findClip(const Timeline& timeline, const QString& id)
{
    for (const Clip* c : allClips(timeline))
        if (c->id == id)
            return c;
    return nullptr;
}

/// The store's selection as a list, else the inspector's clip (possibly empty).
QList<QString> targetClips(AICommandRouter& router)
{
    const QSet<QString>& selected = router.session().store().selectedClipIDs();
    if (!selected.isEmpty())
        return QList<QString>(selected.cbegin(), selected.cend());
    return {SessionReadouts::selectedClipID(router.session())};
}

/// The ids of `ids` that name a clip of `timeline`, each once, in order.
QList<QString> clipsOnTimeline(const Timeline& timeline, const QList<QString>& ids)
{
    QList<QString> found;
    for (const QString& id : ids)
        if (!id.isEmpty() && !found.contains(id) && findClip(timeline, id))
            found.append(id);
    return found;
}

/// A timeline frame for `seconds` at `fps`, bounded so that a huge number never overflows.
std::optional<qint64> framesFor(double seconds, double fps)
{
    const double frames = seconds * fps;
    if (!std::isfinite(frames) || frames < 0 || frames > double(std::numeric_limits<qint32>::max()) * 1000.0)
        return std::nullopt;
    return qint64(frames);
}

bool removable(const Clip& c)
{
    return c.type != NLEClipType::gap && !c.locked
        && !(c.details().constraints && c.details().constraints->protectedRegion);
}

bool aiStep(EditorStore& store, const QString& name, const std::function<void()>& edit)
{
    const std::optional<Timeline> before = store.currentTimeline();
    store.beginTransaction();
    edit();
    if (store.currentTimeline() == before) {
        store.rollbackTransaction();
        return false;
    }
    store.commitTransaction(name, true);
    return true;
}

bool executeAsAI(EditorStore& store, const TimelineSnapshotCommand& command)
{
    if (command.after() == command.before())
        return false;
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(command.name(), command.before(), command.after(), true));
    return true;
}

QString plural(qsizetype n, const char* word)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(word), n == 1 ? QString() : QStringLiteral("s"));
}

namespace {

int ordinalOf(const QString& word)
{
    static const QStringList ordinals{QStringLiteral("first"),   QStringLiteral("second"), QStringLiteral("third"),
                                      QStringLiteral("fourth"),  QStringLiteral("fifth"),  QStringLiteral("sixth"),
                                      QStringLiteral("seventh"), QStringLiteral("eighth"), QStringLiteral("ninth"),
                                      QStringLiteral("tenth"),   QStringLiteral("eleventh"), QStringLiteral("twelfth")};
    static const QStringList cardinals{QStringLiteral("one"),   QStringLiteral("two"),   QStringLiteral("three"),
                                       QStringLiteral("four"),  QStringLiteral("five"),  QStringLiteral("six"),
                                       QStringLiteral("seven"), QStringLiteral("eight"), QStringLiteral("nine"),
                                       QStringLiteral("ten")};
    if (const qsizetype i = ordinals.indexOf(word); i >= 0)
        return int(i) + 1;
    if (const qsizetype i = cardinals.indexOf(word); i >= 0)
        return int(i) + 1;
    bool ok = false;
    const int n = word.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

NamedClips namedClips(const Timeline& timeline, const AICommandText& text)
{
    QList<const Clip*> storyline;
    for (const Clip& c : timeline.primaryStoryline)
        if (c.type != NLEClipType::gap)
            storyline.append(&c);
    NamedClips named;
    // A quoted name ends at its closing quote, so the command may go on after it
    // ("the clip called "Beach" over 2 seconds"); an unquoted one runs to the end.
    static const QRegularExpression saysQuoted(
        QStringLiteral(R"RE(\b(?:that says|saying|called|named)\s+(?:"([^"]+)"|\x{201C}([^\x{201D}]+)\x{201D}))RE"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression says(
        QStringLiteral(R"(\b(?:that says|saying|called|named)\s+["\x{201C}']?(.+?)["\x{201D}']?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch quoted = saysQuoted.match(text.trimmed);
    const QRegularExpressionMatch said = quoted.hasMatch() ? quoted : says.match(text.trimmed);
    if (said.hasMatch()) {
        named.named = true;
        const QString wanted = (quoted.hasMatch() ? said.captured(1) + said.captured(2) : said.captured(1)).trimmed();
        for (const Clip* c : allClips(timeline)) {
            const QString title = c->details().titleText.value_or(QString());
            if ((c->name.compare(wanted, Qt::CaseInsensitive) == 0 || title.compare(wanted, Qt::CaseInsensitive) == 0)
                && !named.ids.contains(c->id))
                named.ids.append(c->id);
        }
        if (named.ids.isEmpty())
            named.refusal =
                QStringLiteral("No clip is named or says \"%1\"; nothing was changed.").arg(wanted.left(80));
        return named;
    }
    // "clip twelve" and "clip 12" are one clip; so are "clip zero" and "clip 0", which no timeline has.
    const QString digits = AICommandNumbers::withDigits(text.normalized);
    static const QRegularExpression numbered(
        QStringLiteral(R"(\bclip\s+(?:number\s+|#)?([+-]?\d+(?:\.\d+)?)(?![\w.]))"));
    static const QRegularExpression ordinal(QStringLiteral(
        R"(\b(first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth|eleventh|twelfth|last|\d+(?:st|nd|rd|th))\s+clip\b)"));
    int index = 0;
    if (const QRegularExpressionMatch m = numbered.match(digits); m.hasMatch()) {
        const double n = m.captured(1).toDouble();
        named.named = true;
        if (n != std::trunc(n) || n < 1) {
            named.refusal = QStringLiteral("There is no clip %1: clips are counted from 1 (the timeline has %2); "
                                           "nothing was changed.")
                                .arg(m.captured(1), plural(storyline.size(), "clip"));
            return named;
        }
        index = n > 1e6 ? std::numeric_limits<int>::max() : int(n);
        if (index > storyline.size()) {
            named.refusal = storyline.isEmpty()
                ? QStringLiteral("The timeline has no clips; nothing was changed.")
                : QStringLiteral("There is no clip %1: the timeline has %2; nothing was changed.")
                      .arg(m.captured(1), plural(storyline.size(), "clip"));
            return named;
        }
    } else if (const QRegularExpressionMatch o = ordinal.match(text.normalized); o.hasMatch()) {
        const QString word = o.captured(1);
        index = word == QLatin1String("last") ? int(storyline.size())
                                              : ordinalOf(word.at(0).isDigit() ? word.chopped(2) : word);
    } else {
        return named;
    }
    named.named = true;
    if (index >= 1 && index <= storyline.size()) {
        named.ids = {storyline.at(index - 1)->id};
        return named;
    }
    named.refusal = storyline.isEmpty()
        ? QStringLiteral("The timeline has no clips; nothing was changed.")
        : QStringLiteral("There is no clip %1: the timeline has %2; nothing was changed.")
              .arg(index)
              .arg(plural(storyline.size(), "clip"));
    return named;
}

QList<QString> changedClips(const Timeline& before, const Timeline& after, const QList<QString>& ids)
{
    QList<QString> changed;
    for (const QString& id : ids) {
        const Clip* was = findClip(before, id);
        const Clip* now = findClip(after, id);
        if ((was || now) && !(was && now && *was == *now) && !changed.contains(id))
            changed.append(id);
    }
    return changed;
}

} // namespace oryn::AICommandGrammarSupport
