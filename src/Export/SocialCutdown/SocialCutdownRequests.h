#pragma once

#include "Export/SocialCutdown/SocialCutdownCard.h"
#include "Platform/Foundation/Scheduler.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace oryn {

class EditorStore;

/// What the social cut-down panel shows and sends, without a window: the four
/// platform cards measured against the current timeline, and the cut-down
/// requests, each one typed AI command ("generate social cutdown for TikTok").
/// After a request every button rests for half a second. Main thread only.
class SocialCutdownRequests : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kRestMs = 500;

    /// `onAICommand` may be empty: nothing can then be sent and every button is off.
    SocialCutdownRequests(const EditorStore& store, std::function<void(const QString&)> onAICommand,
                          Scheduler& scheduler, QObject* parent = nullptr);
    ~SocialCutdownRequests() override;

    /// The cards of TikTok, Reels, YouTube Shorts and LinkedIn, in that order.
    QList<SocialCutdownCard> cards() const;
    static QList<SocialCutdownCard> cards(qint64 frames, double fps);
    /// Whole seconds of `frames` at `fps` (a rate below 1 counts as 1), truncated;
    /// never negative, and within 64 bits however long the timeline.
    static qint64 wholeSeconds(qint64 frames, double fps);
    /// The command a card's button sends.
    static QString command(const SocialCutdownCard& card);

    std::optional<SocialPlatform> generatingPlatform() const { return m_generating; }
    bool canSend() const { return bool(m_onAICommand); }
    /// Whether the card's button is enabled: it does not fit and no request is resting.
    bool canGenerate(const SocialCutdownCard& card) const;
    /// The button's action: sends the card's command once; nothing when disabled.
    void generate(SocialPlatform platform);

Q_SIGNALS:
    void changed();

private:
    const EditorStore& m_store;
    std::function<void(const QString&)> m_onAICommand;
    Scheduler& m_scheduler;
    std::optional<SocialPlatform> m_generating;
    Scheduler::TaskId m_reset = 0;
};

} // namespace oryn
