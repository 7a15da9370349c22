#pragma once

#include "Core/Models/Export/SocialPlatform.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace oryn {

class EditorStore;
class Scheduler;
class SocialCutdownRequests;
class SyncCoalescer;

/// The social cut-down panel: for TikTok, Reels, YouTube Shorts and LinkedIn,
/// whether the current timeline fits the platform's target length, and a
/// "Generate" button where it does not, which sends one typed AI command. It
/// edits nothing itself. Shown in a floating panel and embedded in the AI tab of
/// the inspector; a thin view over SocialCutdownRequests.
class ORYNSocialCutdownPanel : public QWidget {
    Q_OBJECT
public:
    /// `onAICommand` empty: the buttons are disabled and say why.
    ORYNSocialCutdownPanel(EditorStore& store, std::function<void(const QString&)> onAICommand, Scheduler& scheduler,
                           bool floating, QWidget* parent = nullptr);
    ~ORYNSocialCutdownPanel() override;

    static constexpr int kWidth = 420;
    static constexpr int kHeight = 520;

    SocialCutdownRequests& requests() const { return *m_requests; }
    void sync();

    QPushButton* button(SocialPlatform platform) const;
    QLabel* currentLength(SocialPlatform platform) const;
    QLabel* buttonLabel(SocialPlatform platform) const;
    QWidget* spinner(SocialPlatform platform) const;

private:
    struct CardViews;

    SocialCutdownRequests* m_requests = nullptr;
    SyncCoalescer* m_sync = nullptr;
    QList<CardViews*> m_cards;
};

} // namespace oryn
