#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QLabel;

namespace oryn {

/// A one-row card announcing an AI draft waiting for review, with "Reject" and
/// "Apply All →". It reports the choice and changes nothing itself.
class ORYNDraftBadge : public QWidget {
    Q_OBJECT
public:
    /// `title` and `operationCount` are what the badge reads of the pending plan.
    ORYNDraftBadge(const QString& title, qsizetype operationCount, std::function<void()> onApply,
                   std::function<void()> onReject, QWidget* parent = nullptr);
    QString summary() const { return m_summary; }
    QAbstractButton* applyButton() const { return m_apply; }
    QAbstractButton* rejectButton() const { return m_reject; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QString m_summary;
    QLabel* m_summaryLabel;
    QAbstractButton* m_apply;
    QAbstractButton* m_reject;
};

} // namespace oryn
