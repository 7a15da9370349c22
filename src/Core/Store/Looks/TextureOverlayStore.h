#pragma once

#include "Core/Models/Effects/TextureBlendMode.h"
#include "Core/Models/Effects/TexturePreset.h"
#include "Core/Store/PanelKeptSettings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

/// The texture overlay panel's store: the built-in catalogue of 18 textures, the
/// chosen one and how it is to be laid over the picture. Applying records the
/// configuration here and in the log; no clip receives it (textures are not
/// drawn yet), and the status says so.
class TextureOverlayStore : public QObject {
    Q_OBJECT
public:
    struct Values {
        TextureCategory selectedCategory = TextureCategory::film;
        std::optional<QString> selectedPresetId;
        TextureBlendMode blendMode = TextureBlendMode::overlay;
        double opacity = 0.4;
        double scale = 1.0;
        double rotation = 0;
        double offsetX = 0; ///< no control moves it
        double offsetY = 0;
        bool tileTexture = false;
        bool animateTexture = false;
        double animationSpeed = 0.5;

        bool operator==(const Values&) const = default;
    };

    explicit TextureOverlayStore(QObject* parent = nullptr);

    const Values& values() const { return m_values; }
    bool isApplied() const { return m_isApplied; }
    const QString& status() const { return m_status; }
    const QList<TexturePreset>& presets() const { return m_presets; }
    /// The chosen category's presets, in catalogue order.
    QList<TexturePreset> filteredPresets() const;

    /// Changes the settings (the panel's controls); the applied state and the
    /// status stay as they are. The offsets are not the controls' to change.
    void edit(const std::function<void(Values&)>& change);
    void applyTexture();
    void removeTexture();

    /// The truncated whole percentage of an opacity (0.29 gives 28).
    static int percentOf(double opacity);
    static QString keptStatus() { return PanelKeptSettings::status(QStringLiteral("Texture settings")); }

Q_SIGNALS:
    void changed();

private:
    Values m_values;
    bool m_isApplied = false;
    QString m_status;
    QList<TexturePreset> m_presets;
};

} // namespace oryn
