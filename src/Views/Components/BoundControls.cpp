/*
 * Ties Qt input widgets to bindings in both directions: a user's change is written to the binding
 * through a signal or a commit, and `sync` copies the binding's value back into the widget. Each
 * `sync` blocks signals meanwhile, so showing a value never writes it back. The constructors end
 * with a `sync` to show the starting value; later changes from outside need another call.
 */
#include "Views/Components/BoundControls.h"

#include "Core/Style/ZODColor.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>

namespace oryn {

namespace {
// QSlider counts in whole numbers, so a range is cut into this many steps: 0 to 1 moves by 0.0001.
constexpr int kSteps = 10000;
}

BoundSlider::BoundSlider(Binding<double> value, double lower, double upper, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , m_value(std::move(value))
    , m_lower(lower)
    , m_upper(std::max(lower, upper))
{
    setRange(0, kSteps);
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, [this](int pos) { m_value.set(valueAt(pos)); });
    // Brackets a mouse drag, during which tracking sets the value many times.
    connect(this, &QSlider::sliderPressed, this, [this] { m_gesture.begin(); });
    connect(this, &QSlider::sliderReleased, this, [this] { m_gesture.end(); });
    sync();
}

double BoundSlider::valueAt(int position) const
{
    if (m_upper <= m_lower)
        return m_lower;
    // Multiplies as doubles before dividing, so no fraction is lost: between 2 and 6, position
    // 2500 gives 3.
    return m_lower + (m_upper - m_lower) * position / kSteps;
}

int BoundSlider::positionOf(double value) const
{
    // The negated test also catches bounds that are NaN, which lround could not turn into a
    // position.
    if (!(m_upper > m_lower) || std::isnan(value))
        return 0;
    const double f = std::clamp((value - m_lower) / (m_upper - m_lower), 0.0, 1.0);
    return static_cast<int>(std::lround(f * kSteps));
}

void BoundSlider::sync()
{
    // Without the block, rounding would leak into the binding: 0.33333 between 0 and 1 lands on
    // 3333 and would come back as 0.3333.
    const QSignalBlocker block(this);
    setValue(positionOf(m_value.get()));
}

BoundSegmentedPicker::BoundSegmentedPicker(Binding<int> selection, const QStringList& labels, QWidget* parent)
    : QWidget(parent)
    , m_selection(std::move(selection))
    , m_group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setText(labels[i]);
        b->setCheckable(true);
        b->setAutoRaise(true);
        m_group->addButton(b, i);
        row->addWidget(b);
    }
    m_group->setExclusive(true);
    // Toggled, not clicked: the accessibility bus's Toggle checks a segment without a click.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A switch toggles two segments, one off and one on; only the one turned on counts.
        if (checked && id != m_selection.get())
            m_selection.set(id);
    });
    sync();
}

QAbstractButton* BoundSegmentedPicker::segment(int index) const
{
    return m_group->button(index);
}

void BoundSegmentedPicker::sync()
{
    const QSignalBlocker block(m_group);
    // A selection with no matching segment leaves the checked one as it is.
    if (QAbstractButton* b = m_group->button(m_selection.get()))
        b->setChecked(true);
}

BoundMenuPicker::BoundMenuPicker(Binding<int> selection, const QStringList& labels, QWidget* parent)
    : QComboBox(parent)
    , m_selection(std::move(selection))
{
    addItems(labels);
    // Connected after the items are added, because adding the first makes it current and would
    // overwrite the binding with 0.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_selection.set(index);
    });
    sync();
}

void BoundMenuPicker::sync()
{
    const QSignalBlocker block(this);
    setCurrentIndex(m_selection.get());
}

BoundStepper::BoundStepper(Binding<double> value, double lower, double upper, double step, int decimals,
                           QWidget* parent)
    : QDoubleSpinBox(parent)
    , m_value(std::move(value))
{
    setRange(lower, upper);
    setSingleStep(step);
    setDecimals(decimals);
    // Numbers read and print the same everywhere, whatever the user's locale.
    setLocale(QLocale::c());
    // Typing 45 sets the value once, when the entry is finished, not first 4 and then 45.
    setKeyboardTracking(false);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_value.set(v); });
    sync();
}

void BoundStepper::sync()
{
    const QSignalBlocker block(this);
    setValue(m_value.get());
}

BoundToggle::BoundToggle(Binding<bool> value, const QString& label, QWidget* parent)
    : QCheckBox(label, parent)
    , m_value(std::move(value))
{
    connect(this, &QCheckBox::toggled, this, [this](bool on) { m_value.set(on); });
    sync();
}

void BoundToggle::sync()
{
    const QSignalBlocker block(this);
    setChecked(m_value.get());
}

CommitLineEdit::CommitLineEdit(Binding<QString> value, QWidget* parent)
    : QLineEdit(parent)
    , m_value(std::move(value))
{
    sync();
}

void CommitLineEdit::sync()
{
    // Never overwrite what the user is typing.
    if (hasFocus() && isModified())
        return;
    const QSignalBlocker block(this);
    setText(m_value.get());
    setModified(false);
}

void CommitLineEdit::commit()
{
    if (!isModified())
        return;
    // Cleared before the binding is set, so a `sync` that this triggers is not held off, and
    // losing focus later does not commit twice.
    setModified(false);
    const QString t = text();
    m_value.set(t);
    Q_EMIT committed(t);
}

void CommitLineEdit::focusOutEvent(QFocusEvent* event)
{
    commit();
    QLineEdit::focusOutEvent(event);
}

void CommitLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Dropping the flag first lets `sync` past its guard, which brings the bound text back.
        setModified(false);
        sync();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace oryn
