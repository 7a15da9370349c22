#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ClipTaggingStore;
class EditorStore;
class SyncCoalescer;
struct PanelProgressLine;

/// The floating "Clip Tags" panel: "AI Tag All" classifies every media asset of the
/// project (progress and Cancel while it runs), the assets are listed with their
/// tag counts (and why one could not be read), and the selected asset's tags show
/// by category as chips with a remove button, above a row that adds one by hand.
class ORYNClipTaggingPanel : public QWidget {
    Q_OBJECT
public:
    ORYNClipTaggingPanel(EditorStore& store, std::unique_ptr<ClipTaggingStore> tags, QWidget* parent = nullptr);
    ~ORYNClipTaggingPanel() override;

    ClipTaggingStore& tagStore() { return *m_tags; }
    void syncNow();

private:
    void sync();
    void rebuildList();
    void rebuildDetail();

    EditorStore& m_store;
    std::unique_ptr<ClipTaggingStore> m_tags;
    SyncCoalescer* m_sync;
    QPushButton* m_tagAll = nullptr;
    QStackedWidget* m_content = nullptr;
    std::unique_ptr<PanelProgressLine> m_progress;
    QVBoxLayout* m_list = nullptr;
    QStackedWidget* m_detail = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_newTag = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
