#include "App/Editor/UI/Sheets/ORYNRetimeEditorSheet.h"

#include "App/Editor/ClipPropertyDrafts.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelKitPartLooks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

using namespace PanelKit;

namespace {

/// One row of the quality choice: a radio mark, the title over the description.
class QualityRow : public QAbstractButton {
public:
    QualityRow(const QString& title, const QString& description, QWidget* parent)
        : QAbstractButton(parent)
        , m_title(title)
        , m_description(description)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // Tab reaches each row; Space picks it.
        setFocusPolicy(Qt::TabFocus);
    }
    QSize sizeHint() const override { return {240, 34}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF mark(2, 3, 12, 12);
        if (isChecked()) {
            p.setPen(QPen(ZODColor::accent(), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::accent());
            p.drawEllipse(mark.adjusted(3.5, 3.5, -3.5, -3.5));
        } else {
            p.setPen(QPen(ZODColor::ink5(), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
        }
        const QFont titleFont = ORYNType::systemFont(12);
        const QFont descFont = ORYNType::systemFont(9);
        p.setFont(titleFont);
        p.setPen(ZODColor::ink6());
        const QFontMetricsF tm(titleFont);
        p.drawText(QPointF(24, tm.ascent()), m_title);
        p.setFont(descFont);
        p.setPen(ZODColor::ink5());
        p.drawText(QPointF(24, tm.height() + 1 + QFontMetricsF(descFont).ascent()), m_description);
        if (hasFocus()) {
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::accent(), 0.7), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
    }

private:
    QString m_title;
    QString m_description;
};

QLabel* sectionTitle(const QString& title, QWidget* parent)
{
    return label(title, ORYNType::systemFont(10, ORYNFontWeight::semibold), ZODColor::ink5(), parent);
}

} // namespace

QList<ORYNRetimeEditorSheet::Preset> ORYNRetimeEditorSheet::presets()
{
    return {{QStringLiteral("10%"), 0.1},  {QStringLiteral("25%"), 0.25}, {QStringLiteral("50%"), 0.5},
            {QStringLiteral("75%"), 0.75}, {QStringLiteral("100%"), 1.0}, {QStringLiteral("125%"), 1.25},
            {QStringLiteral("150%"), 1.5}, {QStringLiteral("200%"), 2.0}, {QStringLiteral("Reverse"), -1.0}};
}

QList<ORYNRetimeEditorSheet::Quality> ORYNRetimeEditorSheet::qualities()
{
    return {{QStringLiteral("none"), QStringLiteral("Normal (No Filtering)"),
             QStringLiteral("No interpolation between frames")},
            {QStringLiteral("frame_blend"), QStringLiteral("Frame Blending"),
             QStringLiteral("Blends adjacent frames \u2014 fast")},
            {QStringLiteral("optical_flow"), QStringLiteral("Optical Flow"),
             QStringLiteral("Analyzes motion vectors \u2014 highest quality, slower")}};
}

ORYNRetimeEditorSheet::ORYNRetimeEditorSheet(const Clip& clip, std::function<void(double, const QString&)> onApply,
                                             std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
    , m_onApply(std::move(onApply))
    , m_speedPercent(clip.details().speed ? *clip.details().speed * 100.0 : 100.0)
    , m_quality(clip.details().retimeQuality.value_or(QStringLiteral("frame_blend")))
{
    setObjectName(QStringLiteral("ORYNRetimeEditorSheet"));
    setFixedSize(320, 540);
    setFocusPolicy(Qt::StrongFocus);
    const auto cancel = [onCancel] {
        if (onCancel)
            onCancel();
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHead(cancel));
    column->addWidget(divider(ZODColor::borderSubtle(), this));
    column->addWidget(buildSections(clip, this), 1);
    column->addWidget(divider(ZODColor::borderSubtle(), this));
    column->addLayout(buildFooter(cancel));
    setFocusProxy(m_field);
    refresh();
}

QWidget* ORYNRetimeEditorSheet::buildHead(const std::function<void()>& cancel)
{
    auto* head = new QWidget(this);
    head->setFixedHeight(44);
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(16, 0, 16, 0);
    headRow->addWidget(label(QStringLiteral("Retime Editor"), ORYNType::systemFont(13, ORYNFontWeight::semibold),
                             ZODColor::textPrimary(), head));
    headRow->addStretch(1);
    auto* close = new QPushButton(head);
    close->setObjectName(QStringLiteral("retimeClose"));
    close->setIcon(
        QIcon(OrynSymbols::pixmap(QStringLiteral("xmark"), 14, ZODColor::withOpacity(ZODColor::ink6(), 0.5), 2.0)));
    close->setIconSize(QSize(16, 16));
    close->setFlat(true);
    close->setFocusPolicy(Qt::NoFocus);
    PanelKit::styleFlatButton(close);
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, cancel);
    headRow->addWidget(close);
    return head;
}

// The clip's name, the speed, its presets, the options and the speed quality, in a
// scrolling column.
QWidget* ORYNRetimeEditorSheet::buildSections(const Clip& clip, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelKit::setSheet(
        scroll,
        PanelKit::lookSheet({PanelKit::ownTypeSelector(scroll)},
                            {.normal = {.fill = PanelKit::SheetColour::transparent()}})
            + PanelKit::scrollBarSheet(
                {.handle = ZODColor::ink5(), .minLength = 24, .margin = 2, .axisSteps = false, .axisPages = false}));
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("retimeContent"));
    PanelKit::styleOwnLook(content, {.normal = {.fill = PanelKit::SheetColour::transparent()}});
    scroll->viewport()->setAutoFillBackground(false);
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(20);

    // Clip
    auto* clipBox = new QVBoxLayout;
    clipBox->setSpacing(4);
    clipBox->addWidget(sectionTitle(QStringLiteral("Clip"), content));
    QLabel* name = label(ShownText::escaped(clip.name), ORYNType::systemFont(12), ZODColor::ink6(), content);
    name->setWordWrap(true);
    clipBox->addWidget(name);
    sections->addLayout(clipBox);

    sections->addLayout(buildSpeed(content));
    sections->addLayout(buildPresets(content));
    sections->addWidget(divider(ZODColor::borderSubtle(), content));
    sections->addLayout(buildOptions(content));
    sections->addLayout(buildQualities(content));
    sections->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

QLayout* ORYNRetimeEditorSheet::buildSpeed(QWidget* content)
{
    auto* speedBox = new QVBoxLayout;
    speedBox->setSpacing(8);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(sectionTitle(QStringLiteral("SPEED"), content));
    speedRow->addStretch(1);
    m_field = new QLineEdit(content);
    m_field->setFixedWidth(54);
    m_field->setAlignment(Qt::AlignRight);
    m_field->setFont(ORYNType::monoFont(12));
    // A shade darker than the sheet, so the number reads as editable.
    PanelKit::styleLook(m_field,
                        {.normal = {.text = ZODColor::textPrimary(),
                                    .fill = ZODColor::bgDeep(),
                                    .edge = PanelKit::SheetEdge(1, ZODColor::border()),
                                    .radius = 4,
                                    .padding = {2, 4}}});
    // A typed number becomes the speed at once; no bound: 0, negatives and 800 pass.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (const auto value = ClipPropertyDrafts::cNumber(typed.trimmed()); value && std::isfinite(*value))
            setSpeedPercent(*value, true);
    });
    speedRow->addWidget(m_field);
    speedRow->addWidget(label(QStringLiteral("%"), ORYNType::systemFont(11), ZODColor::ink5(), content));
    speedBox->addLayout(speedRow);
    m_slider = new QSlider(Qt::Horizontal, content);
    m_slider->setRange(1, 400);
    m_slider->setSingleStep(1);
    m_slider->setFocusPolicy(Qt::TabFocus);
    PanelKit::setSheet(m_slider,
                       PanelKit::sliderSheet({.track = ZODColor::bgHover(),
                                              .fill = ZODColor::accent(),
                                              .handle = ZODColor::textPrimary(),
                                              .handleSize = 14,
                                              .overhang = 5}));
    // Only the user's own moves reach the speed; an outside value stays as it is.
    connect(m_slider, &QSlider::sliderMoved, this, [this](int value) { setSpeedPercent(value); });
    connect(m_slider, &QSlider::actionTriggered, this, [this](int) {
        if (!m_slider->isSliderDown())
            setSpeedPercent(m_slider->sliderPosition());
    });
    speedBox->addWidget(m_slider);
    return speedBox;
}

QLayout* ORYNRetimeEditorSheet::buildPresets(QWidget* content)
{
    auto* presetBox = new QVBoxLayout;
    presetBox->setSpacing(8);
    presetBox->addWidget(sectionTitle(QStringLiteral("PRESETS"), content));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const QList<Preset> table = presets();
    for (int i = 0; i < table.size(); ++i) {
        QPushButton* chip = chipButton(table[i].label, ORYNType::systemFont(11), 4, 4, content);
        chip->setFocusPolicy(Qt::TabFocus);
        const double rate = table[i].rate;
        connect(chip, &QPushButton::clicked, this, [this, rate] { setSpeedPercent(rate < 0 ? -100.0 : rate * 100.0); });
        grid->addWidget(chip, i / 3, i % 3);
        m_presetButtons.append(chip);
    }
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    presetBox->addLayout(grid);
    return presetBox;
}

QLayout* ORYNRetimeEditorSheet::buildOptions(QWidget* content)
{
    // Options: the apply takes neither yet (a retime keeps the clip's length, and its
    // sound follows the speed in pitch), so they are shown off and cannot be set.
    auto* optionBox = new QVBoxLayout;
    optionBox->setSpacing(12);
    optionBox->addWidget(sectionTitle(QStringLiteral("OPTIONS"), content));
    const PanelKit::SheetLook checkLook{.normal = {.text = ZODColor::ink6()},
                                        .disabled = PanelKit::SheetBox{.text = ZODColor::textTertiary()}};
    m_ripple = new QCheckBox(QStringLiteral("Ripple timeline"), content);
    m_pitch = new QCheckBox(QStringLiteral("Preserve pitch"), content);
    for (QCheckBox* box : {m_ripple, m_pitch}) {
        box->setChecked(false);
        box->setEnabled(false);
        box->setFont(ORYNType::systemFont(12));
        PanelKit::styleIndicatorLabel(box, checkLook, 8);
        box->setFocusPolicy(Qt::TabFocus);
        optionBox->addWidget(box);
    }
    return optionBox;
}

QLayout* ORYNRetimeEditorSheet::buildQualities(QWidget* content)
{
    auto* qualityBox = new QVBoxLayout;
    qualityBox->setSpacing(8);
    qualityBox->addWidget(sectionTitle(QStringLiteral("SPEED QUALITY"), content));
    for (const Quality& q : qualities()) {
        auto* row = new QualityRow(q.title, q.description, content);
        connect(row, &QAbstractButton::clicked, this, [this, id = q.id] {
            m_quality = id;
            refresh();
        });
        qualityBox->addWidget(row);
        m_qualityButtons.append(row);
    }
    return qualityBox;
}

QLayout* ORYNRetimeEditorSheet::buildFooter(const std::function<void()>& cancel)
{
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 12, 16, 12);
    m_cancel = plainButton(QStringLiteral("Cancel"), 12, ZODColor::ink6(), this, 4);
    m_apply = plainButton(QStringLiteral("Apply"), 12, ZODColor::accent(), this, 4);
    m_apply->setFont(ORYNType::systemFont(12, ORYNFontWeight::semibold));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_apply->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QPushButton::clicked, this, cancel);
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    footer->addWidget(m_cancel);
    footer->addStretch(1);
    footer->addWidget(m_apply);
    return footer;
}

int ORYNRetimeEditorSheet::currentPreset() const
{
    const QList<Preset> table = presets();
    for (int i = 0; i < table.size(); ++i)
        if (std::abs(m_speedPercent / 100.0 - table[i].rate) < 0.001)
            return i;
    return -1;
}

void ORYNRetimeEditorSheet::setSpeedPercent(double percent, bool fromField)
{
    m_speedPercent = percent;
    if (!fromField) {
        // The field shows whole percents, as a number formatter without fraction digits does.
        m_field->setText(ClipPropertyDrafts::wholeSigned(std::round(percent)));
    }
    refresh();
}

void ORYNRetimeEditorSheet::refresh()
{
    if (!m_field->hasFocus() || m_field->text().isEmpty())
        m_field->setText(QString::number(std::round(m_speedPercent), 'f', 0));
    {
        const QSignalBlocker block(m_slider);
        if (!m_slider->isSliderDown())
            m_slider->setValue(int(std::clamp(std::round(m_speedPercent), 1.0, 400.0)));
    }
    const int current = currentPreset();
    for (int i = 0; i < m_presetButtons.size(); ++i) {
        const QColor fill = i == current ? ZODColor::withOpacity(ZODColor::accent(), 0.2) : ZODColor::ink2();
        setChipLook(m_presetButtons[i], ZODColor::ink6(), fill, ZODColor::borderSubtle());
    }
    const QList<Quality> table = qualities();
    for (int i = 0; i < m_qualityButtons.size(); ++i) {
        m_qualityButtons[i]->setChecked(table[i].id == m_quality);
        m_qualityButtons[i]->update();
    }
}

void ORYNRetimeEditorSheet::apply()
{
    if (m_onApply)
        m_onApply(m_speedPercent / 100.0, m_quality);
}

void ORYNRetimeEditorSheet::keyPressEvent(QKeyEvent* event)
{
    // Return is the sheet's default action (the speed field lets it through).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        apply();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ORYNRetimeEditorSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::ink2());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void ORYNRetimeEditorSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectAll();
}

} // namespace oryn
