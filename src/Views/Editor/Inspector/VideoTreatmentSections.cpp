// The Video tab's SPATIAL and REDUCE NOISE sections: switches and sliders write the
// treatments model, which sends their command texts; the conform buttons edit the clip.

#include "Core/Store/Inspector/VideoTreatmentsModel.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SliderRow.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace oryn {

namespace {

// Builds both sections once and afterwards only refreshes them. buildSpatial and buildReduceNoise
// lay out their rows through addTreatmentCheck and addTreatmentSlider, which tie a row to a getter
// and a setter of m_treatments and record it in a list. Input goes straight into the model;
// syncTreatments carries state the other way, reading the model to set values, visibility and
// highlights. It walks those lists and dereferences the groups made by both builders, so both have
// to run before it.
constexpr std::pair<const char*, const char*> kMethods[] = {{"smoothcam", "SmoothCam"}, {"inertiacam", "InertiaCam"}};
// An entry's index is also its slot in m_conformButtons, when the buttons are built and again when
// they are styled, so a new mode needs a slot there too. The first string is the id written to and
// compared with the model; the second is the button's text and object name.
constexpr std::pair<const char*, const char*> kConformModes[] = {{"fit", "Fit"}, {"fill", "Fill"}, {"none", "None"}};

const QString kNoHandler =
    QStringLiteral("Clip treatments run in the editor window; this inspector is not part of one");

// Restyles one button of an exclusive row from scratch, so a button that loses the choice drops
// its old fill as well. The bold flag counts only for the chosen button: it then gives white text
// at weight 600, as in the conform row, while the method row passes false and gets the primary
// text colour at weight 400.
void styleTreatmentChoice(QToolButton* choice, bool chosen, const QColor& background, bool bold, int size)
{
    using PanelKit::SheetColour;
    // The unchosen case is tested first, so bold has no say in it: such a button takes the
    // secondary text colour in both rows.
    const SheetColour text = !chosen ? SheetColour::hex(ZODColor::textSecondary())
        : bold                       ? SheetColour::white()
                                     : SheetColour::hex(ZODColor::textPrimary());
    PanelKit::styleLook(choice,
                        {.normal = {.text = text,
                                    .fill = chosen ? SheetColour::hexArgb(background) : SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 4,
                                    .padding = {4, 8},
                                    .fontPx = size,
                                    .weight = chosen && bold ? 600 : 400}});
}

} // namespace

// The row keeps the two member pointers and applies them to m_treatments at each read or write, so
// it holds no copy of the model's value. The label doubles as the object name, so it should stay
// unique among the rows if they are looked up by name.
ORYNCheckRow* ORYNVideoInspector::addTreatmentCheck(const QString& label, bool (VideoTreatmentsModel::*get)() const,
                                                    void (VideoTreatmentsModel::*set)(bool), QWidget* parent,
                                                    QBoxLayout* into)
{
    auto* row = new ORYNCheckRow(label,
                                 // Through std::invoke: GCC 12 with the undefined-behaviour sanitizer builds a
                                 // member-function call on a member of a lambda's `this` wrongly.
                                 {[this, get] { return std::invoke(get, m_treatments); },
                                  [this, set](const bool& on) { std::invoke(set, m_treatments, on); }},
                                 parent);
    row->setObjectName(label);
    styleInspectorCheckBox(row->box());
    into->addWidget(row);
    // Being in this list is what gets the row synced, and disabled with a tooltip while no command
    // handler is there. A row left out would keep the state it was built with.
    m_treatmentChecks.append(row);
    return row;
}

// The range runs from 0 to upper. An empty reset leaves the row without a default value, as for
// the smoothing sliders; the noise and sharpen sliders pass 0.5, the middle of their 0 to 1 range.
// The row holds its own get and set, so callers can pass temporary lambdas.
ORYNSliderRow* ORYNVideoInspector::addTreatmentSlider(const QString& label, std::function<double()> get,
                                                      std::function<void(double)> set, double upper,
                                                      std::optional<double> reset, QWidget* parent, QBoxLayout* into)
{
    ORYNSliderRowOptions options;
    options.defaultValue = reset;
    auto* row = new ORYNSliderRow(label, {std::move(get), [set](const double& v) { set(v); }}, 0, upper, options,
                                  m_scheduler, parent);
    row->setObjectName(label);
    into->addWidget(row);
    m_treatmentSliders.append(row);
    return row;
}

void ORYNVideoInspector::buildSpatial()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("SPATIAL"));
    QBoxLayout* body = s->body();
    addTreatmentCheck(QStringLiteral("Stabilization"), &VideoTreatmentsModel::stabilization,
                      &VideoTreatmentsModel::setStabilization, s, body);
    // Holds the method buttons and the smoothing sliders, so one setVisible call hides both. The
    // Stabilization check stays outside, in the section body, or switching it off would hide the
    // way to switch it on again.
    m_stabilizationGroup = new QWidget(s);
    auto* group = new QVBoxLayout(m_stabilizationGroup);
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(4);
    auto* methods = new QWidget(m_stabilizationGroup);
    methods->setAttribute(Qt::WA_StyledBackground, true);
    // Named first: its own look is a sheet for its name.
    methods->setObjectName(QStringLiteral("methods"));
    PanelKit::styleOwnLook(
        methods, {.normal = {.fill = PanelKit::SheetColour::hex(ZODColor::literal(0.13, 0.13, 0.13)), .radius = 4}});
    auto* m = new QHBoxLayout(methods);
    m->setContentsMargins(0, 0, 0, 0);
    m->setSpacing(0);
    for (size_t i = 0; i < std::size(kMethods); ++i) {
        auto* b = new QToolButton(methods);
        b->setText(QString::fromLatin1(kMethods[i].second));
        // Captured by value in the click handler, which runs long after this loop has ended.
        const QString id = QString::fromLatin1(kMethods[i].first);
        // The click changes the model only. Which button looks chosen is decided in
        // syncTreatments, from the method the model then reports.
        connect(b, &QToolButton::clicked, this, [this, id] { m_treatments->setStabilizationMethod(id); });
        m_methodButtons[i] = b;
        m->addWidget(b);
    }
    auto* methodRow = new QHBoxLayout;
    methodRow->setContentsMargins(12, 0, 0, 0);
    methodRow->addWidget(methods);
    methodRow->addStretch(1);
    group->addLayout(methodRow);
    // A child of the stabilization group, so these rows show only when the group is visible and
    // their own condition holds too.
    m_smoothingRows = new QWidget(m_stabilizationGroup);
    auto* smoothing = new QVBoxLayout(m_smoothingRows);
    smoothing->setContentsMargins(8, 0, 0, 0);
    smoothing->setSpacing(4);
    // The position in this table is the index given to smoothing and setSmoothing, so reordering
    // the rows would make a label drive another value. For i = 2 the slider reads "Scale (Zoom)",
    // runs from 0 to 100 and writes setSmoothing(2, v).
    const std::pair<const char*, double> rows[] = {
        {"Translation Smooth", 10}, {"Rotation Smooth", 10}, {"Scale (Zoom)", 100}};
    for (int i = 0; i < 3; ++i)
        addTreatmentSlider(
            QString::fromLatin1(rows[i].first), [this, i] { return m_treatments->smoothing(i); },
            [this, i](double v) { m_treatments->setSmoothing(i, v); }, rows[i].second, std::nullopt, m_smoothingRows,
            smoothing);
    group->addWidget(m_smoothingRows);
    body->addWidget(m_stabilizationGroup);
    addTreatmentCheck(QStringLiteral("Rolling Shutter"), &VideoTreatmentsModel::rollingShutter,
                      &VideoTreatmentsModel::setRollingShutter, s, body);
    addTreatmentCheck(QStringLiteral("Subject Reframe"), &VideoTreatmentsModel::subjectReframe,
                      &VideoTreatmentsModel::setSubjectReframe, s, body);

    // These buttons are in neither of the two lists, so syncTreatments restyles them but leaves
    // them enabled when there is no command handler.
    auto* conform = new QWidget(s);
    auto* c = new QHBoxLayout(conform);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);
    auto* label = inspectorText(QStringLiteral("Spatial Conform"), 10, ZODColor::textSecondary(), conform,
                                ORYNFontWeight::medium);
    c->addWidget(label);
    auto* modes = new QWidget(conform);
    modes->setObjectName(QStringLiteral("conformModes"));
    modes->setAttribute(Qt::WA_StyledBackground, true);
    PanelKit::styleOwnRoundedBackground(modes, ZODColor::bgHover(), 8);
    auto* row = new QHBoxLayout(modes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (size_t i = 0; i < std::size(kConformModes); ++i) {
        auto* b = new QToolButton(modes);
        b->setText(QString::fromLatin1(kConformModes[i].second));
        b->setObjectName(QString::fromLatin1(kConformModes[i].second));
        const QString id = QString::fromLatin1(kConformModes[i].first);
        connect(b, &QToolButton::clicked, this, [this, id] { m_treatments->setSpatialConformMode(id); });
        m_conformButtons[i] = b;
        row->addWidget(b);
    }
    c->addWidget(modes);
    c->addStretch(1);
    body->addWidget(conform);
}

// Each check is followed by a widget of its own for the sliders that depend on it. Reduce Noise
// and Sharpen can therefore show or hide their sliders independently of each other.
void ORYNVideoInspector::buildReduceNoise()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("REDUCE NOISE"));
    QBoxLayout* body = s->body();
    addTreatmentCheck(QStringLiteral("Reduce Noise"), &VideoTreatmentsModel::reduceNoise,
                      &VideoTreatmentsModel::setReduceNoise, s, body);
    m_noiseRows = new QWidget(s);
    auto* noise = new QVBoxLayout(m_noiseRows);
    noise->setContentsMargins(0, 0, 0, 0);
    noise->setSpacing(4);
    addTreatmentSlider(
        QStringLiteral("Strength"), [this] { return m_treatments->noiseStrength(); },
        [this](double v) { m_treatments->setNoiseStrength(v); }, 1, 0.5, m_noiseRows, noise);
    addTreatmentSlider(
        QStringLiteral("Sharpness"), [this] { return m_treatments->noiseSharpness(); },
        [this](double v) { m_treatments->setNoiseSharpness(v); }, 1, 0.5, m_noiseRows, noise);
    body->addWidget(m_noiseRows);
    addTreatmentCheck(QStringLiteral("Sharpen"), &VideoTreatmentsModel::sharpen, &VideoTreatmentsModel::setSharpen, s,
                      body);
    m_sharpenRows = new QWidget(s);
    auto* sharpen = new QVBoxLayout(m_sharpenRows);
    sharpen->setContentsMargins(0, 0, 0, 0);
    addTreatmentSlider(
        QStringLiteral("Edges"), [this] { return m_treatments->sharpenEdges(); },
        [this](double v) { m_treatments->setSharpenEdges(v); }, 1, 0.5, m_sharpenRows, sharpen);
    body->addWidget(m_sharpenRows);
}

// Pulls the whole state from the model and can be run again at any time after the builders, since
// it sets every property both ways and does not rely on what was shown before.
void ORYNVideoInspector::syncTreatments()
{
    // Texts go to the command handler: without one the controls that send them are off.
    const bool canSend = m_treatments->canSendCommands();
    for (ORYNCheckRow* row : m_treatmentChecks) {
        row->sync();
        row->setEnabled(canSend);
        // The empty text matters: it clears the explanation left from an earlier pass without a
        // handler.
        row->setToolTip(canSend ? QString() : kNoHandler);
    }
    for (ORYNSliderRow* row : m_treatmentSliders)
        row->sync();
    // Disabling the container is enough, because Qt disables the child sliders with it.
    for (QWidget* group : {m_noiseRows, m_sharpenRows}) {
        group->setEnabled(canSend);
        group->setToolTip(canSend ? QString() : kNoHandler);
    }
    m_stabilizationGroup->setVisible(m_treatments->stabilization());
    // With stabilization on and the method "inertiacam", the method buttons show and the sliders
    // do not. With stabilization off this call may still say visible, but the hidden parent keeps
    // the sliders off screen.
    m_smoothingRows->setVisible(m_treatments->stabilizationMethod() == u"smoothcam");
    m_noiseRows->setVisible(m_treatments->reduceNoise());
    m_sharpenRows->setVisible(m_treatments->sharpen());
    // Compares the model's method with each id, so at most one button is highlighted, and none if
    // the model reports an id that is not in the table.
    for (size_t i = 0; i < std::size(kMethods); ++i)
        styleTreatmentChoice(m_methodButtons[i],
                             m_treatments->stabilizationMethod() == QLatin1String(kMethods[i].first),
                             ZODColor::withOpacity(ZODColor::bgSelected(), 0.5), false, 9);
    for (size_t i = 0; i < std::size(kConformModes); ++i)
        styleTreatmentChoice(m_conformButtons[i],
                             m_treatments->spatialConformMode() == QLatin1String(kConformModes[i].first),
                             ZODColor::withOpacity(ZODColor::accent(), 0.85), true, 10);
}

} // namespace oryn
