#include "Actions/Handlers/TitleFindReplaceHandlers.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/EffectWriter/EffectWriterShared.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Media/CaptionTextReplace.h"

namespace oryn {
namespace {

struct Match {
    QString id;
    QString text;
    /// Drawn through the caption markup reader, so found and replaced in the
    /// words it shows; a plain title is drawn as stored.
    bool markup = false;
};

bool holds(const Match& m, const QString& find, Qt::CaseSensitivity cs)
{
    return m.markup ? !CaptionTextReplace::matches(m.text, find, cs).isEmpty() : m.text.contains(find, cs);
}

QList<Match> matches(const Timeline& timeline, const QString& find, Qt::CaseSensitivity cs)
{
    QList<Match> found;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            const std::optional<QString>& text = clip.details().titleText;
            if (!text || text->isEmpty())
                continue;
            Match m{clip.id, *text, SubtitleClips::isSubtitle(clip)};
            if (holds(m, find, cs))
                found.append(std::move(m));
        }
    }
    return found;
}

/// The match's text with every occurrence replaced; none when a caption cannot
/// hold the replacement as typed.
std::optional<QString> replaced(const Match& m, const QString& find, const QString& replacement, Qt::CaseSensitivity cs)
{
    if (!m.markup) {
        QString text = m.text;
        return text.replace(find, replacement, cs);
    }
    auto result = CaptionTextReplace::replaceAll(m.text, find, replacement, cs);
    if (!result)
        return std::nullopt;
    return std::move(result->stored);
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
        const std::optional<QString> rewritten = replaced(match, find, replacement, cs);
        if (!rewritten) {
            say(context, QStringLiteral("A caption cannot show a carriage return; the replacement was not made."),
                WorkspaceActionTone::blocked);
            return;
        }
        const QString& text = *rewritten;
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
