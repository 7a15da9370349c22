/*
 * Lists the results of an export check and lets the user go on, go back or start a fix. The
 * constructor builds the whole sheet from the issue list, and nothing rebuilds it later, so a
 * changed list needs a new sheet. The worst severity present decides the header's colour and
 * summary, and a single error also turns the main button from continuing into cancelling. The
 * rows, with their optional fix buttons, come from issueRow, and the static helpers derive texts
 * and colours from the list alone.
 */
#include "App/Editor/UI/Sheets/ORYNExportReadinessSheet.h"

#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace {

using Severity = ExportReadinessChecker::Severity;

constexpr int kSheetWidth = 420;
constexpr int kListMaxHeight = 300;

// Returns a label showing the symbol as a fixed pixmap, owned by the given parent. The colour is
// baked in, so a different one needs a new pixmap.
QLabel* symbolLabel(const QString& symbol, double size, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(parent);
    // Drawn for a high-density screen, so it stays sharp wherever the sheet shows.
    l->setPixmap(OrynSymbols::pixmap(symbol, size, color, std::max<qreal>(2.0, l->devicePixelRatioF())));
    return l;
}

QString severitySymbol(Severity severity)
{
    switch (severity) {
    case Severity::ok: return QStringLiteral("checkmark.circle.fill");
    case Severity::warning: return QStringLiteral("exclamationmark.triangle.fill");
    case Severity::error: return QStringLiteral("xmark.circle.fill");
    }
    // Reached only by a value outside the three enumerators; the cases above have no default,
    // which lets compilers warn when a new severity is left out.
    return {};
}

qsizetype countOf(const QList<ExportReadinessChecker::Issue>& issues, Severity severity)
{
    return std::count_if(issues.begin(), issues.end(), [severity](const auto& i) { return i.severity == severity; });
}

} // namespace

// The callbacks are stored before any row is made. onCancel is kept as a member because the Cancel
// button, the fix buttons and, with errors present, the main button all use it.
ORYNExportReadinessSheet::ORYNExportReadinessSheet(QList<ExportReadinessChecker::Issue> issues,
                                                   std::function<void()> onContinue, std::function<void()> onCancel,
                                                   std::function<void(const QString&)> onFixAction, QWidget* parent)
    : QWidget(parent)
    , m_issues(std::move(issues))
    , m_onCancel(std::move(onCancel))
    , m_onFix(std::move(onFixAction))
{
    setObjectName(QStringLiteral("ORYNExportReadinessSheet"));
    setFixedWidth(kSheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(12);
    header->addWidget(symbolLabel(QStringLiteral("checkmark.shield.fill"), 18, overallSeverityColor(m_issues), this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(EditorChrome::label(QStringLiteral("Export Readiness Check"),
                                          ORYNType::systemFont(13, ORYNFontWeight::semibold), ZODColor::textPrimary(),
                                          this));
    m_summary =
        EditorChrome::label(overallSummary(m_issues), ORYNType::systemFont(11), ZODColor::textSecondary(), this);
    // The summary wraps inside the fixed sheet width instead of being cut off.
    m_summary->setWordWrap(true);
    titles->addWidget(m_summary);
    header->addLayout(titles, 1);
    column->addLayout(header);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < m_issues.size(); ++i) {
        rows->addWidget(issueRow(m_issues[i], list));
        // The dividers, inset by 40, go between rows, and the last row gets none. The test
        // compares ids, not positions, so it relies on ids being unique in the list. With no
        // issues the loop never runs, so last() is not called on an empty list.
        if (m_issues[i].id != m_issues.last().id) {
            auto* indent = new QHBoxLayout;
            indent->setContentsMargins(40, 0, 0, 0);
            indent->addWidget(PanelKit::divider(ZODColor::borderSubtle(), list));
            rows->addLayout(indent);
        }
    }
    // Takes up any spare height, so the rows stay at their own height at the top instead of being
    // spread out.
    rows->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bar does not stop scrolling: a list taller than the limit can still be moved with
    // the wheel.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    // The list was made without a parent; from here the scroll area owns and deletes it.
    scroll->setWidget(list);
    // Pinned to the sheet width, the same one used to measure the height below, so the text wraps
    // on screen as it was measured.
    list->setFixedWidth(kSheetWidth);
    // Wrapped details make a row taller at this width than its plain size says.
    const int listHeight = rows->hasHeightForWidth() ? rows->heightForWidth(kSheetWidth) : list->sizeHint().height();
    // A short list gets exactly its own height and a long one is capped: rows adding up to 180
    // give 180, while 450 gives 300 and scrolls.
    scroll->setFixedHeight(std::min(kListMaxHeight, listHeight));
    column->addWidget(scroll);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    m_cancel = EditorChrome::flatButton(QStringLiteral("Cancel"), ORYNType::systemFont(12), ZODColor::textSecondary(),
                                        Qt::transparent, 4, 4, 4, m_onCancel, Qt::transparent, this);
    footer->addWidget(m_cancel);
    footer->addStretch(1);
    // One error is enough to block continuing. Warnings alone do not, so the button then still
    // leads to the export.
    const bool hasErrors = countOf(m_issues, Severity::error) > 0;
    // With errors, "Fix Issues" runs the cancel callback, and onContinue is not connected to
    // anything. m_onCancel is copied here and not moved, since the fix buttons read the member
    // later.
    m_primary =
        EditorChrome::flatButton(hasErrors ? QStringLiteral("Fix Issues") : QStringLiteral("Continue to Export"),
                                 ORYNType::systemFont(12, ORYNFontWeight::semibold),
                                 hasErrors ? severityColor(Severity::error) : ZODColor::accent(), ZODColor::bgHover(),
                                 8, 16, 8, hasErrors ? m_onCancel : std::move(onContinue), Qt::transparent, this);
    footer->addWidget(m_primary);
    column->addLayout(footer);
}

// Builds one row: icon, title over wrapped detail, and a button if the issue offers a fix. It also
// appends that button to m_fixes, which therefore follows row order but skips rows without a fix:
// if just rows 0 and 2 have one, m_fixes[1] belongs to row 2.
QWidget* ORYNExportReadinessSheet::issueRow(const ExportReadinessChecker::Issue& issue, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    auto* icon = symbolLabel(severitySymbol(issue.severity), 14, severityColor(issue.severity), row);
    // A fixed column keeps the titles aligned although the symbols differ in width.
    icon->setFixedWidth(20);
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setContentsMargins(0, 1, 0, 0);
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Titles and details pass through the escaping with a length bound before they reach a label,
    // so raw issue text is not shown directly.
    texts->addWidget(EditorChrome::label(ShownText::escaped(issue.title, ShownText::kMessageBound),
                                         ORYNType::systemFont(11, ORYNFontWeight::semibold), ZODColor::textPrimary(),
                                         row));
    auto* detail = EditorChrome::label(ShownText::escaped(issue.detail, ShownText::kMessageBound),
                                       ORYNType::systemFont(10), ZODColor::textSecondary(), row);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    if (issue.fixLabel) {
        // Copied so that the click handler owns its text and does not depend on the issue
        // reference, which ends with this call. The same text is the button's caption and the
        // argument that tells onFix which fix was chosen, so rewording a label also changes what
        // the callback receives.
        const QString label = *issue.fixLabel;
        auto* fix = EditorChrome::flatButton(
            label, ORYNType::systemFont(10, ORYNFontWeight::semibold), ZODColor::accent(), ZODColor::bgHover(), 4, 8, 4,
            [this, label] {
                // The fix runs first; the sheet then closes as a Cancel would.
                if (m_onFix)
                    m_onFix(label);
                // Runs even when no fix callback was given, so a click on a fix button still ends
                // in the cancel path.
                if (m_onCancel)
                    m_onCancel();
            },
            Qt::transparent, row);
        // Without a fixed policy the button could be stretched by the layout; this keeps it at its
        // own size beside a tall, wrapped detail.
        fix->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        line->addWidget(fix, 0, Qt::AlignTop);
        m_fixes.append(fix);
    }
    return row;
}

// Errors hide warnings: with 2 errors and 3 warnings the sentence mentions just the 2 errors. An
// empty list, or one with nothing but ok entries, counts as passed.
QString ORYNExportReadinessSheet::overallSummary(const QList<ExportReadinessChecker::Issue>& issues)
{
    const qsizetype errors = countOf(issues, Severity::error);
    const qsizetype warnings = countOf(issues, Severity::warning);
    if (errors > 0)
        return CountText::of(errors, u"error") + QStringLiteral(" must be resolved before export.");
    if (warnings > 0)
        return CountText::of(warnings, u"warning") + QStringLiteral(" \u2014 you can continue or fix first.");
    return QStringLiteral("All checks passed. Ready to export.");
}

QColor ORYNExportReadinessSheet::severityColor(ExportReadinessChecker::Severity severity)
{
    switch (severity) {
    case Severity::ok: return ZODColor::literal(0.20, 0.75, 0.35);
    case Severity::warning: return ZODColor::literal(0.95, 0.72, 0.10);
    case Severity::error: return ZODColor::literal(0.85, 0.25, 0.25);
    }
    // An out-of-range severity yields an invalid QColor.
    return {};
}

// Uses the same precedence as overallSummary, error before warning before ok, so the header's
// colour and sentence agree. Change the two together.
QColor ORYNExportReadinessSheet::overallSeverityColor(const QList<ExportReadinessChecker::Issue>& issues)
{
    if (countOf(issues, Severity::error) > 0)
        return severityColor(Severity::error);
    if (countOf(issues, Severity::warning) > 0)
        return severityColor(Severity::warning);
    return severityColor(Severity::ok);
}

QString ORYNExportReadinessSheet::summaryText() const
{
    return m_summary->text();
}

void ORYNExportReadinessSheet::paintEvent(QPaintEvent*)
{
    PanelKit::paintSheetSurface(*this);
}

} // namespace oryn
