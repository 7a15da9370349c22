#pragma once

#include "Core/Models/Workspace/WindowLayoutPreset.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>

#include <optional>

namespace oryn {

/// The window layout presets, the active one (none until one is applied) and the
/// state of capturing the current window as a new preset. Kept in the user defaults
/// under "oryn.layout.windowPresets.v1" (PersistedKeys::windowLayoutPresets(), the
/// user's presets as a JSON array) and "oryn.layout.activeWindowPreset.v1" (the
/// id); three built-in presets come first. A stored preset that does not read is
/// logged, left out and written back unchanged by every save. Main thread
/// only; changed() after every change.
class WindowLayoutPresetsStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kStorageKey = "oryn.layout.windowPresets.v1";
    static constexpr const char* kActiveKey = "oryn.layout.activeWindowPreset.v1";

    explicit WindowLayoutPresetsStore(UserDefaults& defaults, QObject* parent = nullptr);

    static QList<WindowLayoutPreset> builtIns();

    const QList<WindowLayoutPreset>& layouts() const { return m_layouts; }
    const std::optional<QString>& activeLayoutID() const { return m_active; }
    bool isCapturing() const { return m_capturing; }
    const QString& newLayoutName() const { return m_newName; }
    const WindowLayoutPreset* find(const QString& id) const;

    /// Starts naming a new preset; finishCapture() adds what was captured under that name.
    void beginCapture();
    void setNewLayoutName(const QString& name);
    void cancelCapture();
    /// Adds `captured` (a preset made from the window) under the typed name, makes it
    /// active and ends capturing. False, changing nothing, without a name.
    bool finishCapture(WindowLayoutPreset captured);
    bool remove(const QString& id);
    bool setActive(const QString& id);

Q_SIGNALS:
    void changed();

private:
    /// Takes the stored presets after the built-in ones.
    void merge();
    void saveActive();

    UserDefaults& m_defaults;
    PersistedList<WindowLayoutPreset> m_own;
    QList<WindowLayoutPreset> m_layouts;
    std::optional<QString> m_active;
    bool m_capturing = false;
    QString m_newName;
};

} // namespace oryn
