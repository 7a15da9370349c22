// The three forms of the generative studio panel: B-roll, audio and titles.

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelKitPartLooks.h"
#include "Views/Editor/Browser/Generative/GenerativeAspectPill.h"
#include "Views/Editor/Browser/Generative/GenerativeStudioLook.h"
#include "Views/Editor/Browser/Generative/ORYNGenerativeStudioPanel.h"
#include "Views/Editor/Browser/Generative/TitleTemplateCard.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

using namespace GenerativeStudioLook;

namespace {

QVBoxLayout* formColumn(QWidget* form)
{
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    return column;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    styleLabel(label, 10, grey(0.45));
    return label;
}

QLabel* resultsCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    styleLabel(label, 9, grey(0.38), true);
    // Starts from the font styleLabel() has just set, so the spacing is added to that size and
    // weight. Doing this before styleLabel() could lose the spacing.
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(font);
    return label;
}

PanelKit::SheetLook studioFieldLook()
{
    using PanelKit::SheetColour;
    return {.normal = {.text = SheetColour::hex(grey(0.88)),
                       .fill = SheetColour::hex(grey(0.12)),
                       .edge = PanelKit::SheetEdge::nothing(),
                       .radius = 8,
                       .padding = 8,
                       .alignLeft = true}};
}

void styleChoicePicker(QComboBox* picker)
{
    using PanelKit::SheetColour;
    PanelKit::stylePicker(picker,
                          {.box = {.text = SheetColour::hex(grey(0.88)),
                                   .fill = SheetColour::hex(grey(0.12)),
                                   .edge = PanelKit::SheetEdge::nothing(),
                                   .radius = 6,
                                   .padding = {4, 8}},
                           .dropDownWidth = 16,
                           .list = {.text = SheetColour::hex(grey(0.88)),
                                    .fill = SheetColour::hex(grey(0.12)),
                                    .selectionFill = SheetColour::hex(studioPurple())},
                           .platformArrow = true});
}

// A pull-down over a fixed list: the title is the current value.
QPushButton* choiceField(const QStringList& entries, std::function<void(const QString&)> choose, QWidget* parent)
{
    // The button starts without a title, and picking an entry only calls `choose`. The callback
    // has to put the new value on the button, as setBRollStyle() and setAudioGenre() do with
    // setText().
    auto* field = new QPushButton(parent);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field->setFont(ORYNType::systemFont(11));
    PanelKit::styleLook(field, studioFieldLook());
    field->setCursor(Qt::PointingHandCursor);
    auto* menu = new QMenu(field);
    for (const QString& entry : entries)
        menu->addAction(entry, field, [choose, entry] { choose(entry); });
    // Popped by hand rather than through setMenu(), which would drop the padding.
    QObject::connect(field, &QPushButton::clicked, menu,
                     [field, menu] { menu->popup(field->mapToGlobal(QPoint(0, field->height()))); });
    return field;
}

QWidget* captioned(const QString& text, QWidget* control, int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(caption(text, box));
    // Moves the control into the box whatever parent it was created with, so callers may build it
    // under the form first. The box then owns it, and pointers the panel keeps to it remain valid.
    control->setParent(box);
    column->addWidget(control);
    return box;
}

// "Duration" over a slider and its whole-seconds label.
QWidget* durationGroup(QSlider*& slider, QLabel*& value, int low, int high, int step, int labelWidth,
                       std::function<void(int)> changed, QWidget* parent)
{
    // Hands back the slider and its label through the two references, which callers bind to panel
    // members. The duration setters use both members, so neither setter may run before this
    // returns. The label's text is left to the setter.
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    slider = new QSlider(Qt::Horizontal, row);
    // The range is set before valueChanged is connected. A new slider stands at 0, so a range
    // starting at 2 or 5 moves it at once, and a connected handler would run `changed` while the
    // label does not exist yet.
    slider->setRange(low, high);
    slider->setSingleStep(step);
    slider->setPageStep(step);
    QObject::connect(slider, &QSlider::valueChanged, row, [slider, low, step, changed](int v) {
        // Rounds to the nearest step counted from `low`, in integer arithmetic. With low 5 and
        // step 5, 12 gives 5 + 9 / 5 * 5 = 10 and 13 gives 5 + 10 / 5 * 5 = 15. With step 1 the
        // value comes back unchanged. The span from low to high should be a multiple of step, as
        // in 5 to 300 by 5, or rounding could land above high.
        const int snapped = low + (v - low + step / 2) / step * step;
        if (snapped != v) {
            // Setting the snapped value enters this handler again, and that inner call reports it.
            // Returning afterwards keeps the unsnapped value from being reported as well.
            slider->setValue(snapped);
            return;
        }
        changed(v);
    });
    value = new QLabel(row);
    value->setTextFormat(Qt::PlainText);
    value->setFont(ORYNType::monoFont(10));
    PanelKit::setTextColour(value, grey(0.55));
    value->setAlignment(Qt::AlignCenter);
    // A fixed width keeps the slider from changing length as the text grows, for example from "5s"
    // to "300s".
    value->setFixedWidth(labelWidth);
    line->addWidget(slider, 1);
    line->addWidget(value);
    return captioned(QStringLiteral("Duration"), row, 4, parent);
}

QPushButton* makeGenerateButton(const QString& symbol, QWidget* parent)
{
    // Creates the button with an icon but no text. The caller stores it in m_generate and connects
    // the click.
    auto* button = new QPushButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 11, ZODColor::textPrimary(), 2.0)));
    using PanelKit::SheetColour;
    PanelKit::styleLook(
        button,
        {.normal = {.text = SheetColour::hex(ZODColor::textPrimary()),
                    .fill = SheetColour::hex(studioPurple()),
                    .edge = PanelKit::SheetEdge::nothing(),
                    .radius = 8,
                    .padding = {8, 0}},
         .disabled = PanelKit::SheetBox{.text = SheetColour::hexArgb(withAlpha(ZODColor::textPrimary(), 0.7)),
                                        .fill = SheetColour::hexArgb(withAlpha(studioPurple(), 0.5))}});
    return button;
}

QString wholeSeconds(double seconds)
{
    // Drops the fraction, so 7.9 reads "7s". The value must be finite and within the qint64 range
    // before the cast; both duration setters clamp it first.
    return QString::number(qint64(std::trunc(seconds))) + QStringLiteral("s");
}

// The still preview of the title: the text centred on black, wrapped, clipped to the box.
class TitlePreviewBox : public QWidget {
public:
    TitlePreviewBox(ORYNGenerativeStudioPanel& panel, QWidget* parent)
        : QWidget(parent)
        , m_panel(panel)
    {
        setFixedHeight(80);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Reads the text and colour from the panel at each paint and keeps no copy, so a change
        // shows only after an update(), which syncTitles() requests. The panel must outlive this
        // box, which holds it by reference.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(box, Qt::black);
        // Set after the background is filled, so that a long title wrapping past the 80 pixel
        // height is cut at the rounded edge instead of spilling out.
        p.setClipPath(box);
        p.setFont(ORYNType::systemFont(24, ORYNFontWeight::bold));
        p.setPen(m_panel.titleColor());
        p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, m_panel.titleText());
    }

private:
    ORYNGenerativeStudioPanel& m_panel;
};

} // namespace

QWidget* ORYNGenerativeStudioPanel::buildBRollForm()
{
    auto* form = new QWidget(this);
    auto* column = formColumn(form);
    column->addWidget(
        new ORYNInspectorSectionHeader(QStringLiteral("GENERATE B-ROLL"), false, std::nullopt, nullptr, form));
    m_styleField = choiceField(
        sceneStyles(), [this](const QString& s) { setBRollStyle(s); }, form);
    column->addWidget(captioned(QStringLiteral("Scene Style"), m_styleField, 8, form));
    column->addWidget(durationGroup(
        m_brollSlider, m_brollValue, 2, 30, 1, 28, [this](int v) { setBRollDuration(v); }, form));

    auto* pills = new QWidget(form);
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(8);
    // One pill per ratio, each capturing its own value for the click. The pills are also kept in
    // m_pills, where setBRollAspect() finds them to move the selection.
    for (auto ratio : allCases<GenerativeBRollRequest::GenerativeAspectRatio>()) {
        auto* pill = new GenerativeAspectPill(ratio, pills);
        connect(pill, &QAbstractButton::clicked, this, [this, ratio] { setBRollAspect(ratio); });
        pillRow->addWidget(pill, 1);
        m_pills.append(pill);
    }
    column->addWidget(captioned(QStringLiteral("Aspect Ratio"), pills, 4, form));

    // Slot 0 of m_generate, m_resultsArea and m_results belongs to the B-roll form and slot 1 to
    // the audio form. The titles form has no slot and uses m_apply instead.
    m_generate[0] = makeGenerateButton(QStringLiteral("sparkles"), form);
    connect(m_generate[0], &QPushButton::clicked, this, [this] { generateBRoll(); });
    column->addWidget(m_generate[0]);
    m_resultsArea[0] = new QWidget(form);
    m_results[0] = new QVBoxLayout(m_resultsArea[0]);
    m_results[0]->setContentsMargins(0, 0, 0, 0);
    m_results[0]->setSpacing(12);
    column->addWidget(m_resultsArea[0]);

    // Sends the stored values through their setters so that the widgets show them from the start.
    // This has to stay after the widgets are built, because the setters use the style field,
    // slider, label and pills without checking them.
    setBRollStyle(m_brollStyle);
    setBRollDuration(m_brollDuration);
    setBRollAspect(m_brollAspect);
    return form;
}

QWidget* ORYNGenerativeStudioPanel::buildAudioForm()
{
    auto* form = new QWidget(this);
    auto* column = formColumn(form);
    column->addWidget(
        new ORYNInspectorSectionHeader(QStringLiteral("GENERATE AUDIO"), false, std::nullopt, nullptr, form));
    m_typePicker = new QComboBox(form);
    m_typePicker->setAccessibleName(QStringLiteral("Type"));
    m_typePicker->setFont(ORYNType::systemFont(11));
    styleChoicePicker(m_typePicker);
    // Filled before the signal is connected. Adding the first item to an empty combo box makes it
    // current, and a connected handler would then overwrite m_audioType with the first case before
    // the stored type is shown.
    for (AudioGenerationType type : allCases<AudioGenerationType>())
        m_typePicker->addItem(rawValue(type));
    // Items were added in allCases order, so the index leads straight back to the enum value.
    // setAudioType() relies on the same order in the other direction, so sorting or filtering the
    // list would break both.
    connect(m_typePicker, &QComboBox::currentIndexChanged, this,
            [this](int i) { setAudioType(allCases<AudioGenerationType>().value(i)); });
    column->addWidget(m_typePicker);
    m_genreField = choiceField(
        genres(), [this](const QString& g) { setAudioGenre(g); }, form);
    column->addWidget(captioned(QStringLiteral("Genre"), m_genreField, 8, form));

    auto* moodRow = new QWidget(form);
    auto* moodLine = new QHBoxLayout(moodRow);
    moodLine->setContentsMargins(0, 0, 0, 0);
    moodLine->setSpacing(12);
    m_moodPicker = new QComboBox(moodRow);
    m_moodPicker->setAccessibleName(QStringLiteral("Mood"));
    m_moodPicker->setFont(ORYNType::systemFont(11));
    styleChoicePicker(m_moodPicker);
    // Filled before connecting for the same reason as the type picker: the first insertion would
    // replace the stored mood.
    for (MoodTag mood : allCases<MoodTag>())
        m_moodPicker->addItem(rawValue(mood));
    m_moodPicker->setFixedWidth(110);
    connect(m_moodPicker, &QComboBox::currentIndexChanged, this,
            [this](int i) { setAudioMood(allCases<MoodTag>().value(i)); });
    auto* mood = captioned(QStringLiteral("Mood"), m_moodPicker, 4, moodRow);
    moodLine->addWidget(mood, 0, Qt::AlignTop);
    moodLine->addWidget(
        durationGroup(
            m_audioSlider, m_audioValue, 5, 300, 5, 32, [this](int v) { setAudioDuration(v); }, moodRow),
        1);
    column->addWidget(moodRow);

    m_generate[1] = makeGenerateButton(QStringLiteral("music.note"), form);
    connect(m_generate[1], &QPushButton::clicked, this, [this] { generateAudio(); });
    column->addWidget(m_generate[1]);
    m_resultsArea[1] = new QWidget(form);
    m_results[1] = new QVBoxLayout(m_resultsArea[1]);
    m_results[1]->setContentsMargins(0, 0, 0, 0);
    m_results[1]->setSpacing(12);
    column->addWidget(m_resultsArea[1]);

    // Runs last, once the pickers, genre field, slider and label exist. The setters block the
    // signals of the pickers and slider, so showing the stored values does not send them back
    // through the handlers.
    setAudioType(m_audioType);
    setAudioGenre(m_audioGenre);
    setAudioMood(m_audioMood);
    setAudioDuration(m_audioDuration);
    return form;
}

QWidget* ORYNGenerativeStudioPanel::buildTitlesForm()
{
    auto* form = new QWidget(this);
    auto* column = formColumn(form);
    column->addWidget(
        new ORYNInspectorSectionHeader(QStringLiteral("TITLE MOTION"), false, std::nullopt, nullptr, form));
    m_titleField = new QLineEdit(form);
    m_titleField->setPlaceholderText(QStringLiteral("Title text"));
    m_titleField->setFont(ORYNType::systemFont(13, ORYNFontWeight::bold));
    PanelKit::styleLook(m_titleField,
                        {.normal = {.text = PanelKit::SheetColour::hex(grey(0.88)),
                                    .fill = PanelKit::SheetColour::hex(grey(0.12)),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 8,
                                    .padding = 8}});
    // Typing goes through setTitleText() into syncTitles(), which touches the cards, colour well,
    // preview and apply button. Those are created further down, so the field must not change its
    // text before this builder has finished.
    connect(m_titleField, &QLineEdit::textChanged, this, [this](const QString& text) { setTitleText(text); });
    column->addWidget(m_titleField);
    column->addWidget(resultsCaption(QStringLiteral("ANIMATION TEMPLATES"), form));

    auto* grid = new QWidget(form);
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setVerticalSpacing(8);
    cells->setHorizontalSpacing(8);
    const auto templates = allCases<TitleMotionTemplate>();
    for (int i = 0; i < templates.size(); ++i) {
        const TitleMotionTemplate value = templates[i];
        auto* card = new TitleTemplateCard(
            value, value == m_titleTemplate, [this, value] { setTitleTemplate(value); }, grid);
        // Fills the grid row by row, three to a row: the card at i = 4 goes to row 1, column 1.
        cells->addWidget(card, i / 3, i % 3);
        m_cards.append(card);
    }
    // Equal stretch shares spare width evenly between the three columns.
    for (int c = 0; c < 3; ++c)
        cells->setColumnStretch(c, 1);
    column->addWidget(grid);

    auto* colourRow = new QWidget(form);
    auto* colourLine = new QHBoxLayout(colourRow);
    colourLine->setContentsMargins(0, 0, 0, 0);
    colourLine->addWidget(caption(QStringLiteral("Text Color"), colourRow));
    colourLine->addStretch(1);
    m_colourWell = new QToolButton(colourRow);
    m_colourWell->setFixedSize(36, 24);
    m_colourWell->setCursor(Qt::PointingHandCursor);
    m_colourWell->setAccessibleName(QStringLiteral("Text Color"));
    connect(m_colourWell, &QToolButton::clicked, this, [this] {
        // Blocks until the dialog closes. Cancelling yields an invalid colour, which the check
        // below drops, so the current title colour stays.
        const QColor chosen =
            QColorDialog::getColor(m_titleColor, this, QStringLiteral("Text Color"), QColorDialog::ShowAlphaChannel);
        if (chosen.isValid())
            setTitleColor(chosen);
    });
    colourLine->addWidget(m_colourWell);
    column->addWidget(colourRow);

    m_previewBlock = new QWidget(form);
    auto* preview = new QVBoxLayout(m_previewBlock);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->setSpacing(12);
    preview->addWidget(resultsCaption(QStringLiteral("PREVIEW"), m_previewBlock));
    m_previewBox = new TitlePreviewBox(*this, m_previewBlock);
    preview->addWidget(m_previewBox);
    column->addWidget(m_previewBlock);

    m_apply = new QPushButton(QStringLiteral("Apply to Timeline"), form);
    m_apply->setCursor(Qt::PointingHandCursor);
    m_apply->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    m_apply->setIcon(
        QIcon(OrynSymbols::pixmap(QStringLiteral("arrow.down.to.line"), 11, ZODColor::textPrimary(), 2.0)));
    PanelKit::styleLook(m_apply,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = PanelKit::SheetColour::hex(ZODColor::aiPurple()),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 8,
                                    .padding = {8, 0}},
                         .disabled = PanelKit::SheetBox{
                             .text = PanelKit::SheetColour::hexArgb(withAlpha(ZODColor::textPrimary(), 0.45))}});
    connect(m_apply, &QPushButton::clicked, this, [this] { applyTitle(); });
    column->addWidget(m_apply);
    return form;
}

// Brings the titles form in line with m_titleText, m_titleTemplate and m_titleColor. The three
// title setters store their value and then call this, so a new setter should do the same. It uses
// widgets made by buildTitlesForm() without null checks and therefore needs that form to be built.
void ORYNGenerativeStudioPanel::syncTitles()
{
    // While the user types, the field already holds this text and is left alone; setting it again
    // would send the cursor to the end. When the text comes from code, the blocker stops
    // textChanged from calling setTitleText() and entering this method again.
    if (m_titleField->text() != m_titleText) {
        const QSignalBlocker block(m_titleField);
        m_titleField->setText(m_titleText);
    }
    // Cards whose state already fits are kept. Moving the selection from one template to another
    // replaces two cards: the one losing it and the one gaining it. The loop may write to m_cards
    // because it only swaps an element in place and never changes the list's length.
    for (TitleTemplateCard* card : m_cards) {
        // A card is told whether it is the selection; rebuilding it keeps the tab the only judge.
        if (card->isSelectedCard() != (card->titleTemplate() == m_titleTemplate)) {
            // The cast is unchecked and relies on buildTitlesForm() placing the cards in a widget
            // whose layout is a QGridLayout. Another layout type there has to be matched here.
            auto* grid = static_cast<QGridLayout*>(card->parentWidget()->layout());
            const int at = grid->indexOf(card);
            int row = 0, columnIndex = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(at, &row, &columnIndex, &rowSpan, &columnSpan);
            const TitleMotionTemplate value = card->titleTemplate();
            // The new card gets the same parent and the same click action as in buildTitlesForm(),
            // so a change to how cards are created has to be made in both places.
            auto* fresh = new TitleTemplateCard(
                value, value == m_titleTemplate, [this, value] { setTitleTemplate(value); }, card->parentWidget());
            grid->replaceWidget(card, fresh);
            // Keeps the new card at the old one's index, so the list stays in template order.
            m_cards[m_cards.indexOf(card)] = fresh;
            // Deletion waits for the event loop because the old card may be the one just clicked:
            // its clicked signal leads through setTitleTemplate() to this line, and deleting it
            // now would destroy the sender while it is still emitting.
            card->deleteLater();
            // A child created under a parent that is already visible stays hidden until it is
            // shown.
            fresh->show();
        }
    }
    // Twice the logical size for sharp edges on dense screens: 72 by 48 pixels which, with a ratio
    // of 2, are drawn on as 36 by 24.
    QPixmap swatch(36 * 2, 24 * 2);
    swatch.setDevicePixelRatio(2);
    // A new pixmap has undefined content, and both the rounded corners and a translucent title
    // colour let the background through.
    swatch.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is turned into an icon.
        QPainter p(&swatch);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset centres the 1 wide outline so that it stays within the 36 by 24
        // area.
        path.addRoundedRect(QRectF(0.5, 0.5, 35, 23), 4, 4);
        p.fillPath(path, m_titleColor);
        p.setPen(QPen(grey(0.32), 1));
        p.drawPath(path);
    }
    m_colourWell->setIcon(QIcon(swatch));
    m_colourWell->setIconSize(QSize(36, 24));
    PanelKit::styleFlatButton(m_colourWell);
    m_previewBlock->setVisible(!m_titleText.isEmpty());
    m_previewBox->update();
    // An empty title can't be applied, and its preview is hidden as well. A title of spaces counts
    // as text for both.
    m_apply->setEnabled(!m_titleText.isEmpty());
}

void ORYNGenerativeStudioPanel::setBRollStyle(const QString& style)
{
    m_brollStyle = style;
    m_styleField->setText(style);
}

void ORYNGenerativeStudioPanel::setBRollDuration(double seconds)
{
    // The finite check has to come first, since NaN passes through std::clamp unchanged and
    // converting it to int is undefined. NaN and infinity become 5, 1 becomes 2 and 45 becomes 30.
    m_brollDuration = std::clamp(std::isfinite(seconds) ? seconds : 5.0, 2.0, 30.0);
    // Without the blocker the slider would report its whole number back to this setter and the
    // fraction would be lost: 7.5 would put the slider at 7 and then be stored as 7.
    const QSignalBlocker block(m_brollSlider);
    m_brollSlider->setValue(int(m_brollDuration));
    m_brollValue->setText(wholeSeconds(m_brollDuration));
}

void ORYNGenerativeStudioPanel::setBRollAspect(GenerativeBRollRequest::GenerativeAspectRatio aspect)
{
    m_brollAspect = aspect;
    // Visits all pills rather than just the chosen one, so the previous selection is cleared in
    // the same pass.
    for (GenerativeAspectPill* pill : m_pills)
        pill->setSelectedRatio(pill->ratio() == aspect);
}

void ORYNGenerativeStudioPanel::setAudioType(AudioGenerationType type)
{
    m_audioType = type;
    // Keeps the picker from calling this setter again when the type is set from code.
    const QSignalBlocker block(m_typePicker);
    m_typePicker->setCurrentIndex(int(allCases<AudioGenerationType>().indexOf(type)));
}

void ORYNGenerativeStudioPanel::setAudioGenre(const QString& genre)
{
    m_audioGenre = genre;
    m_genreField->setText(genre);
}

void ORYNGenerativeStudioPanel::setAudioMood(MoodTag mood)
{
    m_audioMood = mood;
    const QSignalBlocker block(m_moodPicker);
    m_moodPicker->setCurrentIndex(int(allCases<MoodTag>().indexOf(mood)));
}

void ORYNGenerativeStudioPanel::setAudioDuration(double seconds)
{
    // Same scheme as the B-roll duration with other limits: non-finite input becomes 30, 2 becomes
    // 5 and 400 becomes 300. Snapping to steps of 5 happens in the slider's handler, which is
    // blocked here, so a value of 32 set from code stays 32.
    m_audioDuration = std::clamp(std::isfinite(seconds) ? seconds : 30.0, 5.0, 300.0);
    const QSignalBlocker block(m_audioSlider);
    m_audioSlider->setValue(int(m_audioDuration));
    m_audioValue->setText(wholeSeconds(m_audioDuration));
}

void ORYNGenerativeStudioPanel::setTitleText(const QString& text)
{
    m_titleText = text;
    syncTitles();
}

void ORYNGenerativeStudioPanel::setTitleTemplate(TitleMotionTemplate value)
{
    m_titleTemplate = value;
    syncTitles();
}

void ORYNGenerativeStudioPanel::setTitleColor(const QColor& colour)
{
    // The alpha is kept, as the colour dialog offers it; the swatch and preview are then painted
    // with it.
    m_titleColor = colour;
    syncTitles();
}

} // namespace oryn
