/*
 * Registers one builder per sheet flag with the layout; a builder runs later, when it is given a
 * host widget, and returns that sheet's content. Drafts and flags live in the session's window
 * state, which the sheets reach through bindings and closers, while their actions go to the clip
 * or project handlers. The session is captured as a plain pointer and must outlive the callbacks.
 * The handlers are held by a QPointer, which is tested before each use.
 */
#include "App/Editor/UI/ClipPropertySheets.h"

#include "App/Editor/ClipPropertySheetHandlers.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/ProjectSheetHandlers.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/Sheets/ORYNChangeDurationSheet.h"
#include "App/Editor/UI/Sheets/ORYNCustomSpeedSheet.h"
#include "App/Editor/UI/Sheets/ORYNProjectPropertiesSheet.h"
#include "App/Editor/UI/Sheets/ORYNRenameClipSheet.h"
#include "App/Editor/UI/Sheets/ORYNRetimeEditorSheet.h"
#include "App/Editor/UI/Sheets/ORYNVoiceoverSheet.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/EditorStore.h"
#include "Views/Sheets/ORYNKeyboardHelpPanel.h"

#include <QPointer>

namespace oryn {

namespace {

// Binds a sheet's input to one window-state field, chosen by member pointer. Both directions go
// through the session on every call, so the binding keeps no copy: a draft changed elsewhere is
// what the next read returns, and a write goes through updateWindowState like other state changes.
template <class T>
Binding<T> draftOf(EditorSession* session, T EditorWindowState::*field)
{
    return {[session, field] { return session->windowState().*field; },
            [session, field](const T& value) {
                session->updateWindowState([&](EditorWindowState& w) { w.*field = value; });
            }};
}

/// Clears one sheet flag.
std::function<void()> closer(EditorSession* session, bool EditorWindowState::*flag)
{
    // Closing only lowers the flag in the window state; no widget is touched or deleted here.
    return [session, flag] { session->updateWindowState([flag](EditorWindowState& w) { w.*flag = false; }); };
}

/// Runs `run` on the clip sheet handlers while they exist.
template <class Run>
std::function<void()> onClipSheets(QPointer<EditorHandlers> handlers, Run run)
{
    // The pointer is tested when the action runs, not when the sheet is built, so an action
    // outliving the handlers does nothing.
    return [handlers, run] {
        if (handlers)
            run(handlers->clipSheets());
    };
}

} // namespace

void ClipPropertySheets::install(ORYNEditorLayout& layout, EditorHandlers& handlers)
{
    EditorSession* s = &layout.session();
    QPointer<EditorHandlers> h(&handlers);
    using C = ClipPropertySheetHandlers;

    // "Customize…" leads from the reference to the remap sheet, while the window has one.
    QPointer<ORYNEditorLayout> window(&layout);
    // The remapper is looked up each time this builder runs, not at install, so it may be
    // registered after this function. Without one, `remap` stays an empty function and is passed
    // on as such.
    layout.setSheetContent(QStringLiteral("showKeyboardHelp"), [s, window](QWidget* host) -> QWidget* {
        std::function<void()> remap;
        if (window && window->hasSheetContent(QStringLiteral("showKeyboardRemapper")))
            remap = [s] {
                // Both flags change in one update, so no state is published in between with
                // neither sheet, or both, flagged.
                s->updateWindowState([](EditorWindowState& w) {
                    w.showKeyboardHelp = false;
                    w.showKeyboardRemapper = true;
                });
            };
        return new ORYNKeyboardHelpPanel(closer(s, &EditorWindowState::showKeyboardHelp), remap, host);
    });
    layout.setSheetContent(QStringLiteral("showChangeDurationSheet"), [s, h](QWidget* host) -> QWidget* {
        return new ORYNChangeDurationSheet(draftOf(s, &EditorWindowState::changeDurationDraft),
                                           onClipSheets(h, [](C& c) { c.handleChangeDuration(); }),
                                           closer(s, &EditorWindowState::showChangeDurationSheet), host);
    });
    layout.setSheetContent(QStringLiteral("showCustomSpeedSheet"), [s, h](QWidget* host) -> QWidget* {
        // The draft is a live binding, but the current speed is read once, when the sheet is
        // built, and does not follow later changes.
        return new ORYNCustomSpeedSheet(draftOf(s, &EditorWindowState::customSpeedDraft),
                                        s->windowState().customSpeedCurrent,
                                        onClipSheets(h, [](C& c) { c.handleCustomSpeed(); }),
                                        closer(s, &EditorWindowState::showCustomSpeedSheet), host);
    });
    layout.setSheetContent(QStringLiteral("showRenameClipSheet"), [s, h](QWidget* host) -> QWidget* {
        return new ORYNRenameClipSheet(draftOf(s, &EditorWindowState::renameClipDraft),
                                       onClipSheets(h, [](C& c) { c.handleRenameClip(); }),
                                       closer(s, &EditorWindowState::showRenameClipSheet), host);
    });
    layout.setSheetContent(QStringLiteral("showRetimeEditor"), [s, h](QWidget* host) -> QWidget* {
        const std::optional<QString>& target = s->windowState().retimeTargetClipID;
        const std::optional<Timeline> timeline = s->store().currentTimeline();
        // The clip is looked up in the local copy of the timeline, so the pointer must not be kept
        // past this builder; the callbacks below capture neither. No target, no open timeline and
        // an ID that matches no clip all end in the empty sheet.
        const Clip* clip = target && timeline ? findClip(*timeline, *target) : nullptr;
        // Without such a clip the sheet is presented with nothing in it.
        if (!clip)
            return new QWidget(host);
        auto close = closer(s, &EditorWindowState::showRetimeEditor);
        // One closer serves both ways out: the apply callback runs it after setting the speed, and
        // the sheet also receives it by itself. The sheet therefore closes even when the handlers
        // are gone and no speed could be applied.
        return new ORYNRetimeEditorSheet(
            *clip,
            [h, close](double speed, const QString& quality) {
                if (h)
                    h->clipSheets().applySpeed(speed, quality);
                close();
            },
            close, host);
    });
    layout.setSheetContent(QStringLiteral("showProjectProperties"), [s, h](QWidget* host) -> QWidget* {
        // The handlers are needed right away to read the starting values, so the test comes before
        // building and not only in the callback.
        if (!h)
            return new QWidget(host);
        // The values are a snapshot from the moment of building. Applying does not lower the flag;
        // closing is a separate callback.
        return new ORYNProjectPropertiesSheet(
            h->projectSheets().projectPropertiesValues(),
            [h](double fps, qint64 width, qint64 height, const QString& colorSpace, std::optional<double> bpm) {
                if (h)
                    h->projectSheets().applyProjectProperties(fps, width, height, colorSpace, bpm);
            },
            closer(s, &EditorWindowState::showProjectProperties), host);
    });
    layout.setSheetContent(QStringLiteral("showVoiceoverSheet"), [s, h](QWidget* host) -> QWidget* {
        if (!h)
            return new QWidget(host);
        // Unlike the other sheets, this one gets no closer: its callback cancels the voice-over
        // and leaves the flag alone at this level. The handlers are also passed directly, hence
        // the test above.
        return new ORYNVoiceoverSheet(
            h->projectSheets(), s->scheduler(),
            [h] {
                if (h)
                    h->projectSheets().cancelVoiceover();
            },
            host);
    });
}

} // namespace oryn
