#include "App/Editor/AICommands/AICommandRouter.h"

#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/EditorSession.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QRegularExpression>

#include <algorithm>

// Words of a request that the command it goes to would not use: refused, named,
// rather than dropped.
namespace oryn {

namespace {

QString titleOf(int row)
{
    for (const AICommandRow& r : AICommandRouter::rows())
        if (r.id == row)
            return QString::fromLatin1(r.title);
    return {};
}

} // namespace

namespace {

/// Commands that take no number: a number, sign or unit in their text would go
/// unused, so the request is refused rather than run without it ("lock clip 3 for
/// 5 seconds").
constexpr int kRowsTakingNoNumber[] = {14, 15, 16, 19, 20, 21, 28, 29, 31, 32, 33, 36, 37, 38, 45, 50};

/// The numbers (with their units) of `text` that no clip reference, name, id or
/// quoted title holds: a number standing as a word of its own.
QStringList numbersOutsideReferences(const AICommandRouter& router, const AICommandText& text)
{
    const std::optional<Timeline> timeline = router.session().store().currentTimeline();
    QString rest = text.keywordsOnly().normalized;
    // A name ("the clip called Take 2") is the clip's, not a value.
    static const QRegularExpression naming(QStringLiteral(R"(\b(?:that says|saying|called|named)\b.*$)"));
    rest.remove(naming);
    rest = timeline ? AICommandGrammarSupport::withoutClipReferences(*timeline, rest)
                    : AICommandGrammarSupport::withoutClipReferences(rest);
    static const QRegularExpression number(QStringLiteral(
        R"((?<![\w.-])[+-]?(?:\d+(?:\.\d+)?|\.\d+)(?:\s*(?:%|(?:x|db|lufs|seconds?|secs?|s|frames?|f|ms|milliseconds?|minutes?|mins?)\b)|(?![\w.-])))"));
    QStringList found;
    for (auto it = number.globalMatch(rest); it.hasNext();)
        found << it.next().captured().trimmed();
    return found;
}

} // namespace

bool AICommandRouter::refusedForUnusedValues(int row, const AICommandText& text)
{
    if (std::find(std::begin(kRowsTakingNoNumber), std::end(kRowsTakingNoNumber), row) == std::end(kRowsTakingNoNumber))
        return false;
    const QStringList unused = numbersOutsideReferences(*this, text);
    if (unused.isEmpty())
        return false;
    AIEditResult result;
    result.success = false;
    result.appliedCommandName = titleOf(row);
    result.message = QStringLiteral("%1 takes no number, so \u201C%2\u201D would go unused; nothing was changed.")
                         .arg(result.appliedCommandName, unused.join(QStringLiteral("\u201D, \u201C")).left(200));
    showAIToast(result);
    return true;
}

} // namespace oryn
