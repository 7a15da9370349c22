#pragma once

#include "Core/Models/Titles/TimecodeOverlayConfig.h"

#include <QObject>
#include <QString>

namespace oryn {

/// The private store of the timecode generator panel: the overlay being composed,
/// whether it is being applied, and a one-line preview built from each mode's fixed
/// sample text. Created with its panel; persists nothing and reads no document.
///
/// Writing the configuration does not refresh the preview by itself: the panel
/// calls updatePreview() after the changes that affect it. Main thread only; every
/// setter emits changed() when a value changed.
class TimecodeGeneratorStore final : public QObject {
    Q_OBJECT

public:
    /// The separator between the primary and the secondary sample.
    static constexpr const char* kSeparator = "  |  ";

    explicit TimecodeGeneratorStore(QObject* parent = nullptr);

    const TimecodeOverlayConfig& config() const { return m_config; }
    void setConfig(const TimecodeOverlayConfig& config);
    bool isApplying() const { return m_isApplying; }
    void setApplying(bool applying);
    const QString& previewText() const { return m_previewText; }

    /// Rebuilds the preview from the primary mode and, while shown, the secondary one.
    void updatePreview();

Q_SIGNALS:
    void changed();

private:
    TimecodeOverlayConfig m_config;
    bool m_isApplying = false;
    QString m_previewText;
};

} // namespace oryn
