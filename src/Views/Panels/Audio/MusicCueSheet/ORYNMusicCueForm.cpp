#include "Views/Panels/Audio/MusicCueSheet/ORYNMusicCueForm.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

template <class E>
QComboBox* enumPicker(QWidget* parent)
{
    QStringList names;
    for (const auto& c : EnumTraits<E>::cases)
        names.append(rawValue(c.value));
    QComboBox* box = Kit::picker(names, 10, parent);
    return box;
}

QLineEdit* textField(const QString& placeholder, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    field->setMaxLength(500);
    return field;
}

QDoubleSpinBox* secondsField(QWidget* parent)
{
    auto* field = new QDoubleSpinBox(parent);
    field->setRange(0, 86400);
    field->setDecimals(2);
    field->setSuffix(QStringLiteral(" s"));
    Kit::decorate(field);
    return field;
}

} // namespace

ORYNMusicCueForm::ORYNMusicCueForm(std::function<void(const MusicCue&)> onSave, std::function<void()> onCancel,
                                   QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("musicCueForm"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::column(this, QMargins(16, 14, 16, 14), 10);
    column->addWidget(
        Kit::label(QStringLiteral("Music Cue"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this));
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(6);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto add = [&](const char* label, QWidget* field) {
        form->addRow(
            Kit::label(QString::fromUtf8(label), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this),
            field);
    };
    m_number = new QSpinBox(this);
    m_number->setRange(-999999, 999999);
    m_number->setObjectName(QStringLiteral("cueNumber"));
    Kit::decorate(m_number);
    add("Cue #", m_number);
    m_title = textField(QStringLiteral("Title"), this);
    m_title->setObjectName(QStringLiteral("cueTitle"));
    add("Title", m_title);
    m_composer = textField(QStringLiteral("Composer"), this);
    add("Composer", m_composer);
    m_publisher = textField(QStringLiteral("Publisher"), this);
    add("Publisher", m_publisher);
    m_performer = textField(QStringLiteral("Performed by"), this);
    add("Performed by", m_performer);
    m_license = enumPicker<MusicCue::LicenseType>(this);
    m_license->setObjectName(QStringLiteral("cueLicense"));
    add("License", m_license);
    m_licenseNumber = textField(QStringLiteral("License #"), this);
    add("License #", m_licenseNumber);
    m_usage = enumPicker<MusicCue::UsageType>(this);
    add("Usage", m_usage);
    m_start = secondsField(this);
    m_start->setObjectName(QStringLiteral("cueStart"));
    add("Start", m_start);
    m_duration = secondsField(this);
    add("Duration", m_duration);
    m_background = new QCheckBox(QStringLiteral("Background music"), this);
    add("", m_background);
    m_notes = textField(QStringLiteral("Notes"), this);
    add("Notes", m_notes);
    column->addLayout(form);
    column->addStretch(1);
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::textSecondary(), this);
    cancel->setObjectName(QStringLiteral("cancelCue"));
    connect(cancel, &QPushButton::clicked, this, [onCancel] {
        if (onCancel)
            onCancel();
    });
    QPushButton* save = Kit::prominentButton(QStringLiteral("Save Cue"), this);
    save->setObjectName(QStringLiteral("saveCue"));
    connect(save, &QPushButton::clicked, this, [this, onSave] {
        if (onSave)
            onSave(cue());
    });
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(save);
    column->addLayout(buttons);
}

void ORYNMusicCueForm::edit(const MusicCue& cue)
{
    m_cue = cue;
    m_number->setValue(int(std::clamp<qint64>(cue.cueNumber, -999999, 999999)));
    m_title->setText(cue.title);
    m_composer->setText(cue.composer);
    m_publisher->setText(cue.publisher);
    m_performer->setText(cue.performedBy);
    m_license->setCurrentIndex(int(cue.licenseType));
    m_licenseNumber->setText(cue.licenseNumber);
    m_usage->setCurrentIndex(int(cue.usageType));
    m_start->setValue(cue.startTimeSeconds);
    m_duration->setValue(cue.durationSeconds);
    m_background->setChecked(cue.isBackground);
    m_notes->setText(cue.notes);
}

MusicCue ORYNMusicCueForm::cue() const
{
    MusicCue c = m_cue;
    c.cueNumber = m_number->value();
    c.title = m_title->text();
    c.composer = m_composer->text();
    c.publisher = m_publisher->text();
    c.performedBy = m_performer->text();
    c.licenseType = MusicCue::LicenseType(std::max(m_license->currentIndex(), 0));
    c.licenseNumber = m_licenseNumber->text();
    c.usageType = MusicCue::UsageType(std::max(m_usage->currentIndex(), 0));
    c.startTimeSeconds = m_start->value();
    c.durationSeconds = m_duration->value();
    c.isBackground = m_background->isChecked();
    c.notes = m_notes->text();
    return c;
}

void ORYNMusicCueForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgDeep());
}

} // namespace oryn
