#pragma once

#include "App/ORYNClipAppearancePreset.h"

#include <QHash>
#include <QString>

#include <functional>
#include <span>
#include <string_view>

namespace oryn {

/// The switchboard between the menu bar and the one editor open in a window.
///
/// Menus are declared once for the whole application, long before any project is
/// open, so they never call an editor directly: every command names a slot here.
/// The editor fills the slots once its project has loaded; the application empties
/// them whenever it returns to the project browser. An empty slot makes its command
/// do nothing. The set of slot names is fixed: naming an unknown slot is refused, so a
/// misspelt menu table cannot silently lose a command.
///
/// Filling or clearing a slot emits nothing; menus read the slot when chosen.
/// Main thread only.
class EditorCommandCenter {
public:
    using Action = std::function<void()>;
    using QueryAction = std::function<void(const QString&)>;
    using AppearanceAction = std::function<void(ORYNClipAppearancePreset)>;
    /// Hears a command that ran: a slot as (its name, its name), a typed command as
    /// ("aiCommand", the text).
    using CallObserver = std::function<void(const QString& actionName, const QString& description)>;

    /// Every slot name in declaration order.
    static std::span<const std::string_view> slotNames();
    static bool isSlotName(const QString& name);
    /// The two slots that take an argument.
    static constexpr std::string_view kHandleAIQuery = "handleAIQuery";
    static constexpr std::string_view kSetClipAppearance = "setClipAppearance";

    /// Fills (or with an empty action empties) a slot without argument. False for an
    /// unknown name or one of the two argument slots.
    bool setAction(const QString& name, Action action);
    void setHandleAIQuery(QueryAction action) { m_handleAIQuery = std::move(action); }
    void setSetClipAppearance(AppearanceAction action) { m_setClipAppearance = std::move(action); }

    bool hasAction(const QString& name) const;

    /// Told of every slot and typed command that ran, after it ran (the macro
    /// recorder's source). Emptied with the slots.
    void setCallObserver(CallObserver observer) { m_observer = std::move(observer); }

    /// Calls the slot when it holds a handler; otherwise nothing happens. The result
    /// says whether a handler ran (callers of the menus ignore it).
    bool call(const QString& name);
    bool callHandleAIQuery(const QString& query);
    bool callSetClipAppearance(ORYNClipAppearancePreset preset);

    /// Empties every slot, dropping the handlers and whatever they hold.
    void clearEditorActions();

private:
    QHash<QString, Action> m_actions;
    QueryAction m_handleAIQuery;
    AppearanceAction m_setClipAppearance;
    CallObserver m_observer;
};

} // namespace oryn
