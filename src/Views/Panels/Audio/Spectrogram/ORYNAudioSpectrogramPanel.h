#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SpectrogramStore;
class SyncCoalescer;

/// The floating "Spectrogram" panel: a spectrogram of the selected clip's media
/// file (its first 90 s), analysed off the GUI thread, with a colour map and a
/// range setting. It changes nothing in the project.
class ORYNAudioSpectrogramPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAudioSpectrogramPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNAudioSpectrogramPanel() override;

    SpectrogramStore& spectroStore() { return *m_spectro; }
    /// Analyze, Cancel or Stop, as the button reads.
    void pressButton();
    void syncNow();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildDisplayBar(QVBoxLayout* column);
    QWidget* buildEmptyPage();
    QWidget* buildBusyPage();
    QWidget* buildSpectrogramPage();
    void buildTimeAxis(QVBoxLayout* column);
    void sync();

    EditorStore& m_store;
    SpectrogramStore* m_spectro;
    SyncCoalescer* m_sync;
    QPushButton* m_button = nullptr;
    QComboBox* m_colorMap = nullptr;
    QSpinBox* m_range = nullptr;
    QStackedWidget* m_area = nullptr;
    QLabel* m_emptyNote = nullptr; ///< why a press found nothing to analyse
    QProgressBar* m_progress = nullptr;
    QWidget* m_canvas = nullptr;
    QWidget* m_axis = nullptr;
};

} // namespace oryn
