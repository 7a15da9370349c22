/*
 * Lists a project's frame annotations and holds the controls for drawing new ones. Two objects do
 * the work: an AnnotationStore owned by the panel, with the notes, filter and drawing style, and
 * an AnnotationDrawing obtained for the editor store, which holds the draft. Controls change the
 * store, its changed signal runs sync(), and sync() refreshes the widgets and passes the style and
 * the current frame's notes to the drawing. In the other direction, a commit request from the
 * drawing runs saveDraft(), which turns the draft into a stored note. Drawing is active exactly as
 * long as the panel exists.
 */
#include "Views/Panels/Timeline/Annotations/ORYNAnnotationTool.h"

#include "Core/Store/Annotations/AnnotationDrawing.h"
#include "Core/Store/Annotations/AnnotationStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QString toolSymbol(AnnotationElementType tool)
{
    switch (tool) {
    case AnnotationElementType::arrow: return QStringLiteral("arrow.up.right");
    case AnnotationElementType::line: return QStringLiteral("line.diagonal");
    case AnnotationElementType::rectangle: return QStringLiteral("rectangle");
    case AnnotationElementType::oval: return QStringLiteral("oval");
    case AnnotationElementType::freehand: return QStringLiteral("scribble");
    case AnnotationElementType::text: return QStringLiteral("text.cursor");
    case AnnotationElementType::highlight: return QStringLiteral("highlighter");
    }
    // Reached only by a value that matches none of the enumerators; it then gets the arrow's
    // symbol.
    return QStringLiteral("arrow.up.right");
}

/// One round colour of the palette, ringed while it is the chosen one.
class AnnotationSwatch : public QWidget {
public:
    AnnotationSwatch(CodableColor color, std::function<void()> onPick, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_onPick(std::move(onPick))
    {
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
    }
    void setRinged(bool ringed)
    {
        // sync() calls this for every swatch each time, so a repaint is requested only when the
        // ring really changes.
        if (ringed != m_ringed) {
            m_ringed = ringed;
            update();
        }
    }
    bool ringed() const { return m_ringed; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(1, 1, 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color.toQColor());
        p.drawEllipse(circle);
        if (m_ringed) {
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 0.5), 2));
            p.setBrush(Qt::NoBrush);
            // The ring is drawn inside the 16 pixel circle. Inset by 1, its path has a radius of
            // 7, and the 2 pixel pen covers radius 6 to 8, ending at the circle's own edge.
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
    }
    // Accepting the press makes this widget the one that receives the matching release, and keeps
    // the press from going on to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    // The colour is picked on release, and only with the left button inside the swatch, so
    // dragging off before letting go cancels the pick.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPick)
            m_onPick();
    }

private:
    CodableColor m_color;
    std::function<void()> m_onPick;
    bool m_ringed = false;
};

} // namespace

// The order matters: buildColourRow() makes one swatch per entry and sync() matches swatch i with
// entry i. The list is built once, on first use.
const QList<CodableColor>& ORYNAnnotationTool::palette()
{
    static const QList<CodableColor> colours{
        {1.0, 0.0, 0.0, 1.0}, {1.0, 0.9, 0.0, 1.0}, {0.2, 0.5, 1.0, 1.0}, {0.2, 0.8, 0.3, 1.0}, {1.0, 1.0, 1.0, 1.0}};
    return colours;
}

// Creates the widgets first and connects the stores afterwards, because a change reported by the
// annotation store runs sync(), which needs the badge, buttons, swatches and list to exist.
ORYNAnnotationTool::ORYNAnnotationTool(EditorStore& store, JumpToFrame onJumpToFrame, std::function<QString()> initials,
                                       UserDefaults* defaults, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_annotations(std::make_unique<AnnotationStore>(defaults))
    , m_drawing(AnnotationDrawing::of(store))
    , m_onJumpToFrame(std::move(onJumpToFrame))
    , m_initials(std::move(initials))
{
    setObjectName(QStringLiteral("annotationTool"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 460));
    buildHeader(column);

    auto* tools = new QWidget(this);
    Kit::fill(tools, ZODColor::bgPanel());
    QVBoxLayout* toolColumn = Kit::column(tools, QMargins(12, 8, 12, 8), 8);
    toolColumn->addWidget(buildToolRow(tools));
    toolColumn->addWidget(buildColourRow(tools));
    column->addWidget(tools);
    column->addWidget(Kit::divider(this));
    buildList(column);

    connect(m_annotations.get(), &AnnotationStore::changed, this, &ORYNAnnotationTool::sync);
    // The store is told about each playhead move so that its "This Frame" filter follows. The
    // signal reports changes only, which is why the present frame is also set by hand below.
    connect(&m_store, &EditorStore::playheadFrameChanged, m_annotations.get(), &AnnotationStore::setCurrentFrameNumber);
    connect(&m_store, &EditorStore::projectChanged, this, &ORYNAnnotationTool::followDocument);
    connect(&m_drawing, &AnnotationDrawing::commitRequested, this, &ORYNAnnotationTool::saveDraft);
    m_annotations->setCurrentFrameNumber(m_store.playheadFrame());
    // Switches drawing on for the life of the panel; the destructor switches it off again.
    m_drawing.setActive(true);
    followDocument();
    sync();
}

/// The title, the open-annotation count and "This Frame".
void ORYNAnnotationTool::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("pencil.tip"), ZODColor::accent(), QStringLiteral("Annotations"), &headerRow));
    m_badge = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, this);
    m_badge->setObjectName(QStringLiteral("annotationOpenBadge"));
    Kit::styleLabelBadge(m_badge, ZODColor::withOpacity(ZODColor::orange(), 0.12), 4, 2, 4);
    headerRow->addWidget(m_badge);
    m_thisFrame = new QCheckBox(QStringLiteral("This Frame"), this);
    m_thisFrame->setObjectName(QStringLiteral("annotationThisFrame"));
    m_thisFrame->setFont(ORYNType::systemFont(10));
    // toggled also fires when code changes the box, so sync() blocks the signal while it copies
    // the store's value into it.
    connect(m_thisFrame, &QCheckBox::toggled, m_annotations.get(), &AnnotationStore::setShowOnlyCurrentFrame);
    headerRow->addWidget(m_thisFrame);
    column->addWidget(Kit::divider(this));
}

/// The drawing tools and the line width.
QWidget* ORYNAnnotationTool::buildToolRow(QWidget* tools)
{
    auto* toolRowWidget = new QWidget(tools);
    QHBoxLayout* toolRow = Kit::row(toolRowWidget, QMargins(), 8);
    for (AnnotationElementType tool : allCases<AnnotationElementType>()) {
        auto* button = new QPushButton(toolRowWidget);
        button->setObjectName(QStringLiteral("annotationToolButton"));
        // The raw value stored here is how sync() finds out which tool a button stands for, so it
        // must be the raw value of a real case.
        button->setProperty("tool", rawValue(tool));
        button->setToolTip(rawValue(tool));
        button->setFixedSize(26, 26);
        button->setIconSize(QSize(13, 13));
        // Without a focus policy, a click on a tool leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        // The annotation store is the context object, so the connection ends when the store is
        // destroyed. The buttons, as child widgets, live on a little longer than this member.
        connect(button, &QPushButton::clicked, m_annotations.get(),
                [this, tool] { m_annotations->setSelectedTool(tool); });
        toolRow->addWidget(button);
        m_tools.append(button);
    }
    toolRow->addStretch(1);
    toolRow->addWidget(Kit::label(QStringLiteral("Line"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false,
                                  toolRowWidget));
    // The stepper: the width without decimals between its two steps.
    QPushButton* thinner = Kit::symbolButton(QStringLiteral("minus"), 9, ZODColor::textSecondary(), toolRowWidget);
    thinner->setObjectName(QStringLiteral("annotationThinner"));
    // Each click takes one step from the store's current width. The number between the buttons is
    // not changed here but by sync().
    connect(thinner, &QPushButton::clicked, m_annotations.get(),
            [this] { m_annotations->setLineWidth(m_annotations->lineWidth() - 1); });
    toolRow->addWidget(thinner);
    m_width = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, toolRowWidget);
    m_width->setObjectName(QStringLiteral("annotationLineWidth"));
    m_width->setAlignment(Qt::AlignCenter);
    m_width->setFixedWidth(14);
    toolRow->addWidget(m_width);
    QPushButton* thicker = Kit::symbolButton(QStringLiteral("plus"), 9, ZODColor::textSecondary(), toolRowWidget);
    thicker->setObjectName(QStringLiteral("annotationThicker"));
    connect(thicker, &QPushButton::clicked, m_annotations.get(),
            [this] { m_annotations->setLineWidth(m_annotations->lineWidth() + 1); });
    toolRow->addWidget(thicker);
    return toolRowWidget;
}

QWidget* ORYNAnnotationTool::buildColourRow(QWidget* tools)
{
    auto* colourRowWidget = new QWidget(tools);
    QHBoxLayout* colourRow = Kit::row(colourRowWidget, QMargins(), 8);
    colourRow->addWidget(Kit::label(QStringLiteral("Color:"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                    false, colourRowWidget));
    for (const CodableColor& colour : palette()) {
        auto* swatch = new AnnotationSwatch(
            colour, [this, colour] { m_annotations->setSelectedColor(colour); }, colourRowWidget);
        swatch->setObjectName(QStringLiteral("annotationSwatch"));
        colourRow->addWidget(swatch);
        // Only AnnotationSwatch objects may go into this list, since sync() casts its entries to
        // that type unchecked.
        m_swatches.append(swatch);
    }
    colourRow->addStretch(1);
    return colourRowWidget;
}

// Builds two stacked pages: index 0 is the hint for an empty list, index 1 the scrolling rows.
// sync() switches by these numbers, so the order of the two addWidget calls on the stack must
// stay.
void ORYNAnnotationTool::buildList(QVBoxLayout* column)
{
    m_content = new QStackedWidget(this);
    auto* empty = new QWidget(m_content);
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(12, 40, 12, 40), 12);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("pencil.tip.crop.circle"), 36,
                                          ZODColor::withOpacity(ZODColor::accent(), 0.2), empty),
                           0, Qt::AlignHCenter);
    QLabel* emptyText =
        Kit::label(QStringLiteral("No annotations.\nSelect a drawing tool above and mark up frames in the viewer."), 10,
                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    emptyText->setObjectName(QStringLiteral("annotationEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
    auto* list = new QWidget();
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    // The stretch keeps the rows at the top; sync() inserts them in front of it.
    m_rows->addStretch(1);
    m_content->addWidget(Kit::scrollArea(list, m_content));
    column->addWidget(m_content, 1);
}

ORYNAnnotationTool::~ORYNAnnotationTool()
{
    // The drawing is held by reference and not deleted with the panel, so it has to be switched
    // off here or it would stay active with no panel to save its drafts.
    m_drawing.setActive(false);
}

// Points the annotation store at the open project, or at none when no project is open. The direct
// sync() refreshes the panel whether or not the store reports a change.
void ORYNAnnotationTool::followDocument()
{
    const auto& project = m_store.project();
    m_annotations->setProjectID(project ? std::optional(project->id) : std::nullopt);
    sync();
}

// Turns the committed draft into one note on the frame where the playhead stands at this moment.
// All shapes of the draft end up in that single note.
void ORYNAnnotationTool::saveDraft()
{
    // A commit with nothing drawn ends here, so no note without elements is added.
    QList<AnnotationElement> elements = m_drawing.takeDraft();
    if (elements.isEmpty())
        return;
    FrameAnnotation note;
    // The id is the 36 character form with hyphens, without braces and in upper case.
    note.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    note.frameNumber = m_store.playheadFrame();
    note.elements = std::move(elements);
    // The initials are asked for at each save, so a change made while the panel is open counts
    // from the next note on. Without a callback they stay empty.
    note.authorInitials = m_initials ? m_initials() : QString();
    note.createdAt = QDateTime::currentDateTimeUtc();
    m_annotations->addAnnotation(std::move(note));
}

// Builds the row for one annotation: timecode button, title and detail, resolve and delete. Its
// handlers copy the frame or the id, because they run long after the reference passed in may have
// gone.
QWidget* ORYNAnnotationTool::makeRow(int index, const FrameAnnotation& annotation)
{
    auto* row = new QWidget(m_rows->parentWidget());
    row->setObjectName(QStringLiteral("annotationRow"));
    row->setProperty("annotationID", annotation.id);
    row->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(row, ZODColor::withOpacity(ZODColor::bgPanel(), annotation.resolved ? 0.5 : 1.0), 4);
    QHBoxLayout* line = Kit::row(row, QMargins(8, 8, 8, 8), 8);
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    // With no timeline, timecodes are worked out at 30 frames per second. sync() uses the same
    // fallback, and the two must agree because its rate check decides when these rows are rebuilt.
    const double rate = timeline ? timeline->frameRate : 30.0;
    QPushButton* jump =
        Kit::plainButton(AnnotationStore::frameTimecode(annotation.frameNumber, rate), 9, ZODColor::accent(), row);
    jump->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular, true));
    jump->setObjectName(QStringLiteral("annotationJump"));
    const qint64 frame = annotation.frameNumber;
    connect(jump, &QPushButton::clicked, this, [this, frame] {
        if (m_onJumpToFrame)
            m_onJumpToFrame(frame);
    });
    line->addWidget(jump, 0, Qt::AlignTop);
    auto* text = new QWidget(row);
    QVBoxLayout* lines = Kit::column(text, QMargins(), 4);
    const qsizetype count = annotation.elements.size();
    // A note without a label takes its element count as the title. Notes made by saveDraft() set
    // no label of their own.
    QLabel* title = Kit::label(annotation.label.isEmpty() ? CountText::of(count, u"element") : annotation.label, 10,
                               ORYNFontWeight::regular, ZODColor::textPrimary(), false, text);
    title->setObjectName(QStringLiteral("annotationTitle"));
    title->setWordWrap(true);
    title->setMinimumWidth(1);
    lines->addWidget(title);
    QLabel* detail =
        Kit::label(QStringLiteral("%1 · %2").arg(CountText::of(count, u"shape"), annotation.authorInitials), 8,
                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, text);
    detail->setObjectName(QStringLiteral("annotationDetail"));
    lines->addWidget(detail);
    line->addWidget(text, 1);
    const QString id = annotation.id;
    // Both states send the same call with the id; only the icon, its colour and the tooltip depend
    // on whether the note is resolved.
    QPushButton* resolve =
        Kit::symbolButton(annotation.resolved ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), 12,
                          annotation.resolved ? Kit::systemGreen() : ZODColor::textSecondary(), row);
    resolve->setObjectName(QStringLiteral("annotationResolve"));
    resolve->setToolTip(annotation.resolved ? QStringLiteral("Reopen") : QStringLiteral("Resolve"));
    connect(resolve, &QPushButton::clicked, m_annotations.get(), [this, id] { m_annotations->resolveAnnotation(id); });
    line->addWidget(resolve);
    QPushButton* remove =
        Kit::symbolButton(QStringLiteral("trash"), 9, ZODColor::withOpacity(ZODColor::red(), 0.5), row);
    remove->setObjectName(QStringLiteral("annotationDelete"));
    remove->setToolTip(QStringLiteral("Delete"));
    connect(remove, &QPushButton::clicked, m_annotations.get(), [this, id] { m_annotations->deleteAnnotation(id); });
    line->addWidget(remove);
    if (annotation.resolved)
        Kit::setDrawnOpacity(row, 0.6);
    (void)index;
    return row;
}

// Brings the whole panel in line with the annotation store, then updates the drawing. It runs on
// each reported change, so the cheap parts are always redone while the rows are guarded by a
// comparison.
void ORYNAnnotationTool::sync()
{
    const AnnotationStore& s = *m_annotations;
    const qsizetype open = s.unresolvedCount();
    m_badge->setVisible(open > 0);
    m_badge->setText(QStringLiteral("%1 open").arg(open));
    {
        const QSignalBlocker quiet(m_thisFrame);
        m_thisFrame->setChecked(s.showOnlyCurrentFrame());
    }
    for (QPushButton* button : std::as_const(m_tools)) {
        // The button's property is turned back into the enum. The result is dereferenced for the
        // icon below, which relies on buildToolRow() having written a valid raw value.
        const auto tool = enumFromRaw<AnnotationElementType>(QStringView(button->property("tool").toString()));
        const bool selected = tool == s.selectedTool();
        button->setProperty("selected", selected);
        const QColor ink = selected ? QColor(Qt::black) : ZODColor::textSecondary();
        button->setIcon(OrynSymbols::pixmap(toolSymbol(*tool), 11, ink, 2.0));
        Kit::styleFilledButton(button, selected ? ZODColor::accent() : ZODColor::bgLift(), 8);
    }
    // The width is rounded for display only: 2.6 shows as 3, while the drawing receives 2.6.
    m_width->setText(QString::asprintf("%.0f", s.lineWidth()));
    // Swatches and palette have the same length and order. A selected colour that equals no
    // palette entry leaves every swatch without a ring.
    for (qsizetype i = 0; i < m_swatches.size(); ++i)
        static_cast<AnnotationSwatch*>(m_swatches.at(i))->setRinged(palette().at(i) == s.selectedColor());

    // The playhead moves often; the rows are rebuilt only when what they show changed.
    const QList<FrameAnnotation> visible = s.visibleAnnotations();
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    const double rate = timeline ? timeline->frameRate : 30.0;
    // The rate is compared as well because it changes the timecodes of unchanged notes: frame 60
    // lies at 2 seconds with 30 frames per second, but at 2.5 seconds with 24.
    if (visible != m_listed || rate != m_listedRate) {
        m_listed = visible;
        m_listedRate = rate;
        Kit::clear(m_rows, 1);
        // The rows go in from index 0, in the store's order and above the stretch.
        for (int i = 0; i < visible.size(); ++i)
            m_rows->insertWidget(i, makeRow(i, visible.at(i)));
    }
    m_content->setCurrentIndex(visible.isEmpty() ? 0 : 1);

    // These two calls stay outside the comparison above. With "This Frame" off, the list can be
    // the same after the playhead moves while the notes to show on the new frame differ.
    m_drawing.setStyle(s.selectedTool(), s.selectedColor(), s.lineWidth());
    m_drawing.setShown(s.annotationsAt(m_store.playheadFrame()));
}

} // namespace oryn
