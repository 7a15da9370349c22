#pragma once

#include "Views/Components/FloatingPanelLook.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QBoxLayout;
class QStackedLayout;
class QVBoxLayout;

namespace oryn {

class CaptionLanesModel;
class EditorStore;
class JobRegistry;
class SyncCoalescer;

/// The floating panel over the current timeline's caption lanes: a strip of lane
/// chips, the picked lane's settings (export, burn-in, language, format), its
/// captions with nudge and delete on the selected one, and Import, Add and
/// Export All. Every change goes through the lanes model, so it is in the timeline
/// and undoable.
class ORYNCaptionLanesPanel : public QWidget {
    Q_OBJECT

public:
    /// Asks the user for a caption file or a folder; empty when cancelled.
    using ChoosePath = std::function<QString(QWidget* parent)>;

    static FloatingPanelLook look();

    /// File work runs on `jobs` (the shared registry when none); `chooseFile` and
    /// `chooseFolder` default to the system file dialogs.
    explicit ORYNCaptionLanesPanel(EditorStore& store, JobRegistry* jobs = nullptr, ChoosePath chooseFile = {},
                                   ChoosePath chooseFolder = {}, QWidget* parent = nullptr);
    ~ORYNCaptionLanesPanel() override;

    CaptionLanesModel& lanesModel() const { return *m_model; }
    void syncNow();

private:
    void fillDefaultChoosers();
    /// The title bar with "Import SRT", which the footer enables with the other actions.
    QPushButton* buildHeader(QVBoxLayout* column);
    void buildLaneStrip(QVBoxLayout* column);
    void buildLaneSettings(QVBoxLayout* column);
    void buildEntryList(QVBoxLayout* column);
    void buildFooter(QVBoxLayout* column, QPushButton* import);
    void sync();
    void rebuildChips();
    void rebuildRows();

    CaptionLanesModel* m_model;
    ChoosePath m_chooseFile;
    ChoosePath m_chooseFolder;
    SyncCoalescer* m_sync;
    QList<std::function<void()>> m_syncs;
    QWidget* m_settingsRow = nullptr;
    QLabel* m_language = nullptr;
    QBoxLayout* m_chips = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QStackedLayout* m_body = nullptr;
    QLabel* m_footer = nullptr;
    QString m_shownChips;
    QString m_shownRows;
};

} // namespace oryn
