#pragma once

#include <QAbstractButton>

namespace oryn {

/// The two shared button looks: primary (accent fill, white semibold label) and
/// secondary (control-surface fill, primary-text medium label). Both pad the label
/// 16 × 8, clip to 8-point corners and drop to 80 % opacity while pressed; neither has
/// a look of its own for the disabled state.
class ORYNStyledButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { primary, secondary };

    ORYNStyledButton(Kind kind, const QString& text, QWidget* parent = nullptr);
    /// An icon-only label gets the same padding and corners as text.
    ORYNStyledButton(Kind kind, const QString& text, const QString& symbolName, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    /// The opacity the whole button is drawn at now.
    double paintOpacity() const { return isDown() ? 0.8 : 1.0; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind m_kind;
    QString m_symbol;
};

/// Convenience names matching the two styles.
inline ORYNStyledButton* makePrimaryButton(const QString& text, QWidget* parent = nullptr)
{
    return new ORYNStyledButton(ORYNStyledButton::Kind::primary, text, parent);
}
inline ORYNStyledButton* makeSecondaryButton(const QString& text, QWidget* parent = nullptr)
{
    return new ORYNStyledButton(ORYNStyledButton::Kind::secondary, text, parent);
}

} // namespace oryn
