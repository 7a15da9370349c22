/*
 * Attaches the function that makes a find and replace panel and wires it to the editor. The find
 * text is read from and written to a shared search object, counting and replacing go to the title
 * handlers, and dismissal goes to the context's close function. Two store signals make the panel
 * recount.
 */
#include "Views/Panels/Titles/FindReplace/ORYNFindReplacePanel.h"
#include "Actions/Handlers/TitleFindReplaceHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/FindReplaceSearchText.h"

#include <QPointer>

ORYN_PANEL_FACTORY(ORYNFindReplacePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showFindReplacePanel"), [](const PanelContext& c) -> QWidget* {
        // The find text lives with the editor session, so it outlasts the panel.
        QObject* owner = c.session ? c.session : static_cast<QObject*>(&c.store);
        // Without a session the store is the owner. The binding may be used after the search
        // object is gone; the guarded pointer then reads as null, giving an empty text and
        // ignoring writes.
        QPointer<FindReplaceSearchText> search(&FindReplaceSearchText::of(*owner));
        // Copied, because the callbacks outlive this call and must not hold on to the context
        // reference.
        const auto apply = c.apply;
        ORYNFindReplacePanel::Callbacks callbacks;
        // apply is called anew for each count, so no earlier result is kept; without it nothing
        // matches.
        callbacks.matchCount = [apply](const QString& find, bool caseSensitive) -> qsizetype {
            return apply ? TitleFindReplaceHandlers::matchCount(apply(), find, caseSensitive) : 0;
        };
        callbacks.onReplace = [apply](const QString& find, const QString& replacement, bool all, bool caseSensitive) {
            if (apply)
                TitleFindReplaceHandlers::replace(apply(), find, replacement, all, caseSensitive);
        };
        callbacks.onDismiss = c.close;
        auto* panel = new ORYNFindReplacePanel({[search] { return search ? search->text() : QString(); },
                                                [search](const QString& text) {
                                                    if (search)
                                                        search->setText(text);
                                                }},
                                               std::move(callbacks));
        // The count follows every change of the titles.
        QObject::connect(&c.store, &EditorStore::timelineChanged, panel, &ORYNFindReplacePanel::refresh);
        // A different timeline brings different titles. With the panel as receiver, both
        // connections end when it is destroyed.
        QObject::connect(&c.store, &EditorStore::selectedTimelineIDChanged, panel, &ORYNFindReplacePanel::refresh);
        return panel;
    });
}
