#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace oryn {

struct RecoverySnapshot;

/// Offers the recovery snapshot found at project open: when it was saved, how
/// many clips its primary storyline holds (and that newer copies were damaged,
/// when they were), and "Discard" / "Restore".
class ORYNRecoveryBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;

    ORYNRecoveryBanner(const RecoverySnapshot& snapshot, std::function<void()> onRestore,
                       std::function<void()> onDiscard, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QLabel* bodyLabel() const { return m_body; }
    QAbstractButton* restoreButton() const { return m_restore; }
    QAbstractButton* discardButton() const { return m_discard; }
    QSize sizeHint() const override;
    /// What the banner says about the snapshot, including when newer copies were damaged.
    static QString bodyText(const RecoverySnapshot& snapshot);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_body = nullptr;
    QAbstractButton* m_restore = nullptr;
    QAbstractButton* m_discard = nullptr;
};

} // namespace oryn
