/*
 * Builds the fixed frame of the tour once and fills its middle anew for the current step. The
 * buttons change nothing on screen themselves: they call the tour model, whose changed signal goes
 * through the coalescer to sync, which reads everything back from the model. The model's completed
 * signal runs the dismiss callback. The model is held by reference here and in the dots, so it has
 * to outlive the widget.
 */
#include "Views/Onboarding/ORYNOnboardingTour.h"

#include "Core/Store/Settings/OnboardingTour.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace {

// One dot per step, filled up to the current one.
class StepDots : public QWidget {
public:
    StepDots(OnboardingTour& tour, QWidget* parent)
        : QWidget(parent)
        , m_tour(tour)
    {
        setObjectName(QStringLiteral("stepDots"));
        const int n = int(OnboardingTour::steps().size());
        // Each dot is 6 wide with 8 between two of them, so dots start every 14 px. Five steps
        // would give 5 * 6 + 4 * 8 = 62, and the fifth dot runs from 56 to 62.
        setFixedSize(n * 6 + (n - 1) * 8, 6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (const OnboardingStep& step : OnboardingTour::steps()) {
            // The step's id serves both as its place in the row and as the value compared with the
            // current index, so ids have to count up from 0 without gaps. At index 2 the dots 0, 1
            // and 2 are filled.
            p.setBrush(step.id <= m_tour.stepIndex() ? ZODColor::accent() : ZODColor::ink4());
            p.drawEllipse(QRectF(step.id * 14, 0, 6, 6));
        }
    }

private:
    OnboardingTour& m_tour;
};

// The hint in the warning colour on the colour at 10 % with an outline at 30 %.
class HintBox : public QWidget {
public:
    HintBox(const QString& hint, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("hintBox"));
        auto* line = PanelKit::row(this, {12, 12, 12, 12}, 8);
        line->addWidget(new SymbolView(QStringLiteral("lightbulb.fill"), 12, ZODColor::warning(), this), 0,
                        Qt::AlignTop);
        auto* text = PanelKit::label(hint, 11, ORYNFontWeight::semibold, ZODColor::warning(), false, this);
        text->setObjectName(QStringLiteral("hintText"));
        // The sheet has a fixed width, so a long hint has to grow downwards.
        text->setWordWrap(true);
        line->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::warning(), 0.3), 1));
        p.setBrush(ZODColor::withOpacity(ZODColor::warning(), 0.1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

// Creates the widgets that stay for the whole tour. Their texts and enabled states come from sync,
// which therefore runs last, when everything it touches exists.
ORYNOnboardingTour::ORYNOnboardingTour(OnboardingTour& tour, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_tour(tour)
{
    setObjectName(QStringLiteral("ORYNOnboardingTour"));
    setFixedSize(540, 480);
    auto* col = PanelKit::column(this, {}, 0);

    auto* header = new QWidget(this);
    auto* head = PanelKit::row(header, {20, 12, 14, 12}, 0);
    QFont counterFont = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    counterFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    m_counter = PanelKit::label({}, counterFont, ZODColor::accent(), header);
    m_counter->setObjectName(QStringLiteral("stepCounter"));
    // Counter and Skip share the minimum of 90. With equal stretches on both sides the dots stay
    // near the middle and do not move as the counter's text changes.
    m_counter->setMinimumWidth(90);
    head->addWidget(m_counter);
    head->addStretch(1);
    m_dots = new StepDots(tour, header);
    head->addWidget(m_dots);
    head->addStretch(1);
    m_skip = PanelKit::plainButton(QStringLiteral("Skip"), 11, ZODColor::textSecondary(), header);
    m_skip->setObjectName(QStringLiteral("skipButton"));
    m_skip->setMinimumHeight(24);
    m_skip->setMinimumWidth(90);
    connect(m_skip, &QAbstractButton::clicked, this, [this] { m_tour.skip(); });
    head->addWidget(m_skip);
    col->addWidget(header);
    col->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));

    m_content = new QWidget(this);
    m_contentColumn = PanelKit::column(m_content, {24, 20, 24, 20}, 12);
    // The middle takes all height left over by header and footer, which keeps the footer in place
    // from step to step.
    col->addWidget(m_content, 1);
    col->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));

    auto* footer = new QWidget(this);
    auto* foot = PanelKit::row(footer, {20, 12, 20, 12}, 0);
    m_back = PanelKit::secondaryButton(QStringLiteral("Back"), footer);
    m_back->setObjectName(QStringLiteral("backButton"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_tour.goBack(); });
    foot->addWidget(m_back);
    foot->addStretch(1);
    m_continue = PanelKit::prominentButton(QStringLiteral("Continue"), footer);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    connect(m_continue, &QAbstractButton::clicked, this, [this] { m_tour.goForward(); });
    foot->addWidget(m_continue);
    col->addWidget(footer);

    // An empty std::function throws when called, hence the test.
    connect(&m_tour, &OnboardingTour::completed, this, [dismiss = std::move(dismiss)] {
        if (dismiss)
            dismiss();
    });
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_tour, &OnboardingTour::changed);
    // Fills the first step at once, since no change signal has come yet.
    sync();
}

// Requests an update before flushing, so that there is one to run even if the model has not
// changed.
void ORYNOnboardingTour::syncNow()
{
    m_sync->request();
    m_sync->flush();
}

// Copies the model's state into the widgets. The frame is updated in place, while the content is
// thrown away and built again, so no pointer to a widget inside m_content may be kept between
// calls.
void ORYNOnboardingTour::sync()
{
    const OnboardingStep& step = m_tour.step();
    m_counter->setText(m_tour.counterText());
    m_dots->update();
    m_back->setEnabled(m_tour.canGoBack());
    m_continue->setText(m_tour.continueLabel());
    if (auto* push = qobject_cast<QPushButton*>(m_continue)) {
        // The same button serves all steps, so the arrow has to be cleared on the last one and set
        // again when the user goes back.
        if (m_tour.isLastStep())
            push->setIcon({});
        else
            push->setIcon(OrynSymbols::pixmap(QStringLiteral("arrow.right"), 11, ZODColor::ink1(), 2.0));
        push->setLayoutDirection(Qt::RightToLeft); // the arrow after the label
    }

    // Without clearing, the new step would be added below the previous one.
    PanelKit::clear(m_contentColumn);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new SymbolView(step.icon, 28, ZODColor::accent(), m_content), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = PanelKit::label(step.title, 20, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_content);
    title->setObjectName(QStringLiteral("stepTitle"));
    titles->addWidget(title);
    titles->addWidget(
        PanelKit::label(step.subtitle, 12, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_content));
    head->addLayout(titles, 1);
    m_contentColumn->addLayout(head);
    m_contentColumn->addWidget(PanelKit::divider(ZODColor::borderSubtle(), m_content));
    for (const QString& line : step.bodyLines) {
        auto* row = new QWidget(m_content);
        auto* h = PanelKit::row(row, {}, 8);
        h->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 11, ZODColor::accent(), row), 0,
                     Qt::AlignTop);
        auto* text = PanelKit::label(line, 12, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
        text->setWordWrap(true);
        h->addWidget(text, 1);
        m_contentColumn->addWidget(row);
    }
    // Takes up the spare height, so the hint sits at the bottom however many lines the step has.
    m_contentColumn->addStretch(1);
    m_contentColumn->addWidget(new HintBox(step.hint, m_content));
}

void ORYNOnboardingTour::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::bgPanel());
    // The inset of half a pixel keeps the outline of the rounded panel inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace oryn
