#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace oryn {

/// What a fresh project shows over the main content: a dimmed scrim, a dashed
/// drop card that says how to bring media in, an "Import Media" button and a
/// close button in the top-right corner.
class EditorEmptyStateOverlay : public QWidget {
    Q_OBJECT
public:
    EditorEmptyStateOverlay(std::function<void()> onImport, std::function<void()> onClose, QWidget* parent = nullptr);
    QAbstractButton* importButton() const { return m_import; }
    QWidget* card() const { return m_card; }
    /// The part of the overlay the card and its button are centred in (the
    /// overlay's own coordinates): the window keeps them off the viewer's
    /// transport and the timeline's command bar. An empty area: the whole overlay.
    void setClearArea(const QRect& area);
    QAbstractButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void placeContent();

    QRect m_clearArea;
    QWidget* m_content = nullptr;
    QWidget* m_card = nullptr;
    QAbstractButton* m_import = nullptr;
    QAbstractButton* m_close = nullptr;
};

} // namespace oryn
