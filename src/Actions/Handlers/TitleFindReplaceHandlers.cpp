#include "Actions/Handlers/TitleFindReplaceHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

namespace oryn {
namespace {

struct Match {
    QString id;
    QString text;
};

QList<Match> matches(const Timeline& timeline, const QString& find, Qt::CaseSensitivity cs)
{
    QList<Match> found;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            const std::optional<QString>& text = clip.details().titleText;
            if (text && !text->isEmpty() && text->contains(find, cs))
                found.append(Match{clip.id, *text});
        }
    }
    return found;
}

using EffectWriterShared::say;

} // namespace

qsizetype TitleFindReplaceHandlers::matchCount(const PanelApplyContext& context, const QString& find,
                                               bool caseSensitive)
{
    if (find.isEmpty())
        return 0;
    const std::optional<Timeline> timeline = context.store.currentTimeline();
    return timeline ? matches(*timeline, find, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive).size() : 0;
}

void TitleFindReplaceHandlers::replace(const PanelApplyContext& context, const QString& find,
                                       const QString& replacement, bool all, bool caseSensitive)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString flag = QLatin1String(findReplaceFlag);
    const auto closeIfAll = [&] {
        if (all)
            PanelApply::close(context, flag);
    };
    const std::optional<Timeline> before = find.isEmpty() ? std::nullopt : context.store.currentTimeline();
    if (!before) {
        closeIfAll();
        return;
    }
    QList<Match> found = matches(*before, find, cs);
    if (found.isEmpty()) {
        say(context, QStringLiteral("No matches for \"") + find + QStringLiteral("\"."), WorkspaceActionTone::blocked);
        closeIfAll();
        return;
    }
    if (!all)
        found = found.mid(0, 1);
    Timeline after = *before;
    qsizetype changed = 0;
    for (const Match& match : std::as_const(found)) {
        QString text = match.text;
        text.replace(find, replacement, cs);
        if (text == match.text)
            continue;
        if (text.size() > maxTitleLength) {
            say(context,
                QStringLiteral("The replacement would make a title longer than %1.")
                    .arg(CountText::of(maxTitleLength, u"character")),
                WorkspaceActionTone::blocked);
            return;
        }
        if (Clip* clip = PanelApply::findClip(after, match.id)) {
            clip->editDetails().titleText = text;
            ++changed;
        }
    }
    if (changed == 0) {
        closeIfAll();
        return;
    }
    PanelApply::commitSnapshot(context, all ? QStringLiteral("Replace All Titles") : QStringLiteral("Replace Title"),
                               *before, after);
    say(context, QStringLiteral("Replaced %1.").arg(CountText::of(changed, u"title")), WorkspaceActionTone::success);
    closeIfAll();
}

void TitleFindReplaceHandlers::goToFrame(const PanelApplyContext& context, qint64 frame,
                                         const std::function<void()>& clearDraft)
{
    context.store.seek(std::max<qint64>(frame, 0));
    PanelApply::close(context, QLatin1String(goToFlag));
    if (clearDraft)
        clearDraft();
}

void TitleFindReplaceHandlers::cancelGoTo(const PanelApplyContext& context, const std::function<void()>& clearDraft)
{
    PanelApply::close(context, QLatin1String(goToFlag));
    if (clearDraft)
        clearDraft();
}

} // namespace oryn
