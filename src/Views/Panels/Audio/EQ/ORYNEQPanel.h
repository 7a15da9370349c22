#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class EQBandsStore;
class EQResponseCanvas;
class SyncCoalescer;

/// The floating "Parametric EQ" panel over an `EQBandsStore`: the response curve
/// with a handle per band, a chip per band, and the selected band's type,
/// frequency, gain and Q. Every change is heard at once and is one undo step on
/// the clip (a drag is one step); "Apply" writes the list as it stands and hands
/// over to `onApply`, which closes the panel.
class ORYNEQPanel : public QWidget {
    Q_OBJECT
public:
    /// Takes ownership of `store`.
    ORYNEQPanel(EQBandsStore* store, std::function<void()> onApply, QWidget* parent = nullptr);
    ~ORYNEQPanel() override;

    EQBandsStore& bandsStore() { return *m_store; }
    void apply();
    void syncNow();

    /// "2.5k" from 1 kHz up, else "800 Hz".
    static QString formatFrequency(double hz);

private:
    void buildHeader(QVBoxLayout* column);
    void buildBandControls(QVBoxLayout* column);
    void buildActions(QVBoxLayout* column);
    void sync();
    void rebuildChips();

    EQBandsStore* m_store;
    std::function<void()> m_onApply;
    SyncCoalescer* m_sync;
    EQResponseCanvas* m_canvas = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    QList<QPushButton*> m_chips;
    QWidget* m_controls = nullptr;
    BoundMenuPicker* m_type = nullptr;
    BoundSlider* m_frequency = nullptr;
    BoundSlider* m_gain = nullptr;
    BoundSlider* m_q = nullptr;
    QLabel* m_frequencyValue = nullptr;
    QLabel* m_gainValue = nullptr;
    QLabel* m_qValue = nullptr;
    QWidget* m_gainRow = nullptr;
    QWidget* m_qRow = nullptr;
    QLabel* m_notice = nullptr;
};

} // namespace oryn
