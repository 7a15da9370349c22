#pragma once

#include "App/Editor/UI/EditorLayoutServices.h"

#include <QWidget>

namespace oryn {

class EditorAccountChip;
class EditorSession;
class ORYNToolbar;
class SyncCoalescer;

/// The strip across the top of the editor window: the toolbar and the account
/// chip, with a one-point rule under both whose look follows the chrome setting.
/// It feeds the toolbar from the session; the toolbar's command buttons run the
/// commands of `services.commands` by id, its other controls the window's rules.
class EditorToolbarZone : public QWidget {
    Q_OBJECT
public:
    /// `sheetAvailable` tells whether the sheet behind a flag can be shown; the
    /// controls that open an unavailable sheet are disabled.
    EditorToolbarZone(EditorSession& session, const EditorLayoutServices& services,
                      const std::function<bool(const char* sheetFlag)>& sheetAvailable, QWidget* parent = nullptr);
    ORYNToolbar* toolbar() const { return m_toolbar; }
    EditorAccountChip* accountChip() const { return m_chip; }
    /// Pushes the current state into the toolbar now (tests).
    void syncNow();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();

    EditorSession& m_session;
    LearningModuleStore* m_learning = nullptr;
    CloudRenderQueue* m_cloud = nullptr;
    ORYNToolbar* m_toolbar = nullptr;
    EditorAccountChip* m_chip = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
