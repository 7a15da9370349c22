/*
 * Shows the three steps of writing a brief and keeps the widgets in line with m_state, which holds
 * the brief and the current step. The constructor builds header, pages and footer, then calls
 * syncStep(), which needs them all to exist. Edits flow from each control straight into
 * m_state.brief(), so changing step has nothing to collect. Back and Next change the step in
 * m_state and call syncStep() again, which fills the preview when the last step is reached. save()
 * writes through the store and calls the owner's callbacks only on success.
 */
#include "Views/Creator/ORYNBriefLabSheet.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Creator/CreatorBriefStore.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QVariantAnimation>

#include <cmath>

namespace oryn {

/// The three step capsules of the header: reached steps in the accent, the current
/// one wide; a change of step eases over 0.2 s.
class BriefLabCapsules : public QWidget {
public:
    // The fixed width is one wide capsule, two narrow ones and two gaps: 20 + 6 + 6 + 8 = 40. It
    // also holds during a change, since one capsule shrinks by as much as another grows: going
    // from step 1 to 2, the widths halfway are 13, 13 and 6, still 32 without the gaps.
    explicit BriefLabCapsules(QWidget* parent)
        : QWidget(parent)
        , m_animation(new QVariantAnimation(this))
    {
        setFixedSize(20 + 6 + 6 + 2 * 4, 6);
        m_animation->setDuration(200);
        m_animation->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // Remembers the step being left as the origin of the blend. Asking for the current step does
    // nothing, so the sheet's first sync at step 1 plays no animation.
    void setStep(int step)
    {
        if (step == m_step)
            return;
        m_from = m_step;
        m_step = step;
        // start() is ignored on a running animation, so a quick second click needs the stop() to
        // begin its own change from 0.
        m_animation->stop();
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // With no animation running, t is 1 and the capsules show m_step alone.
        const double t =
            m_animation->state() == QAbstractAnimation::Running ? m_animation->currentValue().toDouble() : 1.0;
        double x = 0;
        for (int i = 1; i <= BriefLabState::kLastStep; ++i) {
            const auto widthAt = [i](int step) { return i == step ? 20.0 : 6.0; };
            // Width and colour are each worked out for the old and the new step and then blended.
            // From step 1 to 2, capsule 1 narrows and keeps the accent, capsule 2 widens and takes
            // the accent, and capsule 3 stays as it is.
            const double w = widthAt(m_from) + (widthAt(m_step) - widthAt(m_from)) * t;
            const QColor from = i <= m_from ? ZODColor::primary() : ZODColor::ink4();
            const QColor to = i <= m_step ? ZODColor::primary() : ZODColor::ink4();
            const QColor color = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                                  from.greenF() + (to.greenF() - from.greenF()) * t,
                                                  from.blueF() + (to.blueF() - from.blueF()) * t);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(x, 0, w, 6), 3, 3);
            x += w + 4;
        }
    }

private:
    QVariantAnimation* m_animation;
    int m_step = 1;
    int m_from = 1;
};

namespace {

// Lists the display names in the order of EnumTraits<E>::cases. indexOf() and caseAt() count along
// the same array, which is what lets a picker's row number stand for an enum value.
template <StringEnum E>
QStringList namesOf()
{
    QStringList names;
    for (const auto& c : EnumTraits<E>::cases)
        names << displayName(c.value);
    return names;
}

// A value that is not among the cases gives 0, so the picker then starts on the first entry.
template <StringEnum E>
int indexOf(E value)
{
    for (int i = 0; i < int(EnumTraits<E>::cases.size()); ++i)
        if (EnumTraits<E>::cases[i].value == value)
            return i;
    return 0;
}

// Turns a picker row back into a value and clamps it to the cases: -1, which a combo box reports
// when nothing is selected, gives the first, and 9 with four cases gives the fourth. The enum must
// have at least one case, because size() - 1 would wrap around at zero.
template <StringEnum E>
E caseAt(int index)
{
    const auto& cases = EnumTraits<E>::cases;
    return cases[std::clamp<size_t>(size_t(std::max(index, 0)), 0, cases.size() - 1)].value;
}

/// The slider counts hundredths of a second, so it moves smoothly over short ranges.
constexpr double kSliderScale = 100;

QLabel* caption(const QString& text, QWidget* parent)
{
    return PanelKit::label(text, 10, ORYNFontWeight::semibold, ZODColor::ink5(), false, parent);
}

PanelKit::SheetLook fieldLook(double radius)
{
    return {.normal = {.text = ZODColor::ink6(),
                       .fill = ZODColor::ink1(),
                       .edge = PanelKit::SheetEdge(1, ZODColor::ink4()),
                       .radius = radius,
                       .padding = 8,
                       .fontPx = 12}};
}

// Shared by Back, Next and Save Brief, so they differ only in colours and horizontal padding. The
// outline is 1 px even where it matches the fill, which keeps the buttons equally tall.
PanelKit::SheetLook footButtonLook(const QColor& fill, const QColor& text, const QColor& outline, int hPad)
{
    return {.normal = {.text = text,
                       .fill = fill,
                       .edge = PanelKit::SheetEdge(1, outline),
                       .radius = 4,
                       .padding = {8, hPad},
                       .fontPx = 11,
                       .weight = 600}};
}

} // namespace

// The store is held by reference and must outlive the sheet. m_state takes over the initial brief
// before the pages are built, because they read their starting values from it.
ORYNBriefLabSheet::ORYNBriefLabSheet(QString projectID, std::optional<CreatorBrief> initial, CreatorBriefStore& store,
                                     std::function<void(const CreatorBrief&)> onSaved, std::function<void()> dismiss,
                                     QWidget* parent)
    : QFrame(parent)
    , m_projectID(std::move(projectID))
    , m_store(store)
    , m_onSaved(std::move(onSaved))
    , m_dismiss(std::move(dismiss))
    , m_state(std::move(initial))
{
    setObjectName(QStringLiteral("briefLabSheet"));
    setFixedSize(620, 540);
    // paintEvent() draws the rounded surface itself, so the style sheet is not asked to paint a
    // background as well.
    setAttribute(Qt::WA_StyledBackground, false);
    setStyleSheet(PanelKit::controlStyleSheet(12));
    auto* column = PanelKit::column(this);
    column->addWidget(makeHeader());
    column->addWidget(PanelKit::divider(ZODColor::ink4(), this));
    m_steps = new QStackedWidget(this);
    // The order of the pages is the order of the steps: syncStep() shows page step - 1, so step 1
    // is the idea and step 3 the preview.
    m_steps->addWidget(makeIdeaStep());
    m_steps->addWidget(makeDetailsStep());
    m_steps->addWidget(makePreviewStep());
    column->addWidget(m_steps, 1);
    column->addWidget(PanelKit::divider(ZODColor::ink4(), this));
    column->addWidget(makeFooter());
    // Fills what the builders left blank, such as the step caption, and chooses which footer
    // buttons show. It must come after makeFooter(), since it uses the buttons and the error
    // label.
    syncStep();
}

ORYNBriefLabSheet::~ORYNBriefLabSheet() = default;

void ORYNBriefLabSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::ink4(), 1));
    p.setBrush(ZODColor::ink2());
    // Half a pixel of inset puts the 1 px outline fully inside the widget instead of cutting it at
    // the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

QWidget* ORYNBriefLabSheet::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = PanelKit::row(header, QMargins(16, 12, 16, 12), 12);
    auto* icon = new QLabel(header);
    icon->setPixmap(
        OrynSymbols::pixmap(QStringLiteral("doc.text.magnifyingglass"), 16, ZODColor::primary(), devicePixelRatioF()));
    row->addWidget(icon);
    row->addWidget(
        PanelKit::label(QStringLiteral("Brief Lab"), 14, ORYNFontWeight::semibold, ZODColor::ink6(), false, header));
    m_capsules = new BriefLabCapsules(header);
    row->addWidget(m_capsules);
    // Created empty; syncStep() writes the text for the current step.
    m_caption = caption(QString(), header);
    m_caption->setObjectName(QStringLiteral("briefLabStepCaption"));
    row->addWidget(m_caption);
    row->addStretch(1);
    auto* close = new QPushButton(header);
    close->setObjectName(QStringLiteral("briefLabClose"));
    close->setFixedSize(24, 24);
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("xmark"), 11, ZODColor::ink5(), 2.0)));
    close->setIconSize(QSize(11, 11));
    PanelKit::styleFlatButton(close);
    close->setToolTip(QStringLiteral("Close without saving"));
    // Leaves the store untouched; edits made so far exist only in m_state. An empty callback makes
    // the button do nothing.
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_dismiss)
            m_dismiss();
    });
    row->addWidget(close);
    return header;
}

QWidget* ORYNBriefLabSheet::makeIdeaStep()
{
    auto* page = new QWidget(this);
    auto* column = PanelKit::column(page, QMargins(16, 16, 16, 16), 12);
    column->addWidget(PanelKit::label(QStringLiteral("What's the idea?"), 13, ORYNFontWeight::semibold,
                                      ZODColor::ink6(), false, page));
    column->addWidget(PanelKit::label(QString::fromUtf8("Type a paragraph — we'll structure it next."), 11,
                                      ORYNFontWeight::regular, ZODColor::ink5(), false, page));
    m_idea = new QPlainTextEdit(page);
    m_idea->setObjectName(QStringLiteral("briefRawIdea"));
    m_idea->setFont(ORYNType::systemFont(12));
    PanelKit::styleLook(m_idea, fieldLook(8));
    m_idea->setPlainText(m_state.brief().rawIdea);
    // Connected after setPlainText(), so loading the stored idea is not taken for an edit. From
    // then on each change is copied into the brief at once.
    connect(m_idea, &QPlainTextEdit::textChanged, this, [this] { m_state.brief().rawIdea = m_idea->toPlainText(); });
    column->addWidget(m_idea, 1);
    return page;
}

// Adds a captioned combo box to the form and passes each newly chosen row number to apply. The row
// is parented to the widget that carries the form's layout, so that layout must already be
// installed on a widget.
QComboBox* ORYNBriefLabSheet::addPicker(QVBoxLayout* form, const QString& text, const QString& name,
                                        const QStringList& options, int current, std::function<void(int)> apply)
{
    auto* owner = form->parentWidget();
    auto* row = new QWidget(owner);
    auto* column = PanelKit::column(row, {}, 4);
    column->addWidget(caption(text, row));
    QComboBox* picker = PanelKit::picker(options, 12, row);
    picker->setObjectName(name);
    picker->setCurrentIndex(current);
    picker->setMinimumWidth(260);
    // Connecting only after setCurrentIndex() keeps apply from running while the form is being
    // built. The platform picker depends on this: its apply calls syncDuration(), which uses the
    // slider and label that makeDetailsStep() creates further down.
    connect(picker, &QComboBox::currentIndexChanged, this, std::move(apply));
    column->addWidget(picker, 0, Qt::AlignLeft);
    form->addWidget(row);
    return picker;
}

QLineEdit* ORYNBriefLabSheet::addField(QVBoxLayout* form, const QString& text, const QString& name,
                                       const QString& placeholder, const QString& value,
                                       std::function<void(const QString&)> apply)
{
    auto* owner = form->parentWidget();
    auto* row = new QWidget(owner);
    auto* column = PanelKit::column(row, {}, 4);
    column->addWidget(caption(text, row));
    auto* field = new QLineEdit(value, row);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFont(ORYNType::systemFont(12));
    PanelKit::styleLook(field, fieldLook(4));
    // textEdited fires for the user's typing and not for setText(), so text set by code would not
    // reach the brief through apply.
    connect(field, &QLineEdit::textEdited, this, std::move(apply));
    column->addWidget(field);
    form->addWidget(row);
    return field;
}

QWidget* ORYNBriefLabSheet::makeDetailsStep()
{
    // Has no parent at first; the scroll area takes ownership in setWidget() at the end of this
    // method.
    auto* content = new QWidget();
    auto* form = PanelKit::column(content, QMargins(16, 16, 16, 16), 16);
    // Used only for the starting values below. The callbacks capture this and go through m_state,
    // so none of them holds on to this local reference.
    CreatorBrief& b = m_state.brief();
    addPicker(form, QStringLiteral("Goal"), QStringLiteral("briefGoal"), namesOf<BriefVideoGoal>(),
              indexOf(b.videoGoal), [this](int i) { m_state.brief().videoGoal = caseAt<BriefVideoGoal>(i); });
    addPicker(form, QStringLiteral("Platform"), QStringLiteral("briefPlatform"), namesOf<BriefPlatform>(),
              indexOf(b.platform), [this](int i) {
                  // The new platform must be stored before syncDuration(), which asks m_state for
                  // the duration range again.
                  m_state.brief().platform = caseAt<BriefPlatform>(i);
                  syncDuration();
              });
    addPicker(form, QStringLiteral("Content type"), QStringLiteral("briefContentType"), namesOf<BriefContentType>(),
              indexOf(b.contentType), [this](int i) { m_state.brief().contentType = caseAt<BriefContentType>(i); });
    addPicker(form, QStringLiteral("Language"), QStringLiteral("briefLanguage"), namesOf<BriefLanguage>(),
              indexOf(b.language), [this](int i) { m_state.brief().language = caseAt<BriefLanguage>(i); });
    addPicker(form, QStringLiteral("Tone"), QStringLiteral("briefTone"), namesOf<BriefTone>(), indexOf(b.tone),
              [this](int i) { m_state.brief().tone = caseAt<BriefTone>(i); });
    addPicker(form, QStringLiteral("Visual style"), QStringLiteral("briefVisualStyle"), namesOf<BriefVisualStyle>(),
              indexOf(b.visualStyle), [this](int i) { m_state.brief().visualStyle = caseAt<BriefVisualStyle>(i); });
    addPicker(form, QStringLiteral("Editing style"), QStringLiteral("briefEditingStyle"), namesOf<BriefEditingStyle>(),
              indexOf(b.editingStyle), [this](int i) { m_state.brief().editingStyle = caseAt<BriefEditingStyle>(i); });
    addField(form, QStringLiteral("Target audience"), QStringLiteral("briefAudience"),
             QStringLiteral("20-something creators starting their first channel"), b.targetAudience,
             [this](const QString& t) { m_state.brief().targetAudience = t; });
    addField(form, QStringLiteral("Key message"), QStringLiteral("briefKeyMessage"),
             QStringLiteral("The one thing the audience should remember"), b.keyMessage,
             [this](const QString& t) { m_state.brief().keyMessage = t; });
    addField(form, QStringLiteral("Call to action"), QStringLiteral("briefCallToAction"),
             QString::fromUtf8("Subscribe, comment, visit link…"), b.cta,
             [this](const QString& t) { m_state.brief().cta = t; });

    auto* durationRow = new QWidget(content);
    auto* durationColumn = PanelKit::column(durationRow, {}, 4);
    durationColumn->addWidget(caption(QStringLiteral("Target duration"), durationRow));
    auto* controls = new QWidget(durationRow);
    auto* row = PanelKit::row(controls, {}, 8);
    m_durationValue = PanelKit::label(QString(), 12, ORYNFontWeight::semibold, ZODColor::ink6(), true, controls);
    m_durationValue->setObjectName(QStringLiteral("briefDurationValue"));
    // A fixed width keeps the slider from shifting as the text beside it gets longer or shorter.
    m_durationValue->setFixedWidth(48);
    row->addWidget(m_durationValue);
    m_duration = new QSlider(Qt::Horizontal, controls);
    m_duration->setObjectName(QStringLiteral("briefDuration"));
    m_duration->setStyleSheet(PanelKit::accentSliderStyleSheet());
    // Writes the slider's position back as seconds: 1250 becomes 12.5. kSliderScale is a double,
    // so the division keeps the fraction. syncDuration() blocks this signal when it moves the
    // slider itself.
    connect(m_duration, &QSlider::valueChanged, this, [this](int value) {
        m_state.brief().durationSeconds = value / kSliderScale;
        m_durationValue->setText(BriefLabState::durationLabel(m_state.brief().durationSeconds));
    });
    row->addWidget(m_duration, 1);
    QPushButton* recommend = PanelKit::plainButton(QStringLiteral("Recommend"), 10, ZODColor::primary(), controls);
    recommend->setObjectName(QStringLiteral("briefRecommend"));
    // The recommendation changes the brief directly, so the slider and its label have to be
    // brought up to date afterwards.
    connect(recommend, &QPushButton::clicked, this, [this] {
        m_state.recommend();
        syncDuration();
    });
    row->addWidget(recommend);
    durationColumn->addWidget(controls);
    form->addWidget(durationRow);
    form->addStretch(1);
    // Gives the slider its range and position and the label its text; both widgets must exist by
    // now.
    syncDuration();

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelKit::styleClearScrollAreaAndContent(scroll);
    return scroll;
}

// Builds only the frame of the page. The summary stays empty and the rows absent until
// fillPreview() runs on entering the last step.
QWidget* ORYNBriefLabSheet::makePreviewStep()
{
    auto* page = new QWidget(this);
    auto* column = PanelKit::column(page, QMargins(16, 16, 16, 16), 12);
    column->addWidget(
        PanelKit::label(QStringLiteral("Brief preview"), 13, ORYNFontWeight::semibold, ZODColor::ink6(), false, page));
    m_summary = PanelKit::label(QString(), 11, ORYNFontWeight::semibold, ZODColor::primary(), true, page);
    m_summary->setObjectName(QStringLiteral("briefSummary"));
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);
    column->addWidget(PanelKit::divider(ZODColor::ink4(), page));
    // The scroll area becomes the owner in setWidget(). m_previewRows stays valid as long as this
    // widget does, and fillPreview() parents its rows here.
    auto* rows = new QWidget();
    m_previewRows = PanelKit::column(rows, {}, 8);
    auto* scroll = new QScrollArea(page);
    scroll->setWidget(rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelKit::styleClearScrollAreaAndContent(scroll);
    column->addWidget(scroll, 1);
    return page;
}

QWidget* ORYNBriefLabSheet::makeFooter()
{
    auto* footer = new QWidget(this);
    auto* row = PanelKit::row(footer, QMargins(16, 12, 16, 12), 8);
    m_back = new QPushButton(QStringLiteral("Back"), footer);
    m_back->setObjectName(QStringLiteral("briefLabBack"));
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QPushButton::clicked, this, [this] {
        m_state.back();
        syncStep();
    });
    row->addWidget(m_back);
    m_error = PanelKit::label(QString(), 11, ORYNFontWeight::regular, ZODColor::warning(), false, footer);
    m_error->setObjectName(QStringLiteral("briefLabError"));
    m_error->setWordWrap(true);
    // Hidden until a save fails; save() shows it and syncStep() hides it again.
    m_error->hide();
    row->addWidget(m_error, 1);
    // While the error is hidden this spacer takes the free width and keeps Next and Save Brief at
    // the right. Once shown, the error label has the larger stretch and gets that width for its
    // text.
    row->addStretch(0);
    const PanelKit::SheetLook forward = footButtonLook(ZODColor::primary(), ZODColor::ink6(), ZODColor::primary(), 16);
    m_next = new QPushButton(QStringLiteral("Next"), footer);
    m_next->setObjectName(QStringLiteral("briefLabNext"));
    m_next->setCursor(Qt::PointingHandCursor);
    PanelKit::styleLook(m_next, forward);
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_state.next();
        syncStep();
    });
    row->addWidget(m_next);
    // Next and Save Brief sit side by side in the row, and syncStep() shows exactly one of them,
    // so they appear to share one place.
    m_saveButton = new QPushButton(QStringLiteral("Save Brief"), footer);
    m_saveButton->setObjectName(QStringLiteral("briefLabSave"));
    m_saveButton->setCursor(Qt::PointingHandCursor);
    PanelKit::styleLook(m_saveButton, forward);
    connect(m_saveButton, &QPushButton::clicked, this, &ORYNBriefLabSheet::save);
    row->addWidget(m_saveButton);
    return footer;
}

// Brings the widgets in line with the step in m_state. It has to follow each change of step,
// because the buttons' handlers change only the state.
void ORYNBriefLabSheet::syncStep()
{
    const int step = m_state.step();
    // Steps count from 1 and the pages from 0.
    m_steps->setCurrentIndex(step - 1);
    m_capsules->setStep(step);
    m_caption->setText(m_state.stepCaption());
    const bool back = m_state.canGoBack();
    m_back->setEnabled(back);
    // The look is built from explicit colours, so the dimmed text of the disabled button is set
    // here by hand: 0.3 opacity when there is no step to go back to.
    PanelKit::styleLook(m_back,
                        footButtonLook(Qt::transparent, ZODColor::withOpacity(ZODColor::ink5(), back ? 1.0 : 0.3),
                                       ZODColor::ink4(), 12));
    const bool last = step == BriefLabState::kLastStep;
    m_next->setVisible(!last);
    m_saveButton->setVisible(last);
    // A failed save is no longer of interest once the user has moved to another step.
    m_error->hide();
    // The preview is rebuilt each time the last step is entered, so it includes edits made after
    // going back.
    if (last)
        fillPreview();
}

// Fits the slider to the current platform's range and shows the stored length. It runs when the
// form is built, after a change of platform and after a recommendation.
void ORYNBriefLabSheet::syncDuration()
{
    const BriefTargetRange range = m_state.durationRange();
    const double seconds = m_state.brief().durationSeconds;
    {
        // The range follows the platform; the stored length changes only when the
        // user moves the slider or asks for a recommendation.
        const QSignalBlocker blocker(m_duration);
        // Rounding inwards keeps each slider position within the allowed range: a lower bound of
        // 2.345 s gives 235 and an upper bound of 9.876 s gives 987. Signals are blocked already
        // at this point because setRange() may move the value and so overwrite the stored length.
        m_duration->setRange(int(std::ceil(range.lower * kSliderScale)), int(std::floor(range.upper * kSliderScale)));
        // An infinite or NaN length has no sensible integer position, so the slider is then left
        // where it is. A finite one is clamped as a double before the conversion, which keeps a
        // huge value from overflowing int.
        if (std::isfinite(seconds))
            m_duration->setValue(int(std::clamp(std::round(seconds * kSliderScale), double(m_duration->minimum()),
                                                double(m_duration->maximum()))));
    }
    // Set by hand because the slider's signal was blocked. It shows the stored length, which can
    // lie outside the slider: with 90 s stored and a range ending at 60 s, the handle stands at
    // 6000 while the label is made from 90.
    m_durationValue->setText(BriefLabState::durationLabel(seconds));
}

// Rebuilds the summary and the rows from the brief. The old rows are cleared first, since the
// method runs again on each return to this step.
void ORYNBriefLabSheet::fillPreview()
{
    m_summary->setText(m_state.brief().summary());
    PanelKit::clear(m_previewRows);
    QWidget* owner = m_previewRows->parentWidget();
    const auto addRow = [&](const QString& label, const QString& value) {
        auto* line = new QWidget(owner);
        auto* row = PanelKit::row(line, {}, 8);
        QLabel* name = caption(label, line);
        // The same width for each name lines the values up in a second column.
        name->setFixedWidth(90);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(name, 0, Qt::AlignTop);
        QLabel* shown = PanelKit::label(value, 11, ORYNFontWeight::regular, ZODColor::ink6(), false, line);
        shown->setWordWrap(true);
        row->addWidget(shown, 1, Qt::AlignTop);
        m_previewRows->addWidget(line);
    };
    for (const BriefPreviewLine& line : m_state.previewLines())
        addRow(line.label, line.value);
    const QString& idea = m_state.brief().rawIdea;
    // An empty idea leaves out its caption as well, rather than showing a heading with nothing
    // below.
    if (!idea.isEmpty()) {
        m_previewRows->addSpacing(8);
        QLabel* title = caption(QStringLiteral("Original idea"), owner);
        title->setObjectName(QStringLiteral("briefOriginalIdeaCaption"));
        m_previewRows->addWidget(title);
        QLabel* text = PanelKit::label(idea, 11, ORYNFontWeight::regular, ZODColor::ink6(), false, owner);
        text->setWordWrap(true);
        m_previewRows->addWidget(text);
    }
    // Takes the height left over, so a short preview stays at the top instead of spreading out.
    m_previewRows->addStretch(1);
}

// Stores the brief and, on success, calls onSaved and then dismiss. On failure neither is called
// and m_state is kept, so the user can press Save Brief again.
void ORYNBriefLabSheet::save()
{
    const auto saved = m_state.save(m_store, m_projectID);
    if (!saved) {
        m_error->setText(QStringLiteral("Brief not saved: ") + saved.error());
        m_error->show();
        return;
    }
    // The callback gets a copy, so the brief it reads does not depend on the sheet's own state.
    const CreatorBrief brief = m_state.brief();
    if (m_onSaved)
        m_onSaved(brief);
    // Read after onSaved has returned, so that callback must not delete the sheet directly. An
    // owner that wants it gone should defer the removal.
    if (m_dismiss)
        m_dismiss();
}

} // namespace oryn
