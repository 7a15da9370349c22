#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace oryn {

class PanelButton;

/// One edit point up close: the outgoing clip's filmstrip (reversed, so the frames
/// nearest the cut meet the handle) and the incoming clip's, each over a frame
/// ruler, joined by a handle. Dragging the handle, or ←/→ while the panel has
/// focus, reports a roll in whole frames; the host performs it and passes the
/// moved edit frame back. The panel changes no document state.
class ORYNPrecisionEditorPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 54;
    static constexpr int kRulerHeight = 16;
    static constexpr int kTileWidth = 48;
    static constexpr int kHandleWidth = 24;

    ORYNPrecisionEditorPanel(std::function<void(qint64)> onTrimRoll, std::function<void()> onClose,
                             QWidget* parent = nullptr);
    /// Clip names (none shows "Outgoing"/"Incoming"), the edit point, the rate and
    /// the filmstrip frames of both clips' media in time order.
    void setInputs(std::optional<QString> outgoingName, std::optional<QString> incomingName, qint64 editFrame,
                   double frameRate, QList<QImage> thumbnailsOut, QList<QImage> thumbnailsIn);
    qint64 editFrame() const { return m_editFrame; }
    QWidget* handle() const { return m_handle; }
    PanelButton* closeButton() const { return m_close; }
    /// The timecode and caption texts of the header row.
    QString timecodeText() const;
    QString captionText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void rebuildColumns();
    void layoutColumns();

    std::function<void(qint64)> m_onTrimRoll;
    std::function<void()> m_onClose;
    std::optional<QString> m_outName;
    std::optional<QString> m_inName;
    qint64 m_editFrame = 0;
    double m_frameRate = 30;
    QList<QImage> m_thumbsOut;
    QList<QImage> m_thumbsIn;
    QWidget* m_headerRow = nullptr;
    QLabel* m_timecode = nullptr;
    QLabel* m_caption = nullptr;
    PanelButton* m_close = nullptr;
    QWidget* m_area = nullptr;
    QWidget* m_outColumn = nullptr;
    QWidget* m_inColumn = nullptr;
    QWidget* m_handle = nullptr;
};

} // namespace oryn
