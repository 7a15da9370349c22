#include "Views/Settings/SettingsView.h"

#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/Settings/SettingsWindowModel.h"
#include "Core/Style/ORYNAppearance.h"
#include "Core/Style/PerformanceHUD.h"
#include "Core/Style/ZODColor.h"
#include "Theme/EditorTheme.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Settings/SettingsSections.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oryn {

namespace {

// One sidebar row: the category's symbol and title, highlighted while current.
class CategoryRow : public QAbstractButton {
public:
    CategoryRow(SettingsCategory category, QWidget* parent)
        : QAbstractButton(parent)
        , m_category(category)
    {
        setObjectName(QStringLiteral("settingsCategory"));
        setText(rawValue(category));
        setAccessibleName(rawValue(category));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(30);
        setCheckable(true);
    }
    SettingsCategory category() const { return m_category; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool current = isChecked();
        if (current) {
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::withOpacity(ZODColor::accent(), 0.15));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const QColor tint = current ? ZODColor::accent() : ZODColor::textSecondary();
        OrynSymbols::paint(p, QRectF(10, 0, 16, height()), SettingsSections::icon(m_category), 12, tint);
        QFont font = ORYNType::systemFont(12, current ? ORYNFontWeight::semibold : ORYNFontWeight::regular);
        p.setFont(font);
        p.setPen(current ? ZODColor::textPrimary() : ZODColor::textSecondary());
        p.drawText(QRectF(34, 0, width() - 40, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    SettingsCategory m_category;
};

} // namespace

SettingsView::SettingsView(SettingsViewContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    // The sheet is always dark, whatever the editor's theme: it builds, rebuilds
    // and paints in the dark scheme.
    const ZODColor::SchemeScope dark(EditorColorScheme::dark);
    EditorTheme::keepScheme(this, EditorColorScheme::dark);
    setObjectName(QStringLiteral("SettingsView"));
    setFixedSize(820, 540);
    setAttribute(Qt::WA_StyledBackground, false);
    auto* split = PanelKit::row(this, {}, 0);

    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("settingsSidebar"));
    sidebar->setFixedWidth(220);
    auto* side = PanelKit::column(sidebar, {12, 12, 12, 12}, 8);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(4, 0, 0, 0);
    head->addWidget(PanelKit::label(QStringLiteral("Settings"), 14, ORYNFontWeight::semibold, ZODColor::textPrimary()));
    head->addStretch(1);
    m_close = EditorChrome::symbolButton(
        QStringLiteral("xmark"), 11, ZODColor::textSecondary(), QStringLiteral("Close"),
        [this] {
            if (m_context.dismiss)
                m_context.dismiss();
        },
        sidebar);
    m_close->setObjectName(QStringLiteral("settingsClose"));
    m_close->setFixedSize(24, 24);
    head->addWidget(m_close);
    side->addLayout(head);
    auto* list = new QWidget;
    auto* rows = PanelKit::column(list, {}, 4);
    for (SettingsCategory category : allCases<SettingsCategory>()) {
        auto* row = new CategoryRow(category, list);
        connect(row, &QAbstractButton::clicked, this, [this, category] { m_context.window->select(category); });
        rows->addWidget(row);
        m_categoryButtons.append(row);
    }
    rows->addStretch(1);
    auto* listScroll = PanelKit::scrollArea(list, sidebar);
    listScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sidebar's own shade shows through; a scroll area fills its content otherwise.
    list->setAutoFillBackground(false);
    side->addWidget(listScroll, 1);
    split->addWidget(sidebar);
    split->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this, Qt::Vertical));

    auto* detail = new QWidget(this);
    auto* column = PanelKit::column(detail, {}, 0);
    auto* header = new QWidget(detail);
    auto* headRow = PanelKit::row(header, {24, 14, 24, 14}, 8);
    m_symbol = new SymbolView(QStringLiteral("person.crop.circle"), 14, ZODColor::accent(), header);
    headRow->addWidget(m_symbol);
    m_title = PanelKit::label({}, 15, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, header);
    m_title->setObjectName(QStringLiteral("settingsDetailTitle"));
    headRow->addWidget(m_title);
    headRow->addStretch(1);
    column->addWidget(header);
    column->addWidget(PanelKit::divider(ZODColor::border(), detail));
    m_scroll = PanelKit::scrollArea(new QWidget, detail);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);
    split->addWidget(detail, 1);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(m_context.window, &SettingsWindowModel::changed);
    if (m_context.accounts)
        m_sync->observe(m_context.accounts, &AccountStore::changed);
    if (m_context.learning)
        m_sync->observe(m_context.learning, &LearningModuleStore::changed);
    if (m_context.appearance)
        m_sync->observe(m_context.appearance, &ORYNAppearance::changed);
    if (m_context.hud)
        m_sync->observe(m_context.hud, &PerformanceHUD::changed);
    sync();
}

SettingsView::~SettingsView() = default;

void SettingsView::refresh()
{
    m_sync->request();
}

void SettingsView::syncNow()
{
    m_sync->request();
    m_sync->flush();
}

QAbstractButton* SettingsView::categoryButton(SettingsCategory category) const
{
    const qsizetype i = allCases<SettingsCategory>().indexOf(category);
    return i >= 0 && i < m_categoryButtons.size() ? m_categoryButtons[i] : nullptr;
}

void SettingsView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::bgPanel());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // The sidebar sits on the deeper shade, as the editor's sidebar does.
    QPainterPath side;
    side.addRoundedRect(QRectF(0.5, 0.5, 220, height() - 1), 12, 12);
    p.setClipPath(side);
    p.fillRect(QRectF(0, 0, 220, height()), ZODColor::bgDeep());
}

void SettingsView::sync()
{
    const ZODColor::SchemeScope dark(EditorColorScheme::dark);
    const SettingsCategory category = m_context.window->category();
    for (QAbstractButton* button : std::as_const(m_categoryButtons)) {
        button->setChecked(static_cast<CategoryRow*>(button)->category() == category);
        button->update();
    }
    m_symbol->setSymbol(SettingsSections::icon(category));
    m_title->setText(rawValue(category));

    // Keeps the reader's place when the same section is drawn again after a click.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    const bool sameCategory = m_section && m_section->property("category").toString() == rawValue(category);
    auto* holder = new QWidget;
    auto* inner = PanelKit::column(holder, {24, 24, 24, 24}, 0);
    QWidget* section = buildSection(category);
    section->setProperty("category", rawValue(category));
    inner->addWidget(section);
    inner->addSpacing(24);
    inner->addStretch(1);
    m_scroll->setWidget(holder); // deletes the previous section
    holder->setAutoFillBackground(false);
    m_section = section;
    if (sameCategory && m_scroll->verticalScrollBar())
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* SettingsView::buildSection(SettingsCategory category)
{
    SettingsSections::Refresh again = [this] { refresh(); };
    switch (category) {
    case SettingsCategory::account: return SettingsSections::account(m_context, again, nullptr);
    case SettingsCategory::performance: return SettingsSections::performance(m_context, again, nullptr);
    case SettingsCategory::layout: return SettingsSections::layout(m_context, again, nullptr);
    case SettingsCategory::theme: return SettingsSections::theme(m_context, again, nullptr);
    case SettingsCategory::ai: return SettingsSections::ai(m_context, again, nullptr);
    case SettingsCategory::shortcuts: return SettingsSections::shortcuts(m_context, nullptr);
    case SettingsCategory::privacy: return SettingsSections::privacy(m_context, again, nullptr);
    case SettingsCategory::help: return SettingsSections::help(m_context, again, nullptr);
    case SettingsCategory::about: return SettingsSections::about(nullptr);
    }
    return new QWidget;
}

} // namespace oryn
