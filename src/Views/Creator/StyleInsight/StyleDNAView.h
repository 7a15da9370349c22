#pragma once

#include <QWidget>

class QPushButton;

namespace oryn {

class EditorStore;
class LearningModuleStore;
class StyleDNAViewModel;

/// The style DNA card: the current cut against the style the AI features are
/// tuned to, as a six-axis radar, one bar row per axis, a match score and, when
/// another learning module fits clearly better, a "Switch" to it.
///
/// Give it the editor store (null: no timeline, the empty cut is measured) and the
/// learning-module store (null: the shared one). It draws from a model that works
/// the numbers out again only after a store changed, never per repaint.
class StyleDNAView : public QWidget {
    Q_OBJECT

public:
    explicit StyleDNAView(EditorStore* editor, LearningModuleStore* learning = nullptr, QWidget* parent = nullptr);
    ~StyleDNAView() override;

    StyleDNAViewModel& model() const { return *m_model; }
    /// The "Switch" button; visible only with a suggestion.
    QPushButton* switchButton() const { return m_switch; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Lays the card out at the widget's width and paints it when `painter` is
    /// given; returns the card's height. Places the "Switch" button.
    int layoutCard(QPainter* painter, int width) const;
    void sync();

    StyleDNAViewModel* m_model = nullptr;
    QPushButton* m_switch = nullptr;
};

} // namespace oryn
