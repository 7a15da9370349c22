/*
 * Builds the About box once, in the constructor, as a single column: title, tagline, a grid of
 * label and value rows, then the attribution notice and a Close button. Two local helpers make the
 * coloured labels and divider lines, parented to the dialog so that they are freed with it. Each
 * value label carries its row's label as object name, which is how rowValue() later finds it
 * without a separate table.
 */
#include "App/UI/AboutDialog.h"

#include "App/CommandLine.h"
#include "Core/Models/Workspace/TrademarkAttribution.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn::app {

namespace {

QLabel* text(const QString& value, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    // Plain text keeps Qt from guessing the format, so a value containing markup characters is
    // shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QFrame* divider(QWidget* parent)
{
    // A hairline in the theme's subtle border colour; a plain frame line would take the
    // text colour and glare on the dark surface.
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ZODColor::borderSubtle());
    line->setPalette(palette);
    // Without this the widget would not paint its Window colour, and the one-pixel line would be
    // invisible.
    line->setAutoFillBackground(true);
    return line;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About ORYN"));
    // The texts below use the dark theme's colours, so the box paints the theme's panel
    // surface itself instead of relying on whatever palette its parent carries.
    QPalette surface = palette();
    surface.setColor(QPalette::Window, ZODColor::bgPanel());
    surface.setColor(QPalette::WindowText, ZODColor::textPrimary());
    setPalette(surface);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);

    column->addWidget(text(QStringLiteral("ORYN"), ORYNType::systemFont(26, ORYNFontWeight::semibold),
                           ZODColor::textPrimary(), this));
    column->addWidget(text(QStringLiteral("AI-first video editor \u00B7 projects-first workspace"),
                           ORYNType::systemFont(12), ZODColor::textSecondary(), this));
    column->addWidget(divider(this));

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(16);
    rows->setVerticalSpacing(6);
    // Drops everything up to the first space and keeps the rest: "Name 1.2 beta" would give "1.2
    // beta". A text without a space gives an empty value.
    const QString version = versionText().section(QLatin1Char(' '), 1);
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("Version"), version},
        {QStringLiteral("Schema versions"),
         QStringLiteral("ai.action-envelope.v1 \u00B7 auth.v1 \u00B7 learning.seed.v1")},
        {QStringLiteral("License"), QStringLiteral("Licensed to the signed-in user for use on this computer")},
        {QStringLiteral("Auth contract"), QStringLiteral("oryn.auth.v1")},
    };
    int row = 0;
    for (const auto& [label, value] : values) {
        rows->addWidget(text(label, ORYNType::systemFont(11), ZODColor::textSecondary(), this), row, 0);
        QLabel* shown = text(value, ORYNType::systemFont(11), ZODColor::textPrimary(), this);
        // The lookup key for rowValue(), so renaming a row also changes what callers must ask for,
        // and labels must stay unique within the dialog.
        shown->setObjectName(label);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The row advances only here, after both cells are placed, so label and value share one
        // row.
        rows->addWidget(shown, row++, 1);
    }
    rows->setColumnStretch(1, 1);
    column->addLayout(rows);
    column->addWidget(divider(this));

    QFont heading = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    column->addWidget(text(QStringLiteral("TRADEMARK ATTRIBUTION"), heading, ZODColor::textSecondary(), this));
    m_attribution = text(TrademarkAttribution::notice(), ORYNType::systemFont(10), ZODColor::textSecondary(), this);
    m_attribution->setWordWrap(true);
    m_attribution->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_attribution);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button box reports it through rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    column->addWidget(buttons);
    setFixedWidth(460);
}

QString AboutDialog::rowValue(const QString& label) const
{
    // The search is by type and exact name; an unknown label yields an empty string.
    const auto* shown = findChild<QLabel*>(label);
    return shown ? shown->text() : QString();
}

} // namespace oryn::app
