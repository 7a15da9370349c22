#pragma once

#include "Core/Models/Titles/TitleStyle.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class ORYNMiniSlider;

/// The title style editor of the info tab's TYPOGRAPHY section: font and size,
/// text styles and alignment, all caps, colour, position, background, build
/// animations, spacing, drop shadow and outline. It shows the style setStyle()
/// gives it; each control changes one field and hands the whole style on at once
/// (a slider's moves with the field's name as merge key, so a drag is one undo
/// step). Nothing is written unless the user operates a control.
class TitleStyleEditor : public QWidget {
    Q_OBJECT
public:
    using StyleChange = std::function<void(const TitleStyle&, const QString& mergeKey)>;

    /// The installed families, sorted by plain text comparison (capitals first).
    static QStringList installedFamilies();

    TitleStyleEditor(QStringList fonts, StyleChange onChange, QWidget* parent = nullptr);

    void setStyle(const TitleStyle& style);
    const TitleStyle& style() const { return m_style; }

    // The controls, for tests and the owner.
    QComboBox* fontMenu() const { return m_font; }
    QLineEdit* sizeField() const { return m_size; }
    QAbstractButton* styleButton(const QString& label) const;
    QAbstractButton* alignmentButton(const QString& id) const;
    QComboBox* backgroundMenu() const { return m_background; }
    ORYNMiniSlider* backgroundOpacity() const { return m_bgOpacity; }
    QComboBox* buildMenu(bool in) const { return in ? m_buildIn : m_buildOut; }
    QLabel* buildReadout(bool in) const { return in ? m_buildInReadout : m_buildOutReadout; }
    BoundSlider* buildSlider(bool in) const { return in ? m_buildInSlider : m_buildOutSlider; }
    /// "Tracking", "Line Gap", "Baseline".
    QLabel* spacingReadout(const QString& row) const;
    QAbstractButton* spacingReset(const QString& row) const;
    BoundSlider* slider(const QString& field) const;
    QAbstractButton* groupHeader(bool shadow) const { return shadow ? m_shadowHeader : m_outlineHeader; }
    QWidget* groupBody(bool shadow) const { return shadow ? m_shadowBody : m_outlineBody; }
    /// The read-out of a shadow or outline slider ("shadowOpacity", "outlineWidth", …).
    QLabel* readout(const QString& field) const;
    /// The hex text beside a colour well ("colorHex", "shadowColor", "outlineColor").
    QLabel* hexText(const QString& field) const;
    /// What the colour well of `field` shows.
    QColor wellColour(const QString& field) const;
    /// What picking `colour` in the well of `field` does.
    void pickColour(const QString& field, const QColor& colour);
    void commitSize();

private:
    void write(const std::function<void(TitleStyle&)>& change, const QString& mergeKey = {});
    void sync();
    void buildTypeRows(QVBoxLayout* column);
    void buildFontRow(QVBoxLayout* column);
    void buildStyleRow(QVBoxLayout* column);
    /// A face button that turns `member` of the style on and off.
    QAbstractButton* faceToggle(const QString& tip, const QString& label, bool TitleStyle::*member);
    /// A slider of `member` of the style from 0 to 1, its drags merged under `key`.
    ORYNMiniSlider* miniSlider(const QString& label, double TitleStyle::*member, const char* key);
    void buildAnimation(QVBoxLayout* column);
    void buildSpacing(QVBoxLayout* column);
    void buildShadowAndOutline(QVBoxLayout* column);
    QWidget* colourWell(const QString& field, QSize size, double hexSize, QWidget* parent);
    BoundSlider* fieldSlider(double TitleStyle::*member, const char* key, double lower, double upper, QWidget* parent);

    struct Readout {
        QString key;
        QLabel* label = nullptr;
        std::function<QString(const TitleStyle&)> text;
    };
    struct SpacingRow {
        QString label;
        double TitleStyle::*member = nullptr;
        QLabel* readout = nullptr;
        QAbstractButton* reset = nullptr;
    };

    TitleStyle m_style;
    QStringList m_fonts;
    StyleChange m_onChange;
    QComboBox* m_font = nullptr;
    QLineEdit* m_size = nullptr;
    QList<std::pair<QString, QAbstractButton*>> m_styleButtons;
    QList<std::pair<QString, QAbstractButton*>> m_alignButtons;
    QLabel* m_allCapsLabel = nullptr;
    QComboBox* m_background = nullptr;
    ORYNMiniSlider* m_bgOpacity = nullptr;
    QList<ORYNMiniSlider*> m_miniSliders;
    QComboBox* m_buildIn = nullptr;
    QComboBox* m_buildOut = nullptr;
    QLabel* m_buildInReadout = nullptr;
    QLabel* m_buildOutReadout = nullptr;
    BoundSlider* m_buildInSlider = nullptr;
    BoundSlider* m_buildOutSlider = nullptr;
    QList<SpacingRow> m_spacing;
    QList<std::pair<QString, BoundSlider*>> m_sliders;
    QList<Readout> m_readouts;
    QList<std::pair<QString, QWidget*>> m_wells;
    QAbstractButton* m_shadowHeader = nullptr;
    QAbstractButton* m_outlineHeader = nullptr;
    QWidget* m_shadowBody = nullptr;
    QWidget* m_outlineBody = nullptr;
};

} // namespace oryn
