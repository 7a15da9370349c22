#pragma once

#include "Views/Panels/Media/MediaPathChooser.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class RoleAssignmentStore;
class SheetHost;
struct AudioStem;
struct Timeline;

/// The floating "Audio Roles" panel: the six role groups of the current
/// timeline's audio clips with enable, solo ("S") and the clips of each ("Reassign"
/// opens the role picker), "Auto-Assign" and "Refresh", and "Export Stems by Role",
/// which writes one file per heard role into a chosen folder. A thin view over
/// RoleAssignmentStore.
class ORYNRoleAssignmentPanel : public QWidget {
    Q_OBJECT
public:
    /// Writes the stems of `regrouped` into the folder (off the GUI thread) and
    /// reports where the editor reports.
    using StemsWriter =
        std::function<void(const Timeline& regrouped, const QList<AudioStem>& stems, const QString& folder)>;

    ORYNRoleAssignmentPanel(std::unique_ptr<RoleAssignmentStore> store, MediaPathChooser chooseFolder,
                            StemsWriter writeStems, QWidget* parent = nullptr);
    ~ORYNRoleAssignmentPanel() override;

    RoleAssignmentStore& roles() { return *m_store; }
    /// The role picker while it is shown.
    QWidget* rolePicker() const;
    void sync();

private:
    QWidget* makeGroupRow(int index);
    QWidget* makeRolePicker(QWidget* parent);
    void exportStems();

    std::unique_ptr<RoleAssignmentStore> m_store;
    MediaPathChooser m_chooseFolder;
    StemsWriter m_writeStems;
    QVBoxLayout* m_rows = nullptr;
    QCheckBox* m_stemOption = nullptr;
    QLabel* m_stemCaption = nullptr;
    QLabel* m_notice = nullptr;
    QPushButton* m_stemExport = nullptr;
    SheetHost* m_picker = nullptr;
    /// Which rows list their clips, by role, kept across rebuilds.
    QHash<QString, bool> m_expanded;
};

} // namespace oryn
