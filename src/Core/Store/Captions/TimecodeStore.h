#pragma once

#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"

#include <QObject>

#include <optional>

namespace oryn {

struct Timeline;

/// The private store of the timecode panel: the burn-in and countdown leader being
/// set up, the frame shown in the panel's header and preview, and the rate the
/// formatter counts at. Created with its panel, discarded with it; persists nothing.
///
/// The rate is exact (29.97 stays 30000/1001). When it changes to a rate without
/// drop-frame counting, a drop-frame burn-in format falls back to HH:MM:SS:FF, so
/// the panel never shows a form it does not offer. Main thread only; every setter
/// emits changed() when, and only when, a value changed.
class TimecodeStore final : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kPreviewFrame = 1800;

    explicit TimecodeStore(QObject* parent = nullptr);

    const TimecodeBurnInSettings& burnIn() const { return m_burnIn; }
    void setBurnIn(const TimecodeBurnInSettings& settings);
    const CountdownLeaderSettings& leader() const { return m_leader; }
    void setLeader(const CountdownLeaderSettings& settings);
    qint64 previewFrame() const { return m_previewFrame; }
    /// The frame the header and preview show (the editor's playhead; negative counts as 0).
    void setPreviewFrame(qint64 frame);

    RationalFrameRate frameRate() const { return m_frameRate; }
    void setFrameRate(RationalFrameRate rate);
    /// The rate of a timeline, exactly; 30 without one.
    static RationalFrameRate frameRateOf(const std::optional<Timeline>& timeline);

    /// `frame` written in `format` at the store's rate.
    QString formattedTimecode(qint64 frame, TimecodeFormat format) const;
    /// The preview frame in the burn-in's format: the header's and preview's text.
    QString previewText() const;
    /// The formats the panel offers at the store's rate.
    QList<TimecodeFormat> offeredFormats() const;

Q_SIGNALS:
    void changed();

private:
    TimecodeBurnInSettings m_burnIn;
    CountdownLeaderSettings m_leader;
    qint64 m_previewFrame = kPreviewFrame;
    RationalFrameRate m_frameRate;
};

} // namespace oryn
