#pragma once

#include "Creator/CreatorInsightModel.h"

#include <QWidget>

class QAbstractButton;
class QPushButton;
class QScrollArea;

namespace oryn {

class CreatorInsightBody;

/// The creator insight card: how the AI features are tuned right now. A header
/// folds the body away; the body shows the active learning module, the effective
/// thresholds as bars, the cut-rate chart of the current timeline against the
/// target rate, the closest curated creators and, once learned, the user's own
/// style with "Apply".
///
/// Give it the stores it reads (null members: the shared ones; a null editor
/// store shows an empty chart). It draws from a model that works the numbers out
/// again only after a store changed, never per repaint.
class CreatorInsightPanel : public QWidget {
    Q_OBJECT

public:
    explicit CreatorInsightPanel(CreatorInsightStores stores, QWidget* parent = nullptr);
    ~CreatorInsightPanel() override;

    CreatorInsightModel& model() const { return *m_model; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QAbstractButton* headerButton() const { return m_header; }
    /// The "Apply" button of the your-style row; visible only with a learned style.
    QPushButton* applyButton() const;

    QSize sizeHint() const override;
    /// As tall as its content (up to the body's cap): a column never squeezes the
    /// open card into a sliver that scrolls on its own.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CreatorInsightModel* m_model = nullptr;
    QAbstractButton* m_header = nullptr;
    QWidget* m_divider = nullptr;
    QScrollArea* m_scroll = nullptr;
    CreatorInsightBody* m_body = nullptr;
    bool m_expanded = true;
};

} // namespace oryn
