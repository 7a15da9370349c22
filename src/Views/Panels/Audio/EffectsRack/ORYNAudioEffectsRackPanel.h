#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class AudioEffectsRackModel;
class ORYNSliderRow;
class PanelSwitch;
class SyncCoalescer;

/// The floating "Audio Effects Rack" panel over an `AudioEffectsRackModel`: the rack
/// with its entries' on/off dots, selection and removal, the output level, a
/// catalogue browser with a search field and category chips, and the footer's
/// status line and "Apply", which writes the rack to the clip.
class ORYNAudioEffectsRackPanel : public QWidget {
    Q_OBJECT
public:
    /// Takes ownership of `model`.
    explicit ORYNAudioEffectsRackPanel(AudioEffectsRackModel* model, QWidget* parent = nullptr);
    ~ORYNAudioEffectsRackPanel() override;

    AudioEffectsRackModel& model() { return *m_model; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildRack(QVBoxLayout* column);
    void buildSearchBar(QVBoxLayout* column);
    void buildCategoryChips(QVBoxLayout* column);
    void buildCatalogue(QVBoxLayout* column);
    void buildFooter(QVBoxLayout* column);
    void sync();
    void rebuildRack();
    void rebuildCatalogue();

    AudioEffectsRackModel* m_model;
    SyncCoalescer* m_sync;
    PanelSwitch* m_bypass = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_hint = nullptr;
    QVBoxLayout* m_rackRows = nullptr;
    ORYNSliderRow* m_output = nullptr;
    QLineEdit* m_search = nullptr;
    QList<QPushButton*> m_chips;
    QVBoxLayout* m_catalogueRows = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
