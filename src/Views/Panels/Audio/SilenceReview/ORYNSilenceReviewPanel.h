#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace oryn {

class SilenceReviewModel;
class SilenceResultChip;
class SyncCoalescer;

/// The "Dialogue Cleanup" strip: the silences found in the storyline's sound as
/// chips to keep or remove, the time the removals save, and Cancel / "Clean Up
/// Dialogue". While the scan runs it shows its progress with a Cancel of its own.
class ORYNSilenceReviewPanel : public QWidget {
    Q_OBJECT
public:
    ORYNSilenceReviewPanel(SilenceReviewModel* model, std::function<void()> onApply, std::function<void()> onDismiss,
                           QWidget* parent = nullptr);

    SilenceReviewModel& model() const { return *m_model; }
    /// The title in full (the label shows it shortened when the strip is narrow).
    const QString& titleText() const { return m_titleText; }
    QLabel* savedBadge() const { return m_badge; }
    QPushButton* applyButton() const { return m_apply; }
    QList<SilenceResultChip*> chips() const;
    void syncNow();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void sync();
    void elideTitle();

    SilenceReviewModel* m_model;
    SyncCoalescer* m_sync;
    QLabel* m_title;
    QString m_titleText;
    QLabel* m_badge;
    QPushButton* m_apply;
    QLabel* m_status;
    QHBoxLayout* m_chips;
    QWidget* m_chipHost;
};

} // namespace oryn
