#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oryn {

/// The go-to-timecode display (320 wide): a field that takes a colon timecode,
/// seconds, "frame N" or an offset from the playhead ("+100", "-25"), the target it
/// would jump to, and Go and Cancel. It never moves the playhead itself: Return or
/// Go hands the target to `onCommit`; Escape, the close button or Cancel call
/// `onCancel`. Without a target Go is disabled and Return does nothing.
class ORYNGoToTimecodeHUD : public QWidget {
    Q_OBJECT
public:
    ORYNGoToTimecodeHUD(double frameRate, qint64 currentFrame, std::function<void(qint64)> onCommit,
                        std::function<void()> onCancel, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QLabel* readout() const { return m_readout; }
    /// Why the typed text names no frame (an impossible drop-frame label); hidden otherwise.
    QLabel* refusal() const { return m_refusal; }
    QPushButton* goButton() const { return m_go; }
    QPushButton* cancelButton() const { return m_cancel; }
    /// The target of the text now, or none.
    std::optional<qint64> parsedFrame() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void syncTarget();
    void commit();

    double m_frameRate;
    qint64 m_currentFrame;
    std::function<void(qint64)> m_onCommit;
    std::function<void()> m_onCancel;
    QLineEdit* m_field = nullptr;
    QWidget* m_readoutRow = nullptr;
    QLabel* m_readout = nullptr;
    QLabel* m_refusal = nullptr;
    QPushButton* m_go = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace oryn
