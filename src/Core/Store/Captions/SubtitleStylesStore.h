#pragma once

#include "Core/Models/Captions/SubtitleStyleConfig.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

namespace oryn {

/// The subtitle styles panel's model: the configuration being edited, the preset
/// chosen last, the fonts offered and the preview's sample text. "Apply to All"
/// and "Export" are done by the editor and the panel with what it holds.
///
/// Main thread only; `changed` follows every change and nothing else.
class SubtitleStylesStore : public QObject {
    Q_OBJECT
public:
    explicit SubtitleStylesStore(QObject* parent = nullptr);

    const SubtitleStyleConfig& style() const { return m_style; }
    void setStyle(const SubtitleStyleConfig& style);
    SubtitlePresetStyle selectedPreset() const { return m_selected; }
    const QString& previewText() const { return m_previewText; }
    void setPreviewText(const QString& text);
    static QStringList availableFonts();

    /// Marks the preset, then replaces the whole configuration with it.
    void applyPreset(SubtitlePresetStyle preset);
    /// The configuration as an Advanced SubStation stylesheet (Script Info and V4+
    /// Styles) for a 1080-line frame, its style named after the chosen preset.
    QString stylesheet(QSize frameSize = {1920, 1080}) const;

Q_SIGNALS:
    void changed();

private:
    SubtitleStyleConfig m_style;
    SubtitlePresetStyle m_selected = SubtitlePresetStyle::standard;
    QString m_previewText = QStringLiteral("The quick brown fox jumps over the lazy dog");
};

} // namespace oryn
