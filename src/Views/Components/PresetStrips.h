#pragma once

#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace oryn {

/// Twelve built-in colour looks as swatch tiles in a horizontally scrolling row; a click
/// hands the look's six grade values to the caller. Only the hovered tile is highlighted.
class ORYNColorGradePresetStrip : public QScrollArea {
    Q_OBJECT
public:
    using Apply = std::function<void(double exposure, double contrast, double brightness, double highlights,
                                     double shadows, double saturation)>;
    explicit ORYNColorGradePresetStrip(Apply onApply, QWidget* parent = nullptr);
    QAbstractButton* tile(int index) const;
    std::optional<QString> hovered() const { return m_hovered; }
    void setHovered(std::optional<QString> name);

private:
    Apply m_onApply;
    std::optional<QString> m_hovered;
    QList<QAbstractButton*> m_tiles;
};

/// Six built-in audio clean-up presets; a click marks one applied and hands its values over.
class ORYNAudioPresetStrip : public QScrollArea {
    Q_OBJECT
public:
    using Apply = std::function<void(double noiseRemoval, double humRemoval, bool loudnessEnhance)>;
    explicit ORYNAudioPresetStrip(Apply onApply, QWidget* parent = nullptr);
    QAbstractButton* item(int index) const;
    std::optional<QString> activePresetName() const { return m_active; }

private:
    void refresh();

    Apply m_onApply;
    std::optional<QString> m_active;
    QList<QAbstractButton*> m_items;
};

} // namespace oryn
