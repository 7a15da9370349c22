#pragma once

#include "App/Editor/UI/ORYNToolbarCallbacks.h"
#include "App/Editor/UI/ORYNToolbarInputs.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace oryn {

class EditorCommandCenter;
class ORYNToolbarButton;
class ORYNToolbarToggle;
class Scheduler;
class ToolbarTimecodeField;

/// The editor's toolbar, 38 points high: on the left the word-mark, Back, Undo,
/// Redo, Import, Keywords, Favourite and Share; in the centre the project's
/// name on a swatch made from it; on the right the status chips, notes, the
/// timecode element, the browser and inspector toggles and the viewer zoom.
/// It binds no keys; shortcut texts are for display. It keeps only its own
/// transient state (zoom popover, timecode editing) across input changes.
///
/// The buttons that do what a menu command does run that command by id, as the
/// menus do: their title and key hint come from the command registry, and each is
/// off, saying why, while the registry declares its command unavailable or the
/// command center holds no handler for it (none before the editor is wired).
class ORYNToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 38;
    /// The zoom levels of the popover, in order; "Fit" sets 66.
    static constexpr int kZoomLevels[] = {25, 50, 66, 75, 100, 150, 200};

    /// `commands` may be null: every command button is then off.
    ORYNToolbar(ORYNToolbarCallbacks callbacks, EditorCommandCenter* commands, Scheduler& scheduler,
                QWidget* parent = nullptr);

    void setInputs(const ORYNToolbarInputs& inputs);
    const ORYNToolbarInputs& inputs() const { return m_inputs; }

    /// "Undo (3 steps)" with undo possible, else "Undo".
    static QString undoTooltip(bool canUndo, qsizetype depth);
    /// The two swatch colours of a project name (stable while the program runs).
    static std::pair<QColor, QColor> swatchColors(const QString& projectName);

    ToolbarTimecodeField* timecodeField() const { return m_timecode; }
    QAbstractButton* undoButton() const { return m_undo; }
    QAbstractButton* redoButton() const { return m_redo; }
    QAbstractButton* zoomButton() const { return m_zoom; }
    QAbstractButton* aiButton() const { return m_ai; }
    /// The project name in the middle of the bar.
    QWidget* titleView() const { return m_title; }
    /// The control that runs the command with the id; null when no control does.
    QAbstractButton* commandControl(const QString& id) const;
    /// Why the toolbar's control of the command is off now; none while it runs.
    std::optional<QString> commandBlockedReason(const QString& id) const;
    /// Sets every command control's state from the registry, the command center and
    /// the inputs. setInputs() does it too; the owner calls it when the center may
    /// have changed without the inputs (the editor was wired).
    void refreshCommands();
    QWidget* selectionChip() const { return m_selectionChip; }
    QWidget* savedChip() const { return m_savedChip; }
    QWidget* loopChip() const { return m_loopChip; }
    QWidget* cloudChip() const { return m_cloudChip; }
    QWidget* approvalBell() const { return m_approvalBell; }
    QWidget* creatorStyleChip() const { return m_styleChip; }
    /// Opens the zoom popover (as a click on the zoom control does).
    void showZoomPicker();
    QWidget* zoomPicker() const { return m_zoomPicker; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLeftGroup();
    QWidget* buildRightGroup();
    /// The playhead's timecode field; typed labels it refuses go to the callbacks.
    QWidget* buildTimecodeField(QWidget* group);
    /// A button that runs the command with the id, titled and keyed from the registry.
    ORYNToolbarButton* commandButton(const char* id, const QString& icon, QWidget* parent);
    /// Remembers a control that runs `id` when clicked.
    void bindCommand(const char* id, QAbstractButton* control);
    void runCommand(const QString& id);
    /// The registry's key for the command in this platform's notation; empty: none.
    static QString commandKey(const QString& id);
    void placeTitle();
    /// Leaves out what the bar can spare when the window is narrow, then places the title.
    void fitToWidth();
    void chooseZoom(int level);

    ORYNToolbarCallbacks m_callbacks;
    EditorCommandCenter* m_commands = nullptr;
    struct CommandControl {
        QString id;
        QAbstractButton* control = nullptr;
    };
    QList<CommandControl> m_commandControls;
    Scheduler& m_scheduler;
    ORYNToolbarInputs m_inputs;

    QWidget* m_title = nullptr;
    QWidget* m_leftGroup = nullptr;
    QWidget* m_rightGroup = nullptr;
    QWidget* m_badge = nullptr;
    QWidget* m_betaPill = nullptr;
    QAbstractButton* m_undo = nullptr;
    QAbstractButton* m_redo = nullptr;
    QAbstractButton* m_ai = nullptr;
    QWidget* m_selectionChip = nullptr;
    QLabel* m_selectionCount = nullptr;
    QWidget* m_savedChip = nullptr;
    QWidget* m_loopChip = nullptr;
    QWidget* m_styleChip = nullptr;
    QLabel* m_styleLabel = nullptr;
    QWidget* m_cloudChip = nullptr;
    QWidget* m_approvalBell = nullptr;
    QLabel* m_cloudCount = nullptr;
    class SymbolView* m_cloudSymbol = nullptr;
    ToolbarTimecodeField* m_timecode = nullptr;
    ORYNToolbarToggle* m_sidebarToggle = nullptr;
    ORYNToolbarToggle* m_inspectorToggle = nullptr;
    QAbstractButton* m_zoom = nullptr;
    QWidget* m_zoomPicker = nullptr;
};

} // namespace oryn
