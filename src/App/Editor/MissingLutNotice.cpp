/*
 * Warns about missing LUTs when a project opens: install() listens for the session's signal,
 * collects the names and shows what message() makes of them. An empty text means that nothing is
 * missing and leaves the banner alone.
 */
#include "App/Editor/MissingLutNotice.h"

#include "App/Editor/EditorSession.h"
#include "Core/Engine/Picture/MissingLuts.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"

namespace oryn::MissingLutNotice {

QString message(const QStringList& names)
{
    if (names.isEmpty())
        return {};
    constexpr int kShown = 3;
    // Five names A to E give "A, B, C and 2 more"; exactly three are listed without a count.
    QString list = names.mid(0, kShown).join(QStringLiteral(", "));
    if (names.size() > kShown)
        list += QStringLiteral(" and %1 more").arg(names.size() - kShown);
    return names.size() == 1
        ? QStringLiteral("LUT missing: %1. Clips that use it are drawn without it.").arg(list)
        : QStringLiteral("LUTs missing: %1. Clips that use them are drawn without them.").arg(list);
}

void install(EditorSession& session)
{
    // The session is sender and context at once, so the connection ends with it and the captured
    // reference cannot outlive it.
    QObject::connect(&session, &EditorSession::projectOpened, &session, [&session] {
        const auto& project = session.store().project();
        if (!project)
            return;
        const QString text = message(MissingLuts::inProject(*project));
        if (!text.isEmpty())
            session.showStatus(text, WorkspaceActionTone::warning);
    });
}

} // namespace oryn::MissingLutNotice
