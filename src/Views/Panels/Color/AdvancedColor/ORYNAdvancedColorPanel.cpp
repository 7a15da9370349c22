/*
 * Shows and edits a working copy of one clip's colour state: the LUT stack and the secondary
 * corrections, beside scopes and saved versions. An edit changes m_state first, then rebuilds the
 * rows it affects where needed, and last reports the new state through a callback. State from
 * outside comes in through showState, which is ignored while such a callback runs, so that the
 * panel does not rebuild itself under the user's hand. Rows hold ids and look their entry up at
 * each use. The section builders must run before the rebuild and expand methods, which use the
 * widgets they create.
 */
#include "Views/Panels/Color/AdvancedColor/ORYNAdvancedColorPanel.h"

#include "Core/Models/Color/ColorLUT.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Panels/Color/AdvancedColor/LUTPickerPopover.h"
#include "Views/Panels/Color/AdvancedColor/SecondaryRow.h"
#include "Views/Panels/Video/VideoScopes/VideoScopeCanvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using namespace Qt::Literals::StringLiterals;

namespace {

QColor accentBlue()
{
    return QColor::fromRgbF(0.18f, 0.47f, 0.96f);
}

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* title = Kit::label(text, 9, ORYNFontWeight::semibold, Kit::grey(0.42), false, parent);
    QFont f = title->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    title->setFont(f);
    // Also inside the secondaries' header button, whose style sheet would recolour it.
    Kit::styleBareText(title, Kit::grey(0.42));
    return title;
}

QPushButton* iconButton(const QString& name, const QString& accessible, QWidget* parent)
{
    auto* button = Kit::plainButton(QString(), 9, Kit::grey(0.4), parent);
    button->setObjectName(name);
    button->setAccessibleName(accessible);
    button->setToolTip(accessible);
    button->setFixedSize(20, 20);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The symbol's name is kept as a property as well, since an icon cannot be asked which symbol it
// was drawn from. The icon size is cut to whole points.
void setSymbol(QPushButton* button, const QString& symbol, double size, const QColor& colour)
{
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, colour, 2.0)));
    button->setIconSize(QSize(int(size), int(size)));
    button->setProperty("symbol", symbol);
}

void setChevron(QPushButton* button, bool open)
{
    setSymbol(button, open ? u"chevron.down"_s : u"chevron.right"_s, 9, Kit::grey(0.4));
}

QLabel* emptyText(const QString& text, QWidget* parent)
{
    auto* label = Kit::label(text, 10, ORYNFontWeight::regular, Kit::grey(0.3), false, parent);
    label->setContentsMargins(12, 0, 12, 8);
    return label;
}

/// The scope area while no frame was analysed.
class ScopePlaceholder : public QWidget {
public:
    explicit ScopePlaceholder(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(u"scopePlaceholder"_s);
        // As high as the canvas frame that holds it, so the scope area keeps its size when a
        // measured frame takes the placeholder's place.
        setFixedHeight(100);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(shape, Kit::grey(0.06));
        p.setFont(ORYNType::systemFont(10));
        p.setPen(Kit::grey(0.3));
        p.drawText(rect(), Qt::AlignCenter, u"Analyze clip to show scopes"_s);
    }
};

} // namespace

ORYNAdvancedColorPanel::ORYNAdvancedColorPanel(CustomLUTLibrary& library, AdvancedColorState state,
                                               AdvancedColorActions actions, QWidget* parent, Placement placement)
    : QWidget(parent)
    , m_library(library)
    , m_state(std::move(state))
    , m_actions(std::move(actions))
    , m_placement(placement)
{
    setObjectName(u"ORYNAdvancedColorPanel"_s);
    QVBoxLayout* outer = nullptr;
    // A floating panel scrolls its content within its own column. In a tab the content is added as
    // it is, with no scroll area of its own, so its full height is passed on to the host.
    if (placement == Placement::floating) {
        outer = Kit::panelColumn(this, QSize(520, 640));
    } else {
        Kit::fill(this, ZODColor::bgDeep());
        setStyleSheet(Kit::controlStyleSheet(10));
        outer = Kit::column(this);
    }
    auto* content = new QWidget(this);
    Kit::fill(content, Kit::grey(0.14));
    auto* column = Kit::column(content);

    buildScopesSection(content, column);
    column->addWidget(Kit::divider(content));

    buildLUTSection(content, column);
    column->addWidget(Kit::divider(content));

    buildSecondariesSection(content, column);
    column->addWidget(Kit::divider(content));

    buildVersionsSection(content, column);

    if (placement == Placement::floating) {
        // Takes up the spare height, so that the sections stay together at the top when the
        // content is shorter than the scroll area.
        column->addStretch(1);
        outer->addWidget(Kit::scrollArea(content, this), 1);
    } else {
        outer->addWidget(content);
    }

    // First fill of everything the builders left empty. No versions have been handed over yet, so
    // that list shows its empty text until showVersions is called. The expand calls set the flag,
    // the visibility and the chevron together, which is why the starting state goes through them
    // too.
    rebuildLUTRows();
    rebuildSecondaryRows();
    rebuildVersionRows();
    showScope();
    setScopesExpanded(true);
    setSecondariesExpanded(false);
    setVersionsExpanded(false);
}

// The scope picker and the scope it draws.
void ORYNAdvancedColorPanel::buildScopesSection(QWidget* content, QVBoxLayout* column)
{
    auto* scopeHeader = new QWidget(content);
    auto* scopeRow = Kit::row(scopeHeader, QMargins(12, 8, 12, 8), 8);
    scopeRow->addWidget(sectionTitle(u"SCOPES"_s, scopeHeader));
    scopeRow->addStretch(1);
    QStringList scopes;
    for (const auto& s : EnumTraits<ColorScopeType>::cases)
        scopes << QString::fromLatin1(s.raw.data(), qsizetype(s.raw.size()));
    // The menu works with indexes and the setter casts an index straight to ColorScopeType. The
    // order of the enum's cases in EnumTraits must therefore match their numeric values, or the
    // menu would name one scope and draw another.
    auto* scopePicker = new BoundMenuPicker(
        {[this] { return int(m_scope); }, [this](const int& index) { setSelectedScope(ColorScopeType(index)); }},
        scopes, scopeHeader);
    scopePicker->setObjectName(u"scopePicker"_s);
    scopePicker->setAccessibleName(u"Scope"_s);
    scopePicker->setFixedWidth(120);
    Kit::decorate(scopePicker);
    scopeRow->addWidget(scopePicker);
    m_scopePicker = scopePicker;
    m_scopeChevron = iconButton(u"scopesChevron"_s, u"Show Scopes"_s, scopeHeader);
    connect(m_scopeChevron, &QPushButton::clicked, this, [this] { setScopesExpanded(!m_expandScopes); });
    scopeRow->addWidget(m_scopeChevron);
    column->addWidget(scopeHeader);
    auto* canvasHolder = new QWidget(content);
    auto* canvasFrame = new QWidget(canvasHolder);
    canvasFrame->setObjectName(u"scopeCanvas"_s);
    canvasFrame->setFixedHeight(100);
    // The order of the two pages matters: the placeholder is added first and gets index 0, the
    // scope view index 1, and showScope picks between them by these numbers.
    m_scopeStack = new QStackedLayout(canvasFrame);
    m_scopeStack->addWidget(new ScopePlaceholder(canvasFrame));
    m_scopeView = new VideoScopeCanvas(canvasFrame);
    m_scopeView->setObjectName(u"scopeView"_s);
    m_scopeView->setMinimumHeight(0); // the area is 100 points high here
    m_scopeStack->addWidget(m_scopeView);
    Kit::row(canvasHolder, QMargins(12, 0, 12, 8))->addWidget(canvasFrame);
    m_scopeCanvas = canvasHolder;
    column->addWidget(canvasHolder);
}

void ORYNAdvancedColorPanel::buildLUTSection(QWidget* content, QVBoxLayout* column)
{
    auto* lutHeader = new QWidget(content);
    auto* lutRow = Kit::row(lutHeader, QMargins(12, 8, 12, 8), 8);
    lutRow->addWidget(sectionTitle(u"LUT STACK"_s, lutHeader));
    lutRow->addStretch(1);
    m_addLUT = iconButton(u"addLUT"_s, u"Add LUT"_s, lutHeader);
    setSymbol(m_addLUT, u"plus"_s, 11, accentBlue());
    connect(m_addLUT, &QPushButton::clicked, this, &ORYNAdvancedColorPanel::showLUTPicker);
    lutRow->addWidget(m_addLUT);
    column->addWidget(lutHeader);
    // The rows live in a body of their own, so clearing m_lutRows leaves the header and its add
    // button alone.
    auto* lutBody = new QWidget(content);
    m_lutRows = Kit::column(lutBody);
    column->addWidget(lutBody);
}

// The secondary corrections, folded away behind their header.
void ORYNAdvancedColorPanel::buildSecondariesSection(QWidget* content, QVBoxLayout* column)
{
    // The whole header is one button, so a click anywhere on the line folds or unfolds the
    // section.
    auto* secondaryHeader = new QPushButton(content);
    secondaryHeader->setObjectName(u"secondariesHeader"_s);
    secondaryHeader->setFlat(true);
    secondaryHeader->setCursor(Qt::PointingHandCursor);
    Kit::styleFlatButton(secondaryHeader);
    auto* secondaryRow = Kit::row(secondaryHeader, QMargins(12, 8, 12, 8), 8);
    secondaryRow->addWidget(sectionTitle(u"SECONDARY CORRECTIONS"_s, secondaryHeader));
    secondaryRow->addStretch(1);
    m_secondaryChevron = iconButton(u"secondariesChevron"_s, u"Show Secondary Corrections"_s, secondaryHeader);
    // The chevron only shows the state here. Without this attribute it would take the clicks that
    // land on it, and it has no handler of its own, so that part of the header would do nothing.
    m_secondaryChevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    secondaryRow->addWidget(m_secondaryChevron);
    // A push button works out its size from its own text and icon and not from a layout placed
    // inside it, so the height is given by hand: the margins and the chevron make 8 + 20 + 8 = 36.
    secondaryHeader->setMinimumHeight(36);
    connect(secondaryHeader, &QPushButton::clicked, this, [this] { setSecondariesExpanded(!m_expandSecondaries); });
    column->addWidget(secondaryHeader);
    m_secondaryBody = new QWidget(content);
    auto* secondaryColumn = Kit::column(m_secondaryBody, QMargins(0, 0, 0, 8), 6);
    // The correction rows have a host apart from the add line below, so that a rebuild can clear
    // them and keep the "Add Secondary" button.
    auto* rowsHost = new QWidget(m_secondaryBody);
    m_secondaryRows = Kit::column(rowsHost, QMargins(8, 0, 8, 0), 6);
    secondaryColumn->addWidget(rowsHost);
    auto* add = Kit::plainButton(u"Add Secondary"_s, 11, accentBlue(), m_secondaryBody);
    add->setObjectName(u"addSecondary"_s);
    add->setIcon(QIcon(OrynSymbols::pixmap(u"plus"_s, 11, accentBlue(), 2.0)));
    connect(add, &QPushButton::clicked, this, [this] { addSecondary(); });
    auto* addLine = new QWidget(m_secondaryBody);
    auto* addRow = Kit::row(addLine, QMargins(12, 0, 12, 0));
    addRow->addWidget(add);
    addRow->addStretch(1);
    secondaryColumn->addWidget(addLine);
    column->addWidget(m_secondaryBody);
}

void ORYNAdvancedColorPanel::buildVersionsSection(QWidget* content, QVBoxLayout* column)
{
    auto* versionHeader = new QWidget(content);
    auto* versionRow = Kit::row(versionHeader, QMargins(12, 8, 12, 8), 8);
    versionRow->addWidget(sectionTitle(u"COLOR VERSIONS"_s, versionHeader));
    versionRow->addStretch(1);
    auto* save = Kit::plainButton(u"Save"_s, 10, accentBlue(), versionHeader);
    save->setObjectName(u"saveVersion"_s);
    save->setToolTip(u"Save the current grade as a version"_s);
    connect(save, &QPushButton::clicked, this, &ORYNAdvancedColorPanel::saveVersion);
    versionRow->addWidget(save);
    m_versionChevron = iconButton(u"versionsChevron"_s, u"Show Color Versions"_s, versionHeader);
    connect(m_versionChevron, &QPushButton::clicked, this, [this] { setVersionsExpanded(!m_expandVersions); });
    versionRow->addWidget(m_versionChevron);
    column->addWidget(versionHeader);
    m_versionBody = new QWidget(content);
    m_versionRows = Kit::column(m_versionBody, QMargins(0, 0, 0, 4));
    column->addWidget(m_versionBody);
}

void ORYNAdvancedColorPanel::setSelectedScope(ColorScopeType scope)
{
    // Stored before the sync, because the picker's getter reads m_scope. A scope set from code
    // thus moves the menu as well as the drawing.
    m_scope = scope;
    m_scopePicker->sync();
    showScope();
}

void ORYNAdvancedColorPanel::setScopeData(const std::optional<ScopePixelData>& measured)
{
    // The same measurement again costs no redraw. An empty value is a change like any other and
    // brings the placeholder back.
    if (measured == m_scopeData)
        return;
    m_scopeData = measured;
    showScope();
}

void ORYNAdvancedColorPanel::showScope()
{
    // In 100 points the level lines' labels crowd the traces; the vectorscope keeps its targets.
    m_scopeView->setScope(m_scopeData, m_scope, 1.0, m_scope == ColorScopeType::vectorscope);
    // The view is given its data and scope even when there is no data, but the placeholder page
    // covers it then.
    m_scopeStack->setCurrentIndex(m_scopeData ? 1 : 0);
}

void ORYNAdvancedColorPanel::setVersionsExpanded(bool expanded)
{
    m_expandVersions = expanded;
    m_versionBody->setVisible(expanded);
    setChevron(m_versionChevron, expanded);
}

void ORYNAdvancedColorPanel::showVersions(const QList<ColorVersion>& versions, const std::optional<QString>& activeID)
{
    // Callers may pass the same list again after changes that have nothing to do with versions.
    // Returning here keeps the rows and their buttons in place instead of replacing them each
    // time.
    if (versions == m_versions && activeID == m_activeVersion)
        return;
    m_versions = versions;
    m_activeVersion = activeID;
    rebuildVersionRows();
}

void ORYNAdvancedColorPanel::saveVersion()
{
    if (m_actions.onSaveVersion)
        m_actions.onSaveVersion();
}

// Looks the version up among those on show and hands the whole record on. An id that is not in the
// list does nothing, and neither does a missing callback.
void ORYNAdvancedColorPanel::restoreVersion(const QString& id)
{
    for (const ColorVersion& version : m_versions)
        if (version.id == id) {
            if (m_actions.onRestoreVersion)
                m_actions.onRestoreVersion(version);
            return;
        }
}

void ORYNAdvancedColorPanel::rebuildVersionRows()
{
    Kit::clear(m_versionRows);
    QWidget* host = m_versionRows->parentWidget();
    if (m_versions.isEmpty()) {
        auto* empty = emptyText(u"No saved versions"_s, host);
        empty->setObjectName(u"versionsEmpty"_s);
        m_versionRows->addWidget(empty);
        return;
    }
    const QLocale locale;
    for (const ColorVersion& version : m_versions) {
        // A copy for the button's lambda, which runs long after this loop and its reference are
        // gone.
        const QString id = version.id;
        // Without an active id no row is marked. An active id that matches none of the versions
        // has the same effect.
        const bool active = m_activeVersion && *m_activeVersion == id;
        auto* line = new QWidget(host);
        line->setObjectName(u"version:"_s + id);
        line->setProperty("active", active);
        auto* row = Kit::row(line, QMargins(12, 4, 12, 4), 8);
        auto* mark = new QLabel(line);
        mark->setObjectName(u"activeMark"_s);
        mark->setPixmap(OrynSymbols::pixmap(active ? u"checkmark.circle.fill"_s : u"circle"_s, 10,
                                            active ? accentBlue() : Kit::grey(0.3), 2.0));
        row->addWidget(mark);
        auto* texts = new QWidget(line);
        auto* lines = Kit::column(texts, {}, 1);
        auto* name = Kit::label(version.name, 11, ORYNFontWeight::regular, Kit::grey(0.82), false, texts);
        name->setObjectName(u"name"_s);
        lines->addWidget(name);
        lines->addWidget(Kit::label(locale.toString(version.createdAt.date(), QLocale::ShortFormat), 9,
                                    ORYNFontWeight::regular, Kit::grey(0.36), false, texts));
        row->addWidget(texts);
        row->addStretch(1);
        auto* restore = Kit::plainButton(u"Restore"_s, 10, accentBlue(), line);
        restore->setObjectName(u"restore"_s);
        restore->setAccessibleName(u"Restore "_s + version.name);
        connect(restore, &QPushButton::clicked, this, [this, id] { restoreVersion(id); });
        row->addWidget(restore);
        m_versionRows->addWidget(line);
    }
}

void ORYNAdvancedColorPanel::setScopesExpanded(bool expanded)
{
    m_expandScopes = expanded;
    m_scopeCanvas->setVisible(expanded);
    setChevron(m_scopeChevron, expanded);
}

void ORYNAdvancedColorPanel::setSecondariesExpanded(bool expanded)
{
    m_expandSecondaries = expanded;
    m_secondaryBody->setVisible(expanded);
    setChevron(m_secondaryChevron, expanded);
}

// Tells the host about m_state as it is now; continuous marks a step of a drag. The host's write
// can signal a timeline change that leads straight back to showState, so m_recording is raised for
// the length of the callback and put back to its earlier value on every way out. Without a
// callback the edit stays in the panel's own copy.
void ORYNAdvancedColorPanel::changed(bool continuous)
{
    if (!m_actions.onChange)
        return;
    const QScopedValueRollback recording(m_recording, true);
    m_actions.onChange(m_state, continuous);
}

void ORYNAdvancedColorPanel::showState(const AdvancedColorState& state)
{
    // An equal state is left alone as well, so a timeline change that does not concern this clip's
    // colour keeps the rows, and with them a slider that may be in use.
    if (m_recording || state == m_state)
        return;
    m_state = state;
    rebuildLUTRows();
    rebuildSecondaryRows();
}

void ORYNAdvancedColorPanel::toggleLUT(const QString& id)
{
    if (!m_state.toggleLUT(id))
        return;
    rebuildLUTRows();
    changed(false);
}

// No rebuild here, unlike in the other LUT edits: the call comes from the slider being dragged,
// and rebuilding the rows would delete it in the middle of the drag. A value that changes nothing
// is not reported.
void ORYNAdvancedColorPanel::setLUTIntensity(const QString& id, double value, bool continuous)
{
    if (!m_state.setLUTIntensity(id, value))
        return;
    changed(continuous);
}

void ORYNAdvancedColorPanel::removeLUT(const QString& id)
{
    // The copy is there to tell whether anything was removed: an id that is not in the stack
    // leaves the state equal, and no change is reported.
    const AdvancedColorState before = m_state;
    m_state.removeLUT(id);
    rebuildLUTRows();
    if (m_state != before)
        changed(false);
}

// The arrow buttons pass -1 for up and 1 for down. When the state refuses the move, the rows stay
// and nothing is reported.
void ORYNAdvancedColorPanel::moveLUT(const QString& id, int offset)
{
    if (!m_state.moveLUT(id, offset))
        return;
    rebuildLUTRows();
    changed(false);
}

void ORYNAdvancedColorPanel::addLUT(const ColorLUT& lut)
{
    // The entry goes into the state first, because the callback gets the stack with the new LUT
    // already in it. The report goes through onAddLUT and not through changed, so that the host
    // can record it as a step of its own kind; the recording flag is therefore raised here by
    // hand.
    m_state.addLUT(lut);
    rebuildLUTRows();
    if (!m_actions.onAddLUT)
        return;
    const QScopedValueRollback recording(m_recording, true);
    m_actions.onAddLUT(lut, m_state);
}

QString ORYNAdvancedColorPanel::addSecondary()
{
    const QString id = m_state.addSecondary();
    rebuildSecondaryRows();
    changed(false);
    return id;
}

void ORYNAdvancedColorPanel::removeSecondary(const QString& id)
{
    // The number of corrections shows whether the id was found. If it is the same afterwards, the
    // rows are kept and no step is recorded.
    const qsizetype before = m_state.secondaries.size();
    m_state.removeSecondary(id);
    if (m_state.secondaries.size() == before)
        return;
    rebuildSecondaryRows();
    changed(false);
}

// Opens one picker at a time: while there is one, another call does nothing. Its file and error
// callbacks are the panel's own, and a picked LUT goes to addLUT before the picker closes.
void ORYNAdvancedColorPanel::showLUTPicker()
{
    if (m_picker)
        return;
    LUTPickerPopover::LUTPickerActions actions;
    actions.onSelect = [this](const ColorLUT& lut) {
        addLUT(lut);
        if (m_picker)
            m_picker->close();
    };
    actions.chooseFile = m_actions.chooseFile;
    actions.onError = m_actions.onError;
    m_picker = new LUTPickerPopover(m_library, std::move(actions), this);
    // The popup flag makes this child a window of its own, which is why its position is given in
    // global coordinates. Changing window flags hides a widget, so show has to come after it.
    m_picker->setWindowFlags(Qt::Popup);
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    // The button's lower right corner. The picker's right edge is lined up with it: with the
    // corner at x = 900 and a width of 220, the picker's left edge lies at 680.
    const QPoint anchor = m_addLUT->mapToGlobal(QPoint(m_addLUT->width(), m_addLUT->height()));
    m_picker->move(anchor - QPoint(m_picker->width(), 0));
    m_picker->show();
}

void ORYNAdvancedColorPanel::rebuildLUTRows()
{
    Kit::clear(m_lutRows);
    QWidget* host = m_lutRows->parentWidget();
    const QList<LUTStackEntry>& entries = m_state.lutStack.entries;
    if (entries.isEmpty()) {
        auto* empty = emptyText(u"No LUTs \u2014 tap + to add"_s, host);
        empty->setObjectName(u"lutEmpty"_s);
        m_lutRows->addWidget(empty);
        return;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const LUTStackEntry& entry = entries[i];
        // The buttons and the slider keep this copy of the id, not the index or the entry, since
        // both can be out of date once the stack has changed.
        const QString id = entry.id;
        auto* line = new QWidget(host);
        line->setObjectName(u"lutEntry:"_s + id);
        auto* row = Kit::row(line, QMargins(12, 4, 12, 8), 8);
        auto* enable = iconButton(u"enable"_s, u"Enabled"_s, line);
        setSymbol(enable, entry.enabled ? u"checkmark.circle.fill"_s : u"circle"_s, 11,
                  entry.enabled ? accentBlue() : Kit::grey(0.35));
        connect(enable, &QPushButton::clicked, this, [this, id] { toggleLUT(id); });
        row->addWidget(enable);
        auto* name = Kit::label(entry.lut.name, 11, ORYNFontWeight::regular, Kit::grey(0.82), false, line);
        name->setObjectName(u"name"_s);
        name->setToolTip(entry.lut.name);
        // A long name gives way to the controls in a narrow column.
        name->setMinimumWidth(40);
        row->addWidget(name);
        row->addStretch(1);
        // The getter searches the current stack at each call and gives 0 when the entry is gone.
        // The setter always reports a continuous change, so the steps of one drag can be folded
        // together by the host.
        auto* intensity = new BoundSlider({[this, id] {
                                               for (const LUTStackEntry& e : m_state.lutStack.entries)
                                                   if (e.id == id)
                                                       return e.intensity;
                                               return 0.0;
                                           },
                                           [this, id](const double& value) { setLUTIntensity(id, value, true); }},
                                          0.0, 1.0, line);
        intensity->setObjectName(u"intensity"_s);
        intensity->setStyleSheet(Kit::accentSliderStyleSheet());
        intensity->setAccessibleName(u"Intensity"_s);
        intensity->setFixedWidth(m_placement == Placement::inTab ? 60 : 90);
        intensity->sync();
        row->addWidget(intensity);
        auto* up = iconButton(u"moveUp"_s, u"Move Up"_s, line);
        setSymbol(up, u"arrow.up"_s, 9, Kit::grey(0.4));
        // The first entry cannot go up and the last cannot go down. With three entries, i = 2
        // gives 3 < 3 below, so its down button is disabled.
        up->setEnabled(i > 0);
        connect(up, &QPushButton::clicked, this, [this, id] { moveLUT(id, -1); });
        row->addWidget(up);
        auto* down = iconButton(u"moveDown"_s, u"Move Down"_s, line);
        setSymbol(down, u"arrow.down"_s, 9, Kit::grey(0.4));
        down->setEnabled(i + 1 < entries.size());
        connect(down, &QPushButton::clicked, this, [this, id] { moveLUT(id, 1); });
        row->addWidget(down);
        auto* remove = iconButton(u"remove"_s, u"Remove "_s + entry.lut.name, line);
        setSymbol(remove, u"xmark"_s, 9, Kit::grey(0.4));
        connect(remove, &QPushButton::clicked, this, [this, id] { removeLUT(id); });
        row->addWidget(remove);
        m_lutRows->addWidget(line);
    }
}

void ORYNAdvancedColorPanel::rebuildSecondaryRows()
{
    // Which corrections are unfolded is known only to the rows themselves, so it has to be
    // collected before they are cleared. Otherwise each rebuild, such as after adding a
    // correction, would lose the unfolded state.
    QSet<QString> open;
    for (const SecondaryRow* row : m_secondaryRows->parentWidget()->findChildren<SecondaryRow*>())
        if (row->isExpanded())
            open.insert(row->property("correctionID").toString());
    Kit::clear(m_secondaryRows);
    QWidget* host = m_secondaryRows->parentWidget();
    for (const SecondaryColorCorrection& correction : m_state.secondaries) {
        const QString id = correction.id;
        SecondaryRow::SecondaryRowActions actions;
        // The correction is looked up at each call, because showState can replace the whole state
        // and adding or removing can move the elements. A row whose correction is gone reads a
        // default one.
        actions.get = [this, id] {
            const SecondaryColorCorrection* c = m_state.secondary(id);
            return c ? *c : SecondaryColorCorrection{};
        };
        actions.set = [this, id](const SecondaryColorCorrection& value, bool continuous) {
            SecondaryColorCorrection* c = m_state.secondary(id);
            // Writing back an equal value is not a change and records no step. After a real one
            // the rows are not rebuilt, so the control in use survives.
            if (!c || *c == value)
                return;
            *c = value;
            changed(continuous);
        };
        actions.onRemove = [this, id] { removeSecondary(id); };
        auto* row = new SecondaryRow(std::move(actions), host);
        // The key by which the next rebuild recognises this row when it collects the unfolded
        // ones.
        row->setProperty("correctionID", id);
        if (open.contains(id))
            row->setExpanded(true);
        m_secondaryRows->addWidget(row);
    }
}

} // namespace oryn
