// The AI tab's B-roll, clip action, object tracker, draft and export sections.

#include "Views/Panels/AI/Inspector/ORYNAIInspectorTab.h"

#include "AI/Inspector/AIInspectorTabModel.h"
#include "Actions/Handlers/DraftReviewCallbacks.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/Inspector/AIInspectorTabKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = AIInspectorTabKit;
using namespace Qt::StringLiterals;

namespace {

// Returns the row widget and hands its layout back through the pointer. The pointer is overwritten
// on each call, so a caller may reuse one variable for successive rows, provided it has finished
// filling the earlier row.
QWidget* rowWidget(QWidget* parent, QHBoxLayout** layout, int spacing = 8, QMargins margins = {})
{
    auto* w = new QWidget(parent);
    *layout = PanelKit::row(w, margins, spacing);
    return w;
}

// Look for link-like buttons: no fill is set and the horizontal padding is zero, so the text lines
// up with the labels around it. Callers add a symbol to the returned copy where they need one.
AITabButtonLook plainLook(const QColor& text, double size, ORYNFontWeight weight = ORYNFontWeight::regular)
{
    AITabButtonLook look;
    look.textColor = text;
    look.textSize = size;
    look.weight = weight;
    look.hPad = 0;
    look.vPad = 2;
    return look;
}

} // namespace

// ---- B-roll

QWidget* ORYNAIInspectorTab::brollContent(QWidget* parent)
{
    // With no long shots the loop adds nothing, and the column still shows its heading and the
    // insert button.
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 4, &col);
    col->addWidget(Kit::text(u"Long shots where B-roll would improve pacing:"_s, 9, ZODColor::textDisabled(), w,
                             ORYNFontWeight::regular, true));
    // The click handlers below capture this raw pointer, so the model has to outlive the widgets
    // built here. The same holds for the other sections of the tab.
    AIInspectorTabModel* model = m_model.get();
    for (const AILongShotRow& shot : model->longShotRows()) {
        auto* row = new QWidget(w);
        // The shot's index goes into the object names of both the row and its seek button, so they
        // can be looked up as a pair.
        row->setObjectName(u"longShot_%1"_s.arg(shot.index));
        row->setAttribute(Qt::WA_StyledBackground, true);
        PanelKit::styleOwnLook(row, {.normal = {.fill = ZODColor::withOpacity(ZODColor::bgHover(), 0.5), .radius = 4}});
        auto* h = PanelKit::row(row, QMargins(8, 4, 8, 4), 8);
        h->addWidget(Kit::symbol(u"film.stack"_s, 9, ZODColor::withOpacity(ZODColor::aiPurple(), 0.7), row));
        QVBoxLayout* lines = nullptr;
        QWidget* text = Kit::column(row, 1, &lines);
        lines->addWidget(Kit::text(shot.timeText, 9, ZODColor::textPrimary(), text, ORYNFontWeight::medium));
        // An untagged shot gets a single line rather than an empty label below its time.
        if (!shot.tagsText.isEmpty())
            lines->addWidget(Kit::text(shot.tagsText, 8, ZODColor::textDisabled(), text));
        h->addWidget(text, 1);
        // The shot is captured by value: the loop reference is gone by the time of a click, and
        // the copy keeps the seek target that this row displays.
        AITabButton* seek = Kit::button(u"seek_%1"_s.arg(shot.index), u"Seek"_s,
                                        plainLook(ZODColor::accent(), 8, ORYNFontWeight::semibold), row,
                                        [model, shot] { model->seekToShot(shot); });
        // Keeps the button no wider than its hint, so the text column, added with stretch 1, takes
        // the remaining width.
        seek->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        h->addWidget(seek);
        col->addWidget(row);
    }
    AITabButtonLook insert = plainLook(ZODColor::aiPurple(), 9, ORYNFontWeight::semibold);
    insert.symbol = u"plus.circle.fill"_s;
    insert.symbolSize = 9;
    AITabButton* b =
        Kit::button(u"insertBRoll"_s, u"Insert B-Roll Gaps"_s, insert, w, [model] { model->insertBRoll(); });
    // The enabled state is a snapshot taken while building; nothing in this function refreshes it
    // when the answer of canSend changes.
    b->setEnabled(canSend(AIInspectorTabModel::insertBRollCommand()));
    col->addSpacing(4);
    col->addWidget(b);
    return w;
}

// ---- clip actions

QWidget* ORYNAIInspectorTab::clipActionsContent(QWidget* parent)
{
    auto* g = new QWidget(parent);
    auto* layout = new QGridLayout(g);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    AIInspectorTabModel* model = m_model.get();
    // Empty when no clip is selected; the loop below substitutes a fixed id for that case.
    const QString clipID = model->selectedClip() ? model->selectedClip()->id : QString();
    int i = 0;
    for (const AIInspectorActionTile& tile : AIInspectorTabModel::actionTiles()) {
        // The model is asked first, so canSend is skipped for a tile it rules out. With no
        // selection the command is built with the literal id "clip" instead of an empty one; that
        // id serves this query and is not passed to pressTile.
        const bool enabled = model->isTileEnabled(tile)
            && canSend(AIInspectorTabModel::tileCommand(tile, clipID.isEmpty() ? u"clip"_s : clipID));
        const bool running = model->isTileRunning(tile);
        AITabButtonLook look;
        look.stacked = true;
        look.radius = 8;
        look.height = 44;
        // Kit::button resolves the name through drawable(), so a running tile shows "clock" where
        // "hourglass" is not available.
        look.symbol = running ? u"hourglass"_s : QString::fromUtf8(tile.icon);
        look.symbolSize = 13;
        look.textSize = 9;
        look.weight = ORYNFontWeight::medium;
        // Running is tested before enabled, so a running tile keeps the purple busy look even when
        // it cannot be pressed. The look does not decide clickability: setEnabled below follows
        // the enabled value alone.
        if (running) {
            look.symbolColor = ZODColor::aiPurple();
            look.textColor = ZODColor::withOpacity(ZODColor::aiPurple(), 0.8);
            look.fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.1);
            look.border = ZODColor::withOpacity(ZODColor::aiPurple(), 0.4);
            look.borderWidth = 1;
            look.busy = true;
        } else if (enabled) {
            look.symbolColor = ZODColor::textSecondary();
            look.textColor = ZODColor::textSecondary();
            look.fill = ZODColor::bgHover();
            look.border = ZODColor::withOpacity(ZODColor::borderStrong(), 0.5);
            look.borderWidth = 0.5;
        } else {
            look.symbolColor = ZODColor::withOpacity(ZODColor::textDisabled(), 0.5);
            look.textColor = ZODColor::withOpacity(ZODColor::textDisabled(), 0.5);
            look.fill = ZODColor::withOpacity(ZODColor::bgHover(), 0.4);
            look.border = ZODColor::withOpacity(ZODColor::borderSubtle(), 0.5);
            look.borderWidth = 0.5;
        }
        const QString label = QString::fromUtf8(tile.label);
        // The tile is captured by reference, so the list behind actionTiles() must stay in place
        // as long as the button exists. Returning a temporary list from there would leave the
        // handler with a dangling reference.
        AITabButton* b = Kit::button(u"tile_"_s + label, label, look, g, [model, &tile] { model->pressTile(tile); });
        b->setToolTip(AIInspectorTabModel::tileToolTip(tile, enabled));
        b->setEnabled(enabled);
        // Published as a property because the enabled flag does not tell whether a tile is
        // running.
        b->setProperty("running", running);
        // Fills two columns row by row: tile 0 goes to row 0, column 0, tile 1 to row 0, column 1,
        // and tile 3 to row 1, column 1. An odd number of tiles leaves the last cell empty.
        layout->addWidget(b, i / 2, i % 2);
        ++i;
    }
    // Equal stretch divides spare width evenly between both columns, whatever the label lengths.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return g;
}

// ---- object tracker

QWidget* ORYNAIInspectorTab::trackerContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 8, &col);
    AIInspectorTabModel* model = m_model.get();
    // One snapshot of the tracker state drives the whole section, so form, progress and effect
    // lists belong to the same moment.
    const AITrackerView view = model->trackerView();
    const QString clipID = model->selectedClip() ? model->selectedClip()->id : QString();
    // Shared by the "Re-analyze" and first-time buttons, which send the same request and therefore
    // follow the same condition.
    const bool analyzable = canSend(AIInspectorTabModel::analyzeTrackerCommand(clipID));
    switch (view.form) {
    // This form has no analyze button, so a running analysis cannot be started again from here.
    case AITrackerForm::analysing: {
        w->setObjectName(u"trackerAnalysing"_s);
        QHBoxLayout* h = nullptr;
        QWidget* row = rowWidget(w, &h, 8, QMargins(0, 4, 0, 0));
        QProgressBar* spin = PanelKit::progressLine(16, row);
        // An empty range puts the progress bar into Qt's busy mode, which shows activity without a
        // value. The measured progress is on the second bar below.
        spin->setRange(0, 0);
        h->addWidget(spin);
        h->addWidget(Kit::text(u"Analyzing motion data\u2026"_s, 11, ZODColor::textSecondary(), row), 1);
        col->addWidget(row);
        QProgressBar* bar = PanelKit::progressLine(200, w);
        // QProgressBar takes integers, so the fraction is scaled to thousandths and truncated:
        // 0.4567 becomes 456. This expects progress between 0 and 1; Qt ignores a value outside
        // the bar's range.
        bar->setRange(0, 1000);
        bar->setValue(int(view.progress * 1000));
        // Lifts the width limits so that the bar can shrink and grow with the column instead of
        // keeping the width it was created with.
        bar->setMinimumWidth(0);
        bar->setMaximumWidth(QWIDGETSIZE_MAX);
        bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        col->addWidget(bar);
        QLabel* pct =
            Kit::text(view.progressText, 10, ZODColor::textDisabled(), w, ORYNFontWeight::regular, false, true);
        pct->setObjectName(u"trackerProgress"_s);
        col->addWidget(pct);
        break;
    }
    case AITrackerForm::tracked: {
        w->setObjectName(u"trackerTracked"_s);
        QHBoxLayout* h = nullptr;
        QWidget* header = rowWidget(w, &h);
        h->addWidget(Kit::symbol(u"checkmark.circle.fill"_s, 12, ZODColor::aiGreen(), header));
        h->addWidget(Kit::text(u"Track ready"_s, 11, ZODColor::textPrimary(), header, ORYNFontWeight::semibold), 1);
        h->addWidget(Kit::text(CountText::of(view.trackPointCount, u"keyframe"), 10, ZODColor::textDisabled(), header,
                               ORYNFontWeight::regular, false, true));
        col->addWidget(header);
        // The heading belongs to the list: with no linked effects both are left out.
        if (!view.linkedEffectIDs.isEmpty()) {
            col->addWidget(Kit::text(u"LINKED TO:"_s, 9, ZODColor::textDisabled(), w, ORYNFontWeight::medium));
            for (const QString& id : view.linkedEffectIDs) {
                // Points h at the new row. The header's layout is already complete, so losing the
                // pointer to it does no harm.
                QWidget* row = rowWidget(w, &h, 4);
                h->addWidget(Kit::symbol(u"link"_s, 9, ZODColor::accent(), row));
                h->addWidget(Kit::text(id, 10, ZODColor::textSecondary(), row), 1);
                col->addWidget(row);
            }
        }
        // Divider and heading appear only together with at least one link button.
        if (!view.linkable.isEmpty()) {
            col->addWidget(PanelKit::divider(ZODColor::borderSubtle(), w));
            col->addWidget(Kit::text(u"LINK TO EFFECT"_s, 9, ZODColor::textDisabled(), w, ORYNFontWeight::medium));
            for (const auto& [id, type] : view.linkable) {
                AITabButtonLook look;
                look.symbol = u"plus.circle"_s;
                look.symbolColor = ZODColor::accent();
                look.textColor = ZODColor::textPrimary();
                look.textSize = 11;
                look.weight = ORYNFontWeight::regular;
                look.fill = ZODColor::bgHover();
                look.vPad = 4;
                // The init-capture copies the effect id into the handler. It is needed because id
                // is bound to an element of the local view, which is destroyed when this function
                // returns, long before a click.
                AITabButton* b = Kit::button(u"trackerLink_"_s + id, type, look, w,
                                             [model, effect = id] { model->linkTracker(effect); });
                b->setEnabled(canSend(AIInspectorTabModel::linkTrackerCommand(clipID, id)));
                col->addWidget(b);
            }
        }
        AITabButtonLook again = plainLook(ZODColor::textSecondary(), 11);
        again.symbol = u"arrow.clockwise"_s;
        // Uses the same object name as the button of the not-analysed form. The switch builds one
        // form at a time, so the name stays unique within the section.
        AITabButton* b =
            Kit::button(u"trackerAnalyze"_s, u"Re-analyze"_s, again, w, [model] { model->analyzeTracker(); });
        b->setEnabled(analyzable);
        col->addSpacing(4);
        col->addWidget(b);
        break;
    }
    // A clip that was not analysed and an absent tracker get the same invitation; the difference
    // shows at most in whether the button is enabled.
    case AITrackerForm::notAnalysed:
    case AITrackerForm::absent: {
        w->setObjectName(u"trackerNotAnalysed"_s);
        col->addWidget(Kit::text(u"Analyze motion paths in this clip to drive effects, titles, and generators."_s, 11,
                                 ZODColor::textSecondary(), w, ORYNFontWeight::regular, true));
        AITabButtonLook look;
        look.symbol = u"scope"_s;
        look.textColor = ZODColor::ink6();
        look.textSize = 11;
        look.weight = ORYNFontWeight::medium;
        look.fill = ZODColor::primary();
        look.radius = 8;
        look.vPad = 8;
        look.centred = true;
        AITabButton* b = Kit::button(u"trackerAnalyze"_s, u"Analyze with Object Tracker"_s, look, w,
                                     [model] { model->analyzeTracker(); });
        b->setEnabled(analyzable);
        col->addWidget(b);
        break;
    }
    }
    return w;
}

// ---- pending draft

QWidget* ORYNAIInspectorTab::draftContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 8, &col);
    const AIDraftView view = m_model->draftView();
    // The caller still gets a valid widget, just an empty column, so it needs no null check when
    // there is no draft to show.
    if (!view.shown)
        return w;
    QLabel* title = Kit::text(view.title, 12, ZODColor::aiPurple(), w, ORYNFontWeight::semibold);
    title->setObjectName(u"draftTitle"_s);
    col->addWidget(title);
    QLabel* count = Kit::text(view.countText, 10, ZODColor::textSecondary(), w);
    count->setObjectName(u"draftCount"_s);
    col->addWidget(count);
    QHBoxLayout* h = nullptr;
    QWidget* chips = rowWidget(w, &h, 4);
    // Shared by the chips and the reject button below.
    const QColor grey = ZODColor::literal(0.18, 0.18, 0.18);
    for (const QString& name : view.chips)
        h->addWidget(Kit::chip(name, 8, ZODColor::textDisabled(), grey, Qt::transparent, 4, 4, 2, chips));
    if (!view.overflowText.isEmpty()) {
        QLabel* more = Kit::text(view.overflowText, 8, ZODColor::textDisabled(), chips);
        more->setObjectName(u"draftOverflow"_s);
        more->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        h->addWidget(more);
    }
    // Takes up the spare width so the chips stay packed to the left.
    h->addStretch(1);
    col->addWidget(chips);
    // From here h refers to the button row; the chip row must be finished before this call.
    QWidget* buttons = rowWidget(w, &h, 8);
    AIInspectorTabModel* model = m_model.get();
    AITabButtonLook apply;
    apply.fill = ZODColor::accent();
    apply.textColor = ZODColor::textPrimary();
    apply.textSize = 11;
    apply.radius = 8;
    apply.vPad = 8;
    apply.centred = true;
    AITabButton* a = Kit::button(u"draftApply"_s, u"Apply All"_s, apply, buttons, [model] { model->applyDraft(); });
    a->setEnabled(canSend(AIInspectorTabModel::applyDraftCommand()));
    h->addWidget(a, 1);
    // Starts from the apply look and changes only fill, text colour and weight. Padding, radius
    // and text size stay equal, and with the same stretch for both buttons they line up as a pair.
    AITabButtonLook reject = apply;
    reject.fill = grey;
    reject.textColor = ZODColor::textSecondary();
    reject.weight = ORYNFontWeight::regular;
    AITabButton* r = Kit::button(u"draftReject"_s, u"Reject"_s, reject, buttons, [model] { model->rejectDraft(); });
    // Rejecting is possible when the store has a bound reject callback, the same one the review
    // panel's factory uses. This differs from applying, which is decided by canSend on the apply
    // command.
    r->setEnabled(bool(DraftReviewCallbacks::boundReject(m_store)));
    h->addWidget(r, 1);
    col->addWidget(buttons);
    return w;
}

// ---- export readiness

QWidget* ORYNAIInspectorTab::exportContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 4, &col);
    AIInspectorTabModel* model = m_model.get();
    // Before the first check there is no summary to show, so the section consists of the run
    // button and returns early.
    if (!model->exportChecked()) {
        AITabButtonLook look;
        look.symbol = u"checkmark.shield"_s;
        look.textColor = ZODColor::textPrimary();
        look.textSize = 11;
        look.fill = ZODColor::bgHover();
        look.radius = 8;
        look.hPad = 12;
        look.vPad = 8;
        AITabButton* run = Kit::button(u"runCheck"_s, u"Run Check"_s, look, w, [model] { model->runExportCheck(); });
        // Without a check to run, the button remains visible but disabled.
        run->setEnabled(model->hasExportCheck());
        col->addWidget(run);
        return w;
    }
    const AIExportSummary summary = model->exportSummary();
    QHBoxLayout* h = nullptr;
    // This branch does not return: the footer with its re-run button follows the all-clear row as
    // well.
    if (summary.allClear()) {
        QWidget* row = rowWidget(w, &h);
        h->addWidget(Kit::symbol(u"checkmark.circle.fill"_s, 12, Kit::green(), row));
        QLabel* clear = Kit::text(u"All clear"_s, 11, ZODColor::textPrimary(), row, ORYNFontWeight::medium);
        clear->setObjectName(u"exportAllClear"_s);
        h->addWidget(clear, 1);
        col->addWidget(row);
    }
    for (const AIExportFinding& f : summary.listed) {
        QWidget* row = rowWidget(w, &h);
        // Any level other than error is drawn as a warning, with the triangle in gold. A new
        // finding level would therefore look like a warning until it is handled here.
        const bool error = f.level == AIExportFindingLevel::error;
        h->addWidget(Kit::symbol(error ? u"xmark.circle.fill"_s : u"exclamationmark.triangle.fill"_s, 10,
                                 error ? PanelKit::systemRed() : ZODColor::aiGold(), row));
        QLabel* title = Kit::text(f.title, 10, ZODColor::textSecondary(), row);
        title->setObjectName(u"exportFinding"_s);
        h->addWidget(title, 1);
        col->addWidget(row);
    }
    if (!summary.moreText.isEmpty()) {
        QLabel* more = Kit::text(summary.moreText, 9, ZODColor::textDisabled(), w);
        more->setObjectName(u"exportMore"_s);
        col->addWidget(more);
    }
    // Built after every check, whatever it found, so that the check can be repeated once the
    // project has changed.
    QWidget* foot = rowWidget(w, &h, 8, QMargins(0, 4, 0, 0));
    if (!summary.errorsText().isEmpty())
        h->addWidget(Kit::text(summary.errorsText(), 9, ZODColor::red(), foot, ORYNFontWeight::semibold));
    if (!summary.warningsText().isEmpty())
        h->addWidget(Kit::text(summary.warningsText(), 9, ZODColor::aiGold(), foot));
    // Pushes the re-run button to the right edge, even when both count texts are empty and the
    // stretch is the first item.
    h->addStretch(1);
    AITabButton* rerun = Kit::button(u"rerunCheck"_s, u"Re-run"_s, plainLook(ZODColor::textSecondary(), 9), foot,
                                     [model] { model->runExportCheck(); });
    rerun->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    h->addWidget(rerun);
    col->addWidget(foot);
    return w;
}

} // namespace oryn
