/*
 * Builds the shot match panel and keeps its widgets in step with a ShotMatchModel that the panel
 * creates. Control runs in a circle: a click calls the model, the model's changed signal goes
 * through m_sync, and sync() writes the model's values back to the widgets. The editor's selection
 * and timeline signals enter the same circle by refreshing the model's targets. The build methods
 * have to run before the first sync(), which uses their widgets without null checks.
 */
#include "Views/Panels/Video/ShotMatch/ORYNShotMatchPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/ShotMatchModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    return Kit::label(text, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, parent);
}

// The pixmap is rendered once, at the pixel ratio the parent has at this moment, so that it is
// sharp on a high-density screen.
QLabel* symbol(const QString& name, double size, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(OrynSymbols::pixmap(name, size, colour, parent->devicePixelRatioF()));
    return label;
}

/// A section of the scroll area: its column, with a rule below it.
QVBoxLayout* section(QVBoxLayout* into, QWidget* owner)
{
    // The box and the rule are children of owner, while into only places them. Callers fill the
    // returned column, which lies inside the box and so above the rule.
    auto* box = new QWidget(owner);
    auto* column = Kit::column(box, QMargins(12, 12, 12, 12), 8);
    into->addWidget(box);
    into->addWidget(Kit::divider(owner));
    return column;
}

} // namespace

ORYNShotMatchPanel::ORYNShotMatchPanel(EditorStore& store, JobRegistry& jobs, QWidget* parent)
    : QWidget(parent)
    , m_model(new ShotMatchModel(store, jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("shotMatchPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 440));
    QHBoxLayout* head = nullptr;
    // Kit::header hands back its row through head, which lets the target count be added to the
    // same line as the title.
    QWidget* header = Kit::header(this, QStringLiteral("eye"), ZODColor::accent(), QStringLiteral("Shot Match"), &head);
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, header);
    m_count->setObjectName(QStringLiteral("targetCount"));
    head->addWidget(m_count);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* sections = Kit::column(content, {}, 0);

    // The order of these calls is the order on screen, from top to bottom.
    buildReferenceSection(content, sections);
    buildStrengthSection(content, sections);
    buildPropertiesSection(content, sections);
    buildOptionsSection(content, sections);
    buildProgressSection(content, sections);
    // Takes up spare height, so the sections stay together at the top when they are shorter than
    // the view.
    sections->addStretch(1);
    m_scroll = Kit::scrollArea(content, this);
    column->addWidget(m_scroll, 1);

    column->addWidget(Kit::divider(this));
    // The footer goes into the outer column and not into the scrolled content, so the status and
    // the match button stay in view wherever the sections are scrolled.
    buildFooter(column);

    m_sync->observe(m_model, &ShotMatchModel::changed);
    // The targets depend on the selection, on the timeline's content and on which timeline is
    // selected, so each of the three signals refreshes them. The receiver is the model, a child of
    // the panel, so Qt drops these connections when the panel goes and the editor store lives on.
    connect(&store, &EditorStore::selectedClipIDsChanged, m_model, &ShotMatchModel::refreshTargets);
    connect(&store, &EditorStore::timelineChanged, m_model, &ShotMatchModel::refreshTargets);
    connect(&store, &EditorStore::selectedTimelineIDChanged, m_model, &ShotMatchModel::refreshTargets);
    // The labels were built empty and the buttons have no state yet; this first pass fills them in
    // and sets whether the progress section shows.
    sync();
}

// Reference and targets.
void ORYNShotMatchPanel::buildReferenceSection(QWidget* content, QVBoxLayout* sections)
{
    QVBoxLayout* reference = section(sections, content);
    reference->addWidget(sectionTitle(QStringLiteral("REFERENCE"), content));
    auto* referenceRow = new QWidget(content);
    referenceRow->setObjectName(QStringLiteral("referenceRow"));
    // Lets a bare QWidget paint a background that comes from a style sheet.
    referenceRow->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(referenceRow, ZODColor::bgLift(), 8);
    auto* referenceLine = Kit::row(referenceRow, QMargins(8, 8, 8, 8), 8);
    referenceLine->addWidget(symbol(QStringLiteral("star.fill"), 10, ZODColor::orange(), referenceRow));
    m_reference = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, referenceRow);
    m_reference->setObjectName(QStringLiteral("referenceClip"));
    // A clip name is free text. With Qt's automatic detection a name like "<b>A</b>" would show as
    // a bold A; as plain text it appears as typed.
    m_reference->setTextFormat(Qt::PlainText);
    referenceLine->addWidget(m_reference, 1);
    QPushButton* change = Kit::secondaryButton(QStringLiteral("Change"), referenceRow);
    change->setObjectName(QStringLiteral("changeButton"));
    connect(change, &QPushButton::clicked, m_model, &ShotMatchModel::changeReference);
    referenceLine->addWidget(change);
    reference->addWidget(referenceRow);
    QLabel* targetsTitle = sectionTitle(QStringLiteral("TARGET CLIPS"), content);
    targetsTitle->setContentsMargins(0, 4, 0, 0);
    reference->addWidget(targetsTitle);
    // Made without a widget. Adding it to the reference column below ties it to that section's
    // box, and sync() relies on this when it asks parentWidget() for the owner of new rows.
    m_targets = Kit::column(nullptr, {}, 0);
    reference->addLayout(m_targets);
}

// Makes one button per strength, in the order of allCases. sync() pairs the button at index i with
// the case at index i, so m_strengths must be filled in that same order. The buttons get no
// colours here, because those depend on the current strength and are set by sync().
void ORYNShotMatchPanel::buildStrengthSection(QWidget* content, QVBoxLayout* sections)
{
    QVBoxLayout* strength = section(sections, content);
    strength->addWidget(sectionTitle(QStringLiteral("MATCH STRENGTH"), content));
    auto* strengthRow = Kit::row(nullptr, {}, 4);
    for (MatchStrength s : allCases<MatchStrength>()) {
        auto* button = new QPushButton(rawValue(s), content);
        button->setObjectName(QStringLiteral("strength_") + rawValue(s));
        button->setFont(ORYNType::systemFont(9));
        button->setCursor(Qt::PointingHandCursor);
        // s is captured by value, since the loop variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, s] { m_model->setStrength(s); });
        strengthRow->addWidget(button, 1);
        m_strengths.append(button);
    }
    strength->addLayout(strengthRow);
}

// Lays out one tick button per property, with "All" and "None" as shortcuts that replace the whole
// set at once. As with the strengths, sync() finds the property of a button by its index, so the
// order of m_properties must follow allCases.
void ORYNShotMatchPanel::buildPropertiesSection(QWidget* content, QVBoxLayout* sections)
{
    QVBoxLayout* properties = section(sections, content);
    auto* propertiesHead = Kit::row(nullptr, {}, 4);
    propertiesHead->addWidget(sectionTitle(QStringLiteral("MATCH PROPERTIES"), content));
    propertiesHead->addStretch(1);
    QPushButton* all = Kit::plainButton(QStringLiteral("All"), 9, ZODColor::accent(), content);
    all->setObjectName(QStringLiteral("allButton"));
    connect(all, &QPushButton::clicked, this, [this] {
        const QList<MatchProperty> every = allCases<MatchProperty>();
        // Built from the enum's full list, so a property added there is covered by "All" without a
        // change here.
        m_model->setProperties(QSet<MatchProperty>(every.begin(), every.end()));
    });
    propertiesHead->addWidget(all);
    propertiesHead->addWidget(
        Kit::label(QStringLiteral("·"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, content));
    QPushButton* none = Kit::plainButton(QStringLiteral("None"), 9, ZODColor::accent(), content);
    none->setObjectName(QStringLiteral("noneButton"));
    // The empty set unticks all the properties.
    connect(none, &QPushButton::clicked, this, [this] { m_model->setProperties({}); });
    propertiesHead->addWidget(none);
    properties->addLayout(propertiesHead);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(8);
    int cell = 0;
    for (MatchProperty p : allCases<MatchProperty>()) {
        auto* button = new QPushButton(rawValue(p), content);
        button->setObjectName(QStringLiteral("property_") + rawValue(p));
        button->setFont(ORYNType::systemFont(9));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        // Matches the size of 11 at which sync() draws the tick symbols.
        button->setIconSize(QSize(11, 11));
        Kit::styleLook(button,
                       {.normal = {.text = ZODColor::textPrimary(),
                                   .fill = Kit::SheetColour::transparent(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .padding = {1, 0},
                                   .alignLeft = true}});
        connect(button, &QPushButton::clicked, this, [this, p] { m_model->toggleProperty(p); });
        // Fills two columns row by row: cell 0 goes to row 0, column 0, cell 1 to row 0, column 1,
        // and cell 5 to row 2, column 1.
        grid->addWidget(button, cell / 2, cell % 2);
        m_properties.append(button);
        ++cell;
    }
    properties->addLayout(grid);
}

void ORYNShotMatchPanel::buildOptionsSection(QWidget* content, QVBoxLayout* sections)
{
    QVBoxLayout* options = section(sections, content);
    options->addWidget(sectionTitle(QStringLiteral("OPTIONS"), content));
    // The toggle is given a getter and a setter on the model, so the value lives there; sync() has
    // the toggle read it again.
    m_preserve = new BoundToggle(
        {[this] { return m_model->preserveFilmLook(); }, [this](const bool& on) { m_model->setPreserveFilmLook(on); }},
        QStringLiteral("Preserve Film Look"), content);
    m_preserve->setObjectName(QStringLiteral("preserveFilmLook"));
    options->addWidget(m_preserve);
    m_applyToAll = new BoundToggle(
        {[this] { return m_model->applyToAll(); }, [this](const bool& on) { m_model->setApplyToAll(on); }},
        QStringLiteral("Apply to All Clips"), content);
    m_applyToAll->setObjectName(QStringLiteral("applyToAll"));
    options->addWidget(m_applyToAll);
}

// Progress, while a match runs.
void ORYNShotMatchPanel::buildProgressSection(QWidget* content, QVBoxLayout* sections)
{
    // Status, percentage, cancel button and bar share one widget, so sync() shows or hides them
    // with a single call.
    m_progressSection = new QWidget(content);
    m_progressSection->setObjectName(QStringLiteral("progressSection"));
    auto* progress = Kit::column(m_progressSection, QMargins(12, 12, 12, 12), 4);
    auto* progressHead = Kit::row(nullptr, {}, 8);
    m_progressStatus = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::orange(), false, m_progressSection);
    m_progressStatus->setObjectName(QStringLiteral("progressStatus"));
    progressHead->addWidget(m_progressStatus, 1);
    m_percent = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, m_progressSection);
    m_percent->setObjectName(QStringLiteral("progressPercent"));
    progressHead->addWidget(m_percent);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 9, ZODColor::accent(), m_progressSection);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, m_model, &ShotMatchModel::cancel);
    progressHead->addWidget(cancel);
    progress->addLayout(progressHead);
    m_progress = Kit::progressLine(0, m_progressSection);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    // Clears the width limits on the bar, so the layout can stretch it across the section;
    // QWIDGETSIZE_MAX is Qt's value for no maximum.
    m_progress->setMinimumWidth(0);
    m_progress->setMaximumWidth(QWIDGETSIZE_MAX);
    progress->addWidget(m_progress);
    sections->addWidget(m_progressSection);
}

void ORYNShotMatchPanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* foot = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &foot));
    m_status = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("footerStatus"));
    m_status->setTextFormat(Qt::PlainText);
    // With no minimum width and an ignored size hint, a long status is cut off at the space left
    // beside the button and does not force the panel wider.
    m_status->setMinimumWidth(0);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    foot->addWidget(m_status, 1);
    m_match = Kit::prominentButton(QStringLiteral("Match Shots"), this);
    m_match->setObjectName(QStringLiteral("matchButton"));
    // sync() disables the button while the model is analyzing, so a click can't ask for a second
    // run during the first.
    connect(m_match, &QPushButton::clicked, m_model, &ShotMatchModel::analyze);
    foot->addWidget(m_match);
}

// Nothing to release by hand: the model, the coalescer and the widgets are children of the panel,
// and Qt deletes them with it.
ORYNShotMatchPanel::~ORYNShotMatchPanel() = default;

// Flushes the coalescer and then calls sync() directly, so the widgets show the model's values on
// return whether or not a change was waiting.
void ORYNShotMatchPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Copies the model's state to the widgets. Most of it is simply written again on each call; the
// target rows and the scroll position are handled only when something has changed, since
// rebuilding or moving them every time would disturb the user during a run.
void ORYNShotMatchPanel::sync()
{
    const ShotMatchModel& m = *m_model;
    m_count->setText(CountText::of(m.targetClips().size(), u"target"));
    m_reference->setText(m.referenceClip());
    // The rows are deleted and made anew only if the names or their order differ from the last
    // ones shown, so a progress update leaves them alone.
    if (m.targetClips() != m_shownTargets) {
        // The copy is both the list to compare with next time and the one the loop below walks.
        m_shownTargets = m.targetClips();
        Kit::clear(m_targets);
        QWidget* owner = m_targets->parentWidget();
        for (const QString& name : m_shownTargets) {
            auto* row = new QWidget(owner);
            auto* rowColumn = Kit::column(row, {}, 0);
            auto* line = Kit::row(nullptr, QMargins(0, 4, 0, 4), 8);
            line->addWidget(symbol(QStringLiteral("film"), 10, ZODColor::accent(), row));
            QLabel* text =
                Kit::label(ShownText::escaped(name), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
            text->setObjectName(QStringLiteral("targetRow"));
            text->setTextFormat(Qt::PlainText);
            line->addWidget(text, 1);
            rowColumn->addLayout(line);
            rowColumn->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::border(), 0.5), row));
            m_targets->addWidget(row);
        }
    }
    // The same list the buttons were made from, so index i means the same strength in both.
    const QList<MatchStrength> strengths = allCases<MatchStrength>();
    for (int i = 0; i < m_strengths.size(); ++i) {
        const bool current = strengths[i] == m.strength();
        m_strengths[i]->setStyleSheet(Kit::buttonStyle(current ? ZODColor::accent() : ZODColor::bgLift(),
                                                       current ? ZODColor::textPrimary() : ZODColor::textSecondary(), 4,
                                                       4, 8));
    }
    const QList<MatchProperty> properties = allCases<MatchProperty>();
    for (int i = 0; i < m_properties.size(); ++i) {
        // A property is ticked when the model's set contains it; the icon and its colour both
        // follow from that.
        const bool ticked = m.properties().contains(properties[i]);
        m_properties[i]->setIcon(
            OrynSymbols::pixmap(ticked ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"), 11,
                                ticked ? ZODColor::accent() : ZODColor::textSecondary(), devicePixelRatioF()));
    }
    m_preserve->sync();
    m_applyToAll->sync();
    // Read before setVisible() below changes the answer. isVisibleTo() ignores whether the panel
    // itself is on screen; isVisible() would be false throughout a run under a hidden panel, and
    // each sync would then look like the start of one.
    const bool wasShown = m_progressSection->isVisibleTo(this);
    // True only in the pass where the section appears: the next pass of the same run finds
    // wasShown already true and leaves the scroll position to the user.
    const bool showProgress = m.analyzing() && !wasShown;
    m_progressSection->setVisible(m.analyzing());
    if (showProgress) { // the section sits below the options: bring it into view once it appears
        // Saved before the delayed call below moves the scroll bar.
        m_scrollBeforeProgress = m_scroll->verticalScrollBar()->value();
        // The section has been shown but not yet laid out, so its position is known only once the
        // event loop has run. Using the panel as context drops the call if the panel is destroyed
        // first.
        QTimer::singleShot(0, this, [this] { m_scroll->ensureWidgetVisible(m_progressSection, 0, 0); });
    } else if (wasShown && !m.analyzing()) {
        // Gone again: the column goes back to where the run found it.
        QTimer::singleShot(0, this, [this] { m_scroll->verticalScrollBar()->setValue(m_scrollBeforeProgress); });
    }
    m_progressStatus->setText(m.status());
    // Cut off and not rounded, so 99.9 still reads 99% and 100% appears only when progress gets
    // there.
    m_percent->setText(QString::number(qint64(std::trunc(m.progress()))) + u'%');
    // Progress counts up to 100 and the bar is set in tenths of a percent: 42.5 becomes 425.
    m_progress->setValue(int(std::lround(m.progress() * 10.0)));
    // The footer repeats the status of the progress section but falls back to a fixed text when
    // there is none, so the line is never blank.
    m_status->setText(m.status().isEmpty() ? QStringLiteral("Ready to match") : m.status());
    m_match->setText(m.analyzing() ? QStringLiteral("Matching…") : QStringLiteral("Match Shots"));
    m_match->setEnabled(!m.analyzing());
}

} // namespace oryn
