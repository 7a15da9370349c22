#include "App/Editor/AICommands/AICommandGrammarSupport.h"

#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Models/AIEditResult.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"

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

QString plural(qsizetype n, const char* word)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(word), n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace oryn::AICommandGrammarSupport
