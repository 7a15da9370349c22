#pragma once

#include "Export/ExportReadinessChecker.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace oryn {

/// The sheet shown when an export starts: the findings of the readiness check,
/// summed up in one line and one colour, with three ways on: continue to the
/// export, cancel, or a finding's fix (which then closes the sheet through
/// `onCancel`). With an error the primary button is "Fix Issues" and cancels.
/// A pure view over the list it is given.
class ORYNExportReadinessSheet : public QWidget {
    Q_OBJECT
public:
    ORYNExportReadinessSheet(QList<ExportReadinessChecker::Issue> issues, std::function<void()> onContinue,
                             std::function<void()> onCancel, std::function<void(const QString&)> onFixAction,
                             QWidget* parent = nullptr);

    /// "1 error must be resolved before export.", "2 warnings — you can continue
    /// or fix first." or "All checks passed. Ready to export."
    static QString overallSummary(const QList<ExportReadinessChecker::Issue>& issues);
    static QColor overallSeverityColor(const QList<ExportReadinessChecker::Issue>& issues);
    static QColor severityColor(ExportReadinessChecker::Severity severity);

    QAbstractButton* primaryButton() const { return m_primary; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    /// The fix buttons, one per finding that offers a fix, in list order.
    const QList<QAbstractButton*>& fixButtons() const { return m_fixes; }
    QString summaryText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* issueRow(const ExportReadinessChecker::Issue& issue, QWidget* parent);

    QList<ExportReadinessChecker::Issue> m_issues;
    std::function<void()> m_onCancel;
    std::function<void(const QString&)> m_onFix;
    QLabel* m_summary = nullptr;
    QAbstractButton* m_primary = nullptr;
    QAbstractButton* m_cancel = nullptr;
    QList<QAbstractButton*> m_fixes;
};

} // namespace oryn
