#pragma once

#include "Core/CreatorStyle/ChannelStyleProfile.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QProgressBar;

namespace oryn {

class StyleMeterCell;

/// What a channel style card reports back to the sheet that shows it.
struct ChannelStyleCardActions {
    std::function<void()> onTap;
    std::function<void()> onApplyStyle;
    /// Returns the number of changes the edit made.
    std::function<qint64()> onInspiredEdit;
    /// Absent for catalogue profiles: the card then offers no Delete.
    std::function<void()> onDelete;
    std::function<void()> onBlend;
    /// Says why an inspired edit changed nothing.
    std::function<void(qint64 count)> onNothingEdited;
};

/// One row of the creator style library's list: avatar, name, source tag, handle,
/// niche and three metric chips; selected, it expands into the analysis progress,
/// eight style meters, a line of facts and the actions. A thin view: every effect
/// goes through its actions. "Applied" shows for 1.8 s after Apply Style, and
/// "Staged" for 2 s after an Inspired Edit that changed something.
class ChannelStyleCard : public QWidget {
    Q_OBJECT

public:
    ChannelStyleCard(ChannelStyleProfile profile, bool isSelected, std::optional<double> analysisProgress,
                     ChannelStyleCardActions actions, QWidget* parent = nullptr);
    ~ChannelStyleCard() override;

    /// Shows a new state of the same profile (the card keeps its confirmations).
    void setState(const ChannelStyleProfile& profile, bool isSelected, std::optional<double> analysisProgress);

    const ChannelStyleProfile& profile() const { return m_profile; }
    bool isExpanded() const;
    bool applyConfirmed() const { return m_applyConfirmed; }
    bool editConfirmed() const { return m_editConfirmed; }

    QPushButton* applyButton() const { return m_apply; }
    QPushButton* inspiredEditButton() const { return m_edit; }
    QPushButton* blendButton() const { return m_blend; }
    /// Null for catalogue profiles.
    QPushButton* deleteButton() const { return m_delete; }
    QWidget* rowWidget() const { return m_row; }
    QProgressBar* progressBar() const { return m_progress; }
    QList<StyleMeterCell*> meters() const { return m_meters; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeRow();
    QWidget* makeDetail();
    // The detail's parts from top to bottom, and what its buttons do.
    QWidget* makeProgressRow();
    QWidget* makeMeterGrid();
    QWidget* makeFacts();
    QWidget* makeActions();
    void connectActions();
    void sync();
    void syncButtons();

    ChannelStyleProfile m_profile;
    bool m_selected = false;
    std::optional<double> m_analysisProgress;
    ChannelStyleCardActions m_actions;
    bool m_applyConfirmed = false;
    bool m_editConfirmed = false;

    QWidget* m_row = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_tag = nullptr;
    QLabel* m_handle = nullptr;
    QLabel* m_niche = nullptr;
    QList<QLabel*> m_chips;
    QLabel* m_chevron = nullptr;
    QWidget* m_detail = nullptr;
    QWidget* m_progressRow = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QList<StyleMeterCell*> m_meters;
    QLabel* m_transition = nullptr;
    QLabel* m_clips = nullptr;
    QLabel* m_curatedSeal = nullptr;
    QLabel* m_when = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_blend = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace oryn
