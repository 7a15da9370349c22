/*
 * Clicks and widget updates take separate paths in the collapsible section. A click on its header
 * only writes the flag for the section's key. The flags object then announces the changed key, and
 * a matching section asks its coalescer for a sync, which turns the chevron and shows or hides the
 * body. Sections on the same flags object and key therefore open and close together. The
 * stand-alone header has no such signal: it flips its optional binding and refreshes its own
 * chevron directly.
 */
#include "Views/Components/InspectorSection.h"

#include "Core/Style/InspectorSectionFlags.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oryn {

namespace {

// QAbstractButton leaves paintEvent pure virtual, so a subclass has to paint, here just the hover
// fill behind the child chevron and title. onHover must be set before the pointer can enter,
// because calling an empty std::function throws.
class SectionHeaderButton : public QAbstractButton {
public:
    std::function<void(bool)> onHover;
    QColor background = Qt::transparent;
    using QAbstractButton::QAbstractButton;

protected:
    void enterEvent(QEnterEvent*) override { onHover(true); }
    void leaveEvent(QEvent*) override { onHover(false); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), background);
    }
};

class Rule : public QWidget {
public:
    Rule(QColor color, Qt::Orientation o, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        if (o == Qt::Horizontal)
            setFixedHeight(1);
        else
            setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

} // namespace

ORYNInspectorSection::ORYNInspectorSection(const QString& title, QWidget* parent)
    : ORYNInspectorSection(title, InspectorSectionFlags::shared(), parent)
{
}

// The flags are kept by reference, so they must outlive the section. The key is derived once from
// the title as given, before upper-casing for display.
ORYNInspectorSection::ORYNInspectorSection(const QString& title, InspectorSectionFlags& flags, QWidget* parent)
    : QWidget(parent)
    , m_flags(flags)
    , m_key(InspectorSectionFlags::key(title))
{
    auto* col = vstack(this, 0);
    col->addWidget(new Rule(ZODColor::borderSubtle(), Qt::Horizontal, this));

    auto* header = new SectionHeaderButton(this);
    header->setCursor(Qt::PointingHandCursor);
    auto* row = hstack(header, 4, QMargins(12, 8, 12, 8));
    m_chevron = new SymbolView(QStringLiteral("chevron.right"), 7, ZODColor::textTertiary(), header);
    auto* label = new QLabel(title.toUpper(), header);
    QFont f = ORYNType::uiFont(10, ORYNFontWeight::semibold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(f);
    label->setObjectName(QStringLiteral("sectionTitle"));
    row->addWidget(m_chevron);
    row->addWidget(label);
    row->addStretch(1);
    header->onHover = [this, header, label](bool on) {
        m_hovered = on;
        const QColor fg = on ? ZODColor::textSecondary() : ZODColor::textTertiary();
        m_chevron->setColor(fg);
        PanelKit::styleLook(label, {.normal = {.text = PanelKit::SheetColour::rgbaReal(fg)}});
        header->background = on ? ZODColor::withOpacity(ZODColor::bgHover(), 0.5) : QColor(Qt::transparent);
        header->update();
    };
    // Runs the callback once by hand, since the chevron, title and background get their resting
    // colours there and no leave event has happened yet.
    header->onHover(false);
    connect(header, &QAbstractButton::clicked, this, [this] { m_flags.setExpanded(m_key, !isExpanded()); });
    m_header = header;
    col->addWidget(header);

    m_body = new QWidget(this);
    m_bodyLayout = vstack(m_body, 0, QMargins(12, 0, 12, 12), Qt::AlignTop);
    col->addWidget(m_body);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    // The signal reports changes to other titles' flags too, so the key is compared first. m_sync
    // has to exist before this connection can fire.
    connect(&m_flags, &InspectorSectionFlags::changed, this, [this](const QString& key) {
        if (key == m_key)
            m_sync->request();
    });
    sync();
}

bool ORYNInspectorSection::isExpanded() const
{
    return m_flags.isExpanded(m_key);
}

void ORYNInspectorSection::sync()
{
    const bool open = isExpanded();
    // One right-pointing symbol serves both states: turned by 90 degrees it points down.
    m_chevron->setRotation(open ? 90 : 0);
    m_body->setVisible(open);
}

ORYNInspectorSectionHeader::ORYNInspectorSectionHeader(const QString& title, bool isCollapsible,
                                                       std::optional<Binding<bool>> isExpanded,
                                                       QWidget* trailingContent, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title.toUpper())
    , m_collapsible(isCollapsible)
    , m_expanded(std::move(isExpanded))
{
    const QColor grey = ZODColor::literal(0.38, 0.38, 0.38);
    auto* row = hstack(this, 4, QMargins(12, 8, 12, 4));
    if (m_collapsible) {
        m_chevron = new SymbolView(QString(), 8, grey, this);
        // The fixed width keeps the title from shifting when the symbol switches between right and
        // down.
        m_chevron->setFixedWidth(10);
        row->addWidget(m_chevron);
    }
    auto* label = new QLabel(m_title, this);
    QFont f = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    label->setFont(f);
    PanelKit::styleLook(label, {.normal = {.text = PanelKit::SheetColour::rgbaReal(grey)}});
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    row->addStretch(1);
    if (trailingContent)
        row->addWidget(trailingContent);
    // A header without a chevron or a binding ignores the click. When the bound value changes
    // elsewhere, the owner has to call sync(), as nothing here listens for it.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_collapsible && m_expanded) {
            m_expanded->set(!m_expanded->get());
            sync();
        }
    });
    sync();
}

QString ORYNInspectorSectionHeader::chevronSymbol() const
{
    if (!m_collapsible)
        return {};
    const bool open = m_expanded ? m_expanded->get() : true;
    return open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
}

void ORYNInspectorSectionHeader::sync()
{
    if (m_chevron)
        m_chevron->setSymbol(chevronSymbol());
}

// Overridden only because the base class requires it; the chevron, label and trailing controls
// paint themselves.
void ORYNInspectorSectionHeader::paintEvent(QPaintEvent*)
{
}

QSize ORYNInspectorSectionHeader::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize();
}

} // namespace oryn
