/*
 * Shows the state of one export as a fixed-width sheet, rebuilt from four inputs: progress, output
 * path, error and a done flag. The constructor and setInputs both store the inputs and then call
 * sync, the one place that turns them into step bar, icon, texts, bar value, buttons and height.
 * An error outranks the done flag in the title, icon and step, whereas the failure text replaces
 * the bar only when both are set. Button clicks go straight to the callbacks given at
 * construction, and nothing here changes the inputs in response.
 */
#include "App/Editor/UI/Sheets/ORYNExportProgressPanel.h"

#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <array>
#include <cmath>

namespace oryn {

namespace {

constexpr int kPanelWidth = 380;
constexpr int kPadding = 24;
// Indexed by step, so the active step numbers 0 to 2 and the digits 1 to 3 in the circles both
// follow this order.
const std::array<QString, 3> kStepLabels{QStringLiteral("Configure"), QStringLiteral("Render"), QStringLiteral("Done")};

using PanelKit::grey;

// The status icon of the header: a tinted circle with one symbol on it.
class ExportStatusIcon : public QWidget {
public:
    explicit ExportStatusIcon(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(36, 36);
    }
    // The three values are replaced together and painted later in one pass, so the circle never
    // shows one state's symbol in another state's colour.
    void set(const QColor& fill, const QString& symbol, const QColor& tint)
    {
        m_fill = fill;
        m_symbol = symbol;
        m_tint = tint;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawEllipse(QRectF(rect()));
        OrynSymbols::paint(p, QRectF(rect()), m_symbol, 16, m_tint);
    }

private:
    QColor m_fill;
    QString m_symbol;
    QColor m_tint;
};

} // namespace

/// The Configure → Render → Done bar: circles with a number, a check or a cross,
/// labels, and connectors that take the width the steps leave. Moves between
/// states over 0.3 s.
class ExportProgressStepBar : public QWidget {
public:
    explicit ExportProgressStepBar(QWidget* parent)
        : QWidget(parent)
        , m_fade(new QVariantAnimation(this))
    {
        setFixedHeight(20);
        m_fade->setDuration(300);
        m_fade->setEasingCurve(QEasingCurve::InOutQuad);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        // The animated value is not passed on here; each tick just asks for a repaint, and
        // paintEvent reads the current value itself.
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    // Unchanged inputs return early, so the frequent progress updates during a render neither
    // repaint the bar nor restart its fade.
    void set(int active, bool failed, bool done)
    {
        if (active == m_active && failed == m_failed && done == m_done)
            return;
        // Has to be taken before m_done is overwritten below, or the change could no longer be
        // seen.
        const bool doneChanged = done != m_done;
        m_active = active;
        m_failed = failed;
        m_done = done;
        // The fade runs when the done flag flips, in either direction, and is skipped while the
        // bar is not on screen, where it would play unseen.
        if (doneChanged && isVisible())
            m_fade->start();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // An animation that has never run still reports its start value 0, which would leave the
        // bar dimmed. The value therefore counts only while running, and at rest the bar is fully
        // opaque. During a fade the opacity climbs from 0.4 to 1.0; halfway it is 0.7.
        const double appear = m_fade->state() == QAbstractAnimation::Running ? m_fade->currentValue().toDouble() : 1.0;
        p.setOpacity(0.4 + 0.6 * appear);
        const QFont regular = ORYNType::systemFont(10);
        const QFont strong = ORYNType::systemFont(10, ORYNFontWeight::semibold);
        std::array<double, 3> widths{};
        double fixed = 0;
        for (int i = 0; i < 3; ++i) {
            // A step takes an 18 px circle, an 8 px gap and its label. The label is measured in
            // the font it will be drawn in, as the semibold active one is usually wider than the
            // regular one.
            widths[i] = 18 + 8 + QFontMetricsF(i == m_active ? strong : regular).horizontalAdvance(kStepLabels[i]);
            fixed += widths[i];
        }
        // The room left over is split between the two connectors. With a bar 332 wide and steps
        // adding up to 232, each gets 50. If the steps alone exceed the width, this is 0 and they
        // follow one another without a gap.
        const double connector = std::max(0.0, (width() - fixed) / 2.0);
        const double mid = height() / 2.0;
        double x = 0;
        for (int i = 0; i < 3; ++i) {
            const QRectF circle(x, mid - 9, 18, 18);
            p.setPen(Qt::NoPen);
            // Steps up to and including the active one are filled with the accent colour. On
            // failure the active step is -1, so no circle, label or connector counts as reached.
            p.setBrush(i <= m_active ? ZODColor::accent() : grey(0.22));
            p.drawEllipse(circle);
            if (m_failed && i == m_active + 1) {
                OrynSymbols::paint(p, circle, QStringLiteral("xmark"), 8, ZODColor::textPrimary());
            } else if (i >= m_active && !m_done) {
                p.setFont(ORYNType::systemFont(9, ORYNFontWeight::bold));
                p.setPen(i == m_active ? QColor(Qt::white) : grey(0.45));
                p.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
            } else {
                // While rendering (active 1) this gives circle 0 its check; after a successful end
                // (active 2, done) all three circles get one.
                OrynSymbols::paint(p, circle, QStringLiteral("checkmark"), 8, ZODColor::textPrimary());
            }
            p.setFont(i == m_active ? strong : regular);
            p.setPen(i <= m_active ? ZODColor::textPrimary() : grey(0.38));
            // The offset of 26 is the circle plus gap counted into the width above; the two must
            // change together.
            p.drawText(QRectF(x + 26, 0, widths[i] - 26, height()), Qt::AlignVCenter | Qt::AlignLeft, kStepLabels[i]);
            x += widths[i];
            if (i < 2) {
                // The line stops 4 px short of the step on either side, so a 50 px connector draws
                // 42 px. At 8 px or less nothing is drawn, but x still advances by the full
                // connector.
                const double span = connector - 8;
                if (span > 0) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(i < m_active ? ZODColor::accent() : grey(0.22));
                    p.drawRect(QRectF(x + 4, mid - 0.75, span, 1.5));
                }
                x += connector;
            }
        }
    }

private:
    QVariantAnimation* m_fade;
    int m_active = 1;
    bool m_failed = false;
    bool m_done = false;
};

// Builds every widget once with empty texts; sync fills them at the end. Later updates change or
// hide these same widgets and create no new ones.
ORYNExportProgressPanel::ORYNExportProgressPanel(double progress, std::optional<QString> outputURL,
                                                 std::optional<QString> errorMessage, bool isDone,
                                                 std::function<void()> onReveal, std::function<void()> onDismiss,
                                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ORYNExportProgressPanel"));
    setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(20);

    m_steps = new ExportProgressStepBar(this);
    column->addWidget(m_steps);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_icon = new ExportStatusIcon(this);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title =
        EditorChrome::label({}, ORYNType::systemFont(15, ORYNFontWeight::semibold), ZODColor::textPrimary(), this);
    m_file = EditorChrome::label({}, ORYNType::systemFont(11), ZODColor::textSecondary(), this);
    titles->addWidget(m_title);
    titles->addWidget(m_file);
    header->addLayout(titles, 1);
    column->addLayout(header);

    // The bar and its status row share one container, so sync can swap them for the error text
    // with a single visibility change.
    m_barSection = new QWidget(this);
    auto* barColumn = new QVBoxLayout(m_barSection);
    barColumn->setContentsMargins(0, 0, 0, 0);
    barColumn->setSpacing(8);
    m_bar = new QProgressBar(m_barSection);
    // The bar counts in thousandths, which makes it move more finely than the whole percentages
    // beside it.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    barColumn->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    m_status = EditorChrome::label({}, ORYNType::systemFont(11), ZODColor::textSecondary(), m_barSection);
    m_percent = EditorChrome::label({}, ORYNType::systemFont(11, ORYNFontWeight::semibold, true),
                                    ZODColor::textPrimary(), m_barSection);
    row->addWidget(m_status);
    row->addStretch(1);
    row->addWidget(m_percent);
    barColumn->addLayout(row);
    column->addWidget(m_barSection);

    m_errorText = EditorChrome::label({}, ORYNType::systemFont(11), ZODColor::withOpacity(ZODColor::red(), 0.85), this);
    m_errorText->setWordWrap(true);
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_errorText);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Both callbacks are moved into their buttons and the panel keeps no copy, so setInputs cannot
    // replace them.
    m_reveal = EditorChrome::flatButton(QStringLiteral("Show in File Manager"),
                                        ORYNType::systemFont(11, ORYNFontWeight::semibold), ZODColor::accent(),
                                        Qt::transparent, 4, 0, 2, std::move(onReveal), Qt::transparent, this);
    m_dismiss =
        EditorChrome::flatButton(QStringLiteral("Cancel"), ORYNType::systemFont(11, ORYNFontWeight::semibold),
                                 Qt::white, ZODColor::accent(), 5, 12, 3, std::move(onDismiss), Qt::transparent, this);
    buttons->addWidget(m_reveal);
    buttons->addStretch(1);
    buttons->addWidget(m_dismiss);
    column->addLayout(buttons);

    // The inputs are stored only now because sync touches all the widgets made above, and must not
    // run before they exist.
    m_progress = progress;
    m_outputURL = std::move(outputURL);
    m_error = std::move(errorMessage);
    m_done = isDone;
    sync();
}

// Replaces all four inputs, so a caller passes the complete state each time. An empty errorMessage
// clears an earlier failure, and the panel goes back to rendering or done.
void ORYNExportProgressPanel::setInputs(double progress, std::optional<QString> outputURL,
                                        std::optional<QString> errorMessage, bool isDone)
{
    m_progress = progress;
    m_outputURL = std::move(outputURL);
    m_error = std::move(errorMessage);
    m_done = isDone;
    sync();
}

int ORYNExportProgressPanel::activeStep(const std::optional<QString>& errorMessage, bool isDone)
{
    // The error is tested first: a failed export that is also done gives -1, not 2.
    if (errorMessage)
        return -1;
    return isDone ? 2 : 1;
}

QString ORYNExportProgressPanel::percentText(double progress)
{
    // Truncating keeps "100%" from appearing early, as rounding 0.999 would do. Infinity, or an
    // overflow in the multiplication, ends in "0%" just as NaN does.
    const double whole = std::trunc(progress * 100.0);
    if (!std::isfinite(whole))
        return QStringLiteral("0%");
    // Converting a double outside the range of qint64 is undefined, so huge values are limited
    // first.
    return QString::number(qint64(std::clamp(whole, -1e15, 1e15))) + u'%';
}

QString ORYNExportProgressPanel::titleText() const
{
    return m_title->text();
}

QString ORYNExportProgressPanel::fileLineText() const
{
    // sync sets a tooltip only when the name was shortened, so a non-empty one holds the whole
    // name and an empty one means the label already does.
    return m_file->toolTip().isEmpty() ? m_file->text() : m_file->toolTip();
}

QString ORYNExportProgressPanel::statusText() const
{
    // isHidden reports what sync asked for, so this also answers correctly before the panel itself
    // is shown; isVisible would be false then.
    return m_barSection->isHidden() ? m_errorText->text() : m_status->text();
}

QString ORYNExportProgressPanel::percentLabelText() const
{
    return m_percent->text();
}

// Derives everything shown from the stored inputs, with no memory of the previous state.
// Visibility and texts are set first, because the height computed at the end depends on them.
void ORYNExportProgressPanel::sync()
{
    const bool failed = m_error.has_value();
    const bool complete = m_done && !failed;
    const int active = activeStep(m_error, m_done);
    m_steps->set(active, failed, m_done);

    // The icon's type is local to this file, so the member is a plain QWidget. The cast holds as
    // long as the constructor puts an ExportStatusIcon there.
    auto* icon = static_cast<ExportStatusIcon*>(m_icon);
    if (failed)
        icon->set(ZODColor::withOpacity(ZODColor::red(), 0.2), QStringLiteral("xmark.circle"), PanelKit::systemRed());
    else if (m_done)
        icon->set(ZODColor::withOpacity(ZODColor::accent(), 0.15), QStringLiteral("checkmark.circle.fill"),
                  PanelKit::systemGreen());
    else
        icon->set(ZODColor::withOpacity(ZODColor::accent(), 0.15), QStringLiteral("arrow.up.forward.app"),
                  ZODColor::accent());

    m_title->setText(failed       ? QStringLiteral("Export Failed")
                         : m_done ? QStringLiteral("Export Complete")
                                  : QStringLiteral("Exporting\u2026"));
    // One line, shortened in the middle; the whole name stays in the tooltip.
    const QString name =
        m_outputURL ? ShownText::escaped(QFileInfo(*m_outputURL).fileName()) : QStringLiteral("export");
    // Width left for the name: 380 less 48 of padding, 36 for the icon and 12 of spacing, which is
    // 284. It repeats the constructor's header measures and must follow them.
    const int room = kPanelWidth - 2 * kPadding - 36 - 12;
    const QString shown = QFontMetrics(m_file->font()).elidedText(name, Qt::ElideMiddle, room);
    m_file->setText(shown);
    m_file->setToolTip(shown == name ? QString() : name);

    // While rendering the bar shows, even should an error already be known.
    const bool showError = m_done && failed;
    m_barSection->setVisible(!showError);
    m_errorText->setVisible(showError);
    m_errorText->setText(showError ? ShownText::escaped(*m_error, ShownText::kMessageBound) : QString());
    const QColor tint = complete ? ZODColor::green() : ZODColor::accent();
    PanelKit::styleProgressLook(m_bar, PanelKit::SheetColour::hex(grey(0.22)), PanelKit::SheetColour::hex(tint), 3);
    // A successful end fills the bar whatever the last progress was. Otherwise the value is held
    // to 0 to 1, and NaN or infinity counts as 0 so that the rounding below gets a usable number.
    const double shownProgress = complete ? 1.0 : (std::isfinite(m_progress) ? std::clamp(m_progress, 0.0, 1.0) : 0.0);
    // A progress of 0.4567 sets 457 of 1000, while the label reads "45%".
    m_bar->setValue(int(std::lround(shownProgress * 1000)));
    m_status->setText(complete ? QStringLiteral("Finished successfully") : QStringLiteral("Encoding video\u2026"));
    m_percent->setText(complete ? QStringLiteral("100%") : percentText(m_progress));
    QPalette pal = m_percent->palette();
    pal.setColor(QPalette::WindowText, complete ? ZODColor::green() : ZODColor::textPrimary());
    m_percent->setPalette(pal);

    m_reveal->setVisible(complete);
    m_dismiss->setText(m_done ? QStringLiteral("Done") : QStringLiteral("Cancel"));
    // Cancel stays disabled until 1% is reached: 0.005 leaves it off, 0.01 turns it on, and NaN
    // compares false and leaves it off. Once done, the button works regardless of progress.
    m_dismiss->setEnabled(m_done || m_progress >= 0.01);
    m_dismiss->updateGeometry();
    // The width is fixed; the height follows the content (a long error wraps).
    layout()->activate();
    setFixedHeight(layout()->hasHeightForWidth() ? layout()->heightForWidth(kPanelWidth)
                                                 : layout()->sizeHint().height());
}

void ORYNExportProgressPanel::paintEvent(QPaintEvent*)
{
    PanelKit::paintSheetSurface(*this);
}

} // namespace oryn
