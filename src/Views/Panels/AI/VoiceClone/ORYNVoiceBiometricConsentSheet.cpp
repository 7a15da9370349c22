#include "Views/Panels/AI/VoiceClone/ORYNVoiceBiometricConsentSheet.h"

#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

QString ORYNVoiceBiometricConsentSheet::disclosure()
{
    return QStringLiteral(
        "ORYN will analyse audio from your selected clips to build a speaker voice profile. This constitutes "
        "biometric data under the EU General Data Protection Regulation (Article 9) and may be subject to the "
        "Illinois Biometric Information Privacy Act (BIPA).\n\n"
        "\u2022 Voice profiles are processed entirely on-device and are never uploaded to any server.\n"
        "\u2022 Profiles exist only for the current project session and are discarded when the project is closed.\n"
        "\u2022 You may delete all stored voice data at any time via Settings \u2192 Privacy \u2192 Voice Profiles.\n"
        "\u2022 Do not create a voice profile for any person without their explicit written consent. Doing so may "
        "violate applicable law.");
}

ORYNVoiceBiometricConsentSheet::ORYNVoiceBiometricConsentSheet(std::function<void()> onConsent,
                                                               std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
    , m_onConsent(std::move(onConsent))
    , m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("voiceConsentSheet"));
    setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(this, {.normal = {.fill = Kit::SheetColour::rgbaByte(QColor(0, 0, 0, 120))}});
    m_surface = new QWidget(this);
    m_surface->setObjectName(QStringLiteral("voiceConsentSurface"));
    m_surface->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(
        m_surface,
        {.normal = {.fill = ZODColor::bgPanel(), .edge = Kit::SheetEdge(1, ZODColor::border()), .radius = 10}});
    QVBoxLayout* column = Kit::column(m_surface, QMargins(24, 24, 24, 24), 16);
    QHBoxLayout* title = Kit::row(nullptr, {}, 8);
    title->addWidget(
        new SymbolView(QStringLiteral("person.badge.shield.checkmark.fill"), 18, ZODColor::teal(), m_surface));
    title->addWidget(Kit::label(QStringLiteral("Voice Biometric Consent"), 14, ORYNFontWeight::semibold,
                                ZODColor::textPrimary(), false, m_surface));
    title->addStretch(1);
    column->addLayout(title);
    column->addWidget(Kit::divider(m_surface));
    QLabel* text = Kit::label(disclosure(), 11, ORYNFontWeight::regular, ZODColor::textSecondary(), false);
    text->setObjectName(QStringLiteral("voiceConsentDisclosure"));
    text->setWordWrap(true);
    QScrollArea* scroll = Kit::scrollArea(text, m_surface);
    scroll->setMaximumHeight(220);
    scroll->viewport()->setAutoFillBackground(false);
    text->setAutoFillBackground(false);
    Kit::setSheet(scroll,
                  Kit::lookSheet({QStringLiteral("QScrollArea"), QStringLiteral("QScrollArea > QWidget > QWidget"),
                                  Kit::typeSelector(QLabel::staticMetaObject)},
                                 {.normal = {.fill = Kit::SheetColour::transparent()}})
                      + Kit::scrollBarSheet({.handle = ZODColor::border(), .radius = 4}));
    column->addWidget(scroll);
    m_agreed = new QCheckBox(QStringLiteral("I have read and understand the above disclosure."), m_surface);
    m_agreed->setObjectName(QStringLiteral("voiceConsentAgreed"));
    column->addWidget(m_agreed);
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 11, ZODColor::textSecondary(), m_surface);
    cancel->setObjectName(QStringLiteral("voiceConsentCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        hide();
        if (m_onCancel)
            m_onCancel();
    });
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    m_consent = Kit::prominentButton(QStringLiteral("Consent && Capture"), m_surface, Kit::ButtonSize::large);
    Kit::setProminentTint(m_consent, ZODColor::teal(), Kit::ButtonSize::large);
    m_consent->setObjectName(QStringLiteral("voiceConsentGiven"));
    m_consent->setEnabled(false);
    connect(m_agreed, &QCheckBox::toggled, m_consent, &QPushButton::setEnabled);
    connect(m_consent, &QPushButton::clicked, this, [this] {
        hide();
        if (m_onConsent)
            m_onConsent();
    });
    buttons->addWidget(m_consent);
    column->addLayout(buttons);
    hide();
}

void ORYNVoiceBiometricConsentSheet::present()
{
    m_agreed->setChecked(false);
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
}

void ORYNVoiceBiometricConsentSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // 440 points wide where the panel allows it.
    const int width = std::min(440, event->size().width() - 16);
    m_surface->setFixedWidth(width);
    m_surface->adjustSize();
    const QSize size = m_surface->sizeHint().expandedTo(QSize(width, 0));
    m_surface->setGeometry((event->size().width() - width) / 2,
                           std::max(8, (event->size().height() - size.height()) / 2), width,
                           std::min(size.height(), event->size().height() - 16));
}

} // namespace oryn
