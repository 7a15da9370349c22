#pragma once

#include <QWidget>

#include <functional>

namespace oryn {

/// Captures one key press as a key string (KeyGlyphs::fromEvent): "Recording…" on an
/// accent cap while it waits. It takes the keyboard as soon as it is shown, ahead of
/// the window's shortcuts, so the key pressed is recorded instead of run. Escape
/// cancels; a modifier alone, or a key without a name, keeps it waiting.
class KeyRecorder : public QWidget {
    Q_OBJECT
public:
    KeyRecorder(std::function<void(const QString&)> onRecord, std::function<void()> onCancel,
                QWidget* parent = nullptr);
    ~KeyRecorder() override;

    QSize sizeHint() const override { return {100, 22}; }
    /// Whether it holds the keyboard now.
    bool isCapturing() const { return m_capturing; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startCapture();
    void stopCapture();
    /// True when the press was used (recorded, cancelled or held back).
    bool handlePress(const class QKeyEvent& press);

    std::function<void(const QString&)> m_onRecord;
    std::function<void()> m_onCancel;
    bool m_capturing = false;
    bool m_done = false;
};

} // namespace oryn
