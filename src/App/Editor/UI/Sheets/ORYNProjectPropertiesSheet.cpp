#include "App/Editor/UI/Sheets/ORYNProjectPropertiesSheet.h"

#include "App/Editor/ClipPropertyDrafts.h"
#include "App/Editor/ProjectSheetHandlers.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oryn {

using namespace PanelKit;

namespace {

QComboBox* picker(const QStringList& labels, int maxWidth, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(labels);
    box->setFont(ORYNType::systemFont(12));
    box->setMaximumWidth(maxWidth);
    box->setMinimumWidth(std::min(maxWidth, 160));
    // The application's dark look draws the picker and its arrow; only the
    // surface is set here so it reads as a control on the panel.
    QPalette pal = box->palette();
    pal.setColor(QPalette::Button, ZODColor::bgHover());
    pal.setColor(QPalette::ButtonText, ZODColor::textPrimary());
    pal.setColor(QPalette::Base, ZODColor::bgPanel());
    pal.setColor(QPalette::Text, ZODColor::textPrimary());
    box->setPalette(pal);
    return box;
}

QLineEdit* smallField(const QString& placeholder, int width, QWidget* parent)
{
    QLineEdit* field = entryField(placeholder, ORYNType::monoFont(12), ZODColor::bgDeep(), false, 8, 4, parent);
    field->setFixedWidth(width);
    return field;
}

} // namespace

QString ORYNProjectPropertiesSheet::filteredTempo(const QString& text)
{
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t code = text[i].isHighSurrogate() && i + 1 < text.size()
            ? QChar::surrogateToUcs4(text[i], text[i + 1])
            : char32_t(text[i].unicode());
        const qsizetype width = code > 0xFFFF ? 2 : 1;
        if (code == U'.' || QChar::isNumber(code))
            kept += text.mid(i, width);
        i += width - 1;
    }
    return kept;
}

// The rates a timeline may take; the sheet's rate follows the choice.
QComboBox* ORYNProjectPropertiesSheet::makeRatePicker(QWidget* parent)
{
    QStringList rateLabels;
    const auto rates = ProjectPropertiesSheetValues::rateChoices();
    int rateIndex = -1;
    for (int i = 0; i < rates.size(); ++i) {
        rateLabels.append(rates[i].label);
        if (rates[i].rate == m_fps && rateIndex < 0)
            rateIndex = i;
    }
    m_rate = picker(rateLabels, 180, parent);
    // A rate that equals no row exactly leaves the picker without a choice and is passed on unchanged.
    m_rate->setCurrentIndex(rateIndex);
    connect(m_rate, &QComboBox::activated, this, [this, rates](int index) {
        if (index >= 0 && index < rates.size())
            m_fps = rates[index].rate;
    });
    return m_rate;
}

// The frame sizes; the sheet's size follows the choice.
QComboBox* ORYNProjectPropertiesSheet::makeSizePicker(QWidget* parent)
{
    QStringList sizeLabels;
    const auto sizes = ProjectPropertiesSheetValues::sizeChoices();
    for (const auto& s : sizes)
        sizeLabels.append(s.label);
    m_size = picker(sizeLabels, 220, parent);
    connect(m_size, &QComboBox::activated, this, [this, sizes](int index) {
        // "Custom" keeps the size it stands for.
        if (index >= 0 && index < sizes.size() && sizes[index].width >= 1) {
            m_width = sizes[index].width;
            m_height = sizes[index].height;
        }
        syncSize();
    });
    return m_size;
}

// The colour spaces, the project's own among them.
QComboBox* ORYNProjectPropertiesSheet::makeColorSpacePicker(QWidget* parent)
{
    QStringList spaces = ProjectPropertiesSheetValues::colorSpaceChoices();
    // A space the list does not name (written by another tool) still shows, never a blank.
    if (!spaces.contains(m_colorSpaceValue))
        spaces.append(m_colorSpaceValue);
    m_colorSpace = picker(spaces, 180, parent);
    m_colorSpace->setCurrentIndex(int(spaces.indexOf(m_colorSpaceValue)));
    connect(m_colorSpace, &QComboBox::activated, this, [this, spaces](int index) {
        if (index >= 0 && index < spaces.size())
            m_colorSpaceValue = spaces[index];
    });
    return m_colorSpace;
}

// The tempo field, its note and the button that clears it.
QWidget* ORYNProjectPropertiesSheet::makeTempoField(const ProjectPropertiesSheetValues& values, QWidget* parent)
{
    auto* tempo = new QWidget(parent);
    auto* tempoRow = new QHBoxLayout(tempo);
    tempoRow->setContentsMargins(0, 0, 0, 0);
    tempoRow->setSpacing(8);
    m_bpm = smallField(QStringLiteral("e.g. 120"), 70, tempo);
    m_bpm->setText(values.currentBPM ? values.tempoText : QString());
    tempoRow->addWidget(m_bpm);
    QLabel* note = label(QStringLiteral("bpm \u2014 enables beat grid snap & ruler marks"), ORYNType::systemFont(10),
                         ZODColor::textDisabled(), tempo);
    note->setWordWrap(true);
    tempoRow->addWidget(note, 1);
    m_clearBpm = EditorChrome::symbolButton(QStringLiteral("xmark"), 10, ZODColor::textDisabled(),
                                            QStringLiteral("Clear BPM (disable beat grid)"), {}, tempo);
    m_clearBpm->setFocusPolicy(Qt::NoFocus);
    tempoRow->addWidget(m_clearBpm);
    connect(m_clearBpm, &QAbstractButton::clicked, this, [this] {
        m_bpm->clear();
        m_clearBpm->setVisible(false);
    });
    m_clearBpm->setVisible(!m_bpm->text().isEmpty());
    connect(m_bpm, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString kept = filteredTempo(typed);
        if (kept != typed) {
            const int caret = m_bpm->cursorPosition() - int(typed.size() - kept.size());
            m_bpm->setText(kept);
            m_bpm->setCursorPosition(std::max(0, caret));
        }
        m_clearBpm->setVisible(!kept.isEmpty());
    });
    return tempo;
}

ORYNProjectPropertiesSheet::ORYNProjectPropertiesSheet(const ProjectPropertiesSheetValues& values, Apply onApply,
                                                       std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_fps(values.frameRate)
    , m_width(values.width)
    , m_height(values.height)
    , m_colorSpaceValue(values.colorSpace.isEmpty() ? QStringLiteral("Rec. 709") : values.colorSpace)
{
    setObjectName(QStringLiteral("ORYNProjectPropertiesSheet"));
    setFixedSize(440, 420);
    const auto dismiss = [onDismiss] {
        if (onDismiss)
            onDismiss();
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QHBoxLayout* head =
        sheetHeader(QStringLiteral("slider.horizontal.3"), 13, QStringLiteral("Project Properties"), 14, this);
    head->setSpacing(8);
    head->setContentsMargins(20, 20, 20, 16);
    m_close = EditorChrome::symbolButton(QStringLiteral("xmark"), 14, ZODColor::textDisabled(), QStringLiteral("Close"),
                                         dismiss, this);
    m_close->setFocusPolicy(Qt::NoFocus);
    head->addWidget(m_close);
    column->addLayout(head);
    column->addWidget(divider(ZODColor::borderSubtle(), this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PanelKit::styleClearScrollArea(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("propertiesContent"));
    PanelKit::styleOwnLook(content, {.normal = {.fill = PanelKit::SheetColour::transparent()}});
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(20, 20, 20, 20);
    rows->setSpacing(16);
    const auto row = [&](const QString& label, QWidget* field) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        QLabel* caption = PanelKit::label(label, ORYNType::systemFont(12, ORYNFontWeight::medium),
                                          ZODColor::textSecondary(), content);
        caption->setFixedWidth(90);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(caption);
        line->addWidget(field);
        line->addStretch(1);
        rows->addLayout(line);
    };

    QLabel* name =
        label(ShownText::escaped(values.timelineName), ORYNType::systemFont(12), ZODColor::textSecondary(), content);
    row(QStringLiteral("Name"), name);

    row(QStringLiteral("Frame Rate"), makeRatePicker(content));

    row(QStringLiteral("Resolution"), makeSizePicker(content));
    syncSize();

    row(QStringLiteral("Color Space"), makeColorSpacePicker(content));

    // No start timecode row: timelines start at 00:00:00:00 in the readouts and
    // in every export, and a field that nothing reads would only mislead.

    row(QStringLiteral("Music BPM"), makeTempoField(values, content));
    rows->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    column->addWidget(divider(ZODColor::borderSubtle(), this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 12);
    footer->addStretch(1);
    m_cancel = plainButton(QStringLiteral("Cancel"), 12, ZODColor::textSecondary(), this, 4);
    m_apply = prominentButton(QStringLiteral("Apply"), this, ButtonSize::large);
    connect(m_cancel, &QPushButton::clicked, this, dismiss);
    connect(m_apply, &QPushButton::clicked, this, [this, onApply] {
        if (!onApply)
            return;
        // The tempo is the number its whole text spells, else absent.
        const std::optional<double> bpm = ClipPropertyDrafts::cNumber(m_bpm->text());
        onApply(m_fps, m_width, m_height, m_colorSpaceValue, bpm);
    });
    footer->addWidget(m_cancel);
    footer->addSpacing(8);
    footer->addWidget(m_apply);
    column->addLayout(footer);
    setFocusProxy(m_rate);
}

void ORYNProjectPropertiesSheet::keyPressEvent(QKeyEvent* event)
{
    // Return in any field or picker applies, as the prominent button would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_apply->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ORYNProjectPropertiesSheet::syncSize()
{
    const auto sizes = ProjectPropertiesSheetValues::sizeChoices();
    int index = int(sizes.size()) - 1;
    for (int i = 0; i < sizes.size(); ++i) {
        if (sizes[i].width == m_width && sizes[i].height == m_height) {
            index = i;
            break;
        }
    }
    const QSignalBlocker block(m_size);
    m_size->setCurrentIndex(index);
}

void ORYNProjectPropertiesSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::bgPanel());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void ORYNProjectPropertiesSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_rate->setFocus(Qt::OtherFocusReason);
}

} // namespace oryn
