/*
 * Shows the saved grade presets as cards above a name field and a Save button, and hands each user
 * action to a callback. A change in the store goes through the coalescer to sync(), which builds
 * the cards anew from the store's list, fits the height of the list area and ends in syncSave().
 * The lighter path is syncSave() alone: it only updates the Save button, and runs while the user
 * types and when refresh() is called.
 */
#include "Views/Panels/Color/GradePresets/ORYNColorGradePresetsPanel.h"

#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

// Temperature moves the two hues in opposite directions, saturation acts on both colours, exposure
// brightens the first only and shadows the second only.
std::pair<QColor, QColor> gradePresetSwatch(const GradeParams& g)
{
    // Qt takes hue, saturation and value on 0..1 and clamps what lies outside;
    // the hue wraps.
    const auto hsv = [](double h, double s, double v) {
        // Subtracting the floor also brings a negative hue into range: -0.1 becomes 0.9. Clamping
        // it to 0 would turn it red.
        const double wrapped = h - std::floor(h);
        return QColor::fromHsvF(float(wrapped), float(std::clamp(s, 0.0, 1.0)), float(std::clamp(v, 0.0, 1.0)));
    };
    // With all four parameters at zero this gives hue 0.05, saturation 0.5, value 0.55 and hue
    // 0.6, saturation 0.4, value 0.4: a muted orange against a dark blue. A temperature of 100
    // moves the hues to 0.10 and 0.55.
    return {hsv(g.temperature / 2000 + 0.05, g.saturation / 200 + 0.5, g.exposure / 20 + 0.55),
            hsv(0.6 - g.temperature / 2000, g.saturation / 200 + 0.4, g.shadows / 20 + 0.4)};
}

namespace {

// A small gradient chip whose colours are fixed at construction; a changed preset gets a new chip
// because sync() rebuilds its card.
class Swatch : public QWidget {
public:
    Swatch(std::pair<QColor, QColor> colors, QWidget* parent)
        : QWidget(parent)
        , m_colors(std::move(colors))
    {
        setFixedSize(28, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, m_colors.first);
        gradient.setColorAt(1, m_colors.second);
        // Without this the painter's pen would draw an outline around the chip.
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }

private:
    std::pair<QColor, QColor> m_colors;
};

// Strips only spaces and tabs at the ends, so "  Warm look\t" gives "Warm look" with its inner
// space kept. For text of blanks alone the first loop runs up to the end, the second has nothing
// left to do and the result is empty.
QString trimmedName(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

} // namespace

// The frame, the name field and the two pages are built once here; later only the cards in m_rows
// are replaced. The store must not be null, as sync() reads it without a test.
ORYNColorGradePresetsPanel::ORYNColorGradePresetsPanel(std::shared_ptr<ColorGradePresetStore> presets,
                                                       Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_presets(presets)
    , m_callbacks(std::move(callbacks))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("colorGradePresetsPanel"));
    setFixedWidth(280);
    Kit::fill(this, ZODColor::bgHover());
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::column(this);
    // Keeps the panel at its layout's size hint, so it grows and shrinks as sync() changes the
    // height of m_content.
    column->setSizeConstraint(QLayout::SetFixedSize);

    QHBoxLayout* headerRow = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 6, &headerRow, ZODColor::bgDeep());
    header->setFixedWidth(280);
    headerRow->addWidget(new SymbolView(QStringLiteral("camera.filters"), 11, ZODColor::accent(), header));
    headerRow->addWidget(Kit::label(QStringLiteral("Color Grade Presets"), 11, ORYNFontWeight::semibold,
                                    ZODColor::textPrimary(), false, header));
    headerRow->addStretch(1);
    QPushButton* close = Kit::iconButton(QStringLiteral("xmark"), 9, ZODColor::textDisabled(), header);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setToolTip(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onDismiss)
            m_callbacks.onDismiss();
    });
    headerRow->addWidget(close);
    column->addWidget(header);
    column->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::textDisabled(), 0.3), this));

    m_content = new QStackedWidget(this);
    QLabel* empty = Kit::label(QStringLiteral("No presets saved yet.\nGrade a clip and save it below."), 10,
                               ORYNFontWeight::regular, ZODColor::textDisabled(), false, m_content);
    empty->setObjectName(QStringLiteral("noPresets"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setContentsMargins(20, 20, 20, 20);
    // The note is added first and the scroll area second, which makes them pages 0 and 1; sync()
    // chooses between them by these numbers.
    m_content->addWidget(empty);
    m_listArea = new QWidget;
    m_rows = Kit::column(m_listArea, {}, 1);
    QScrollArea* scroll = Kit::scrollArea(m_listArea, m_content);
    // Hiding the bars does not stop scrolling: a list taller than the limit in sync() still moves
    // with the wheel.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->addWidget(scroll);
    m_content->setFixedWidth(280);
    column->addWidget(m_content);
    column->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::textDisabled(), 0.3), this));

    auto* saveBar = new QWidget(this);
    saveBar->setFixedWidth(280);
    QHBoxLayout* saveRow = Kit::row(saveBar, QMargins(12, 8, 12, 8), 8);
    QFont fieldFont = font();
    fieldFont.setPixelSize(10);
    m_name = Kit::entryField(QStringLiteral("Preset name…"), fieldFont, ZODColor::bgDeep(), false, 6, 3, saveBar);
    m_name->setObjectName(QStringLiteral("presetName"));
    connect(m_name, &QLineEdit::textChanged, this, [this] { syncSave(); });
    // Return arrives here even while the Save button is disabled, which is why savePreset() tests
    // the name again and onSave has to cope with a clip that has no grade.
    connect(m_name, &QLineEdit::returnPressed, this, &ORYNColorGradePresetsPanel::savePreset);
    saveRow->addWidget(m_name, 1);
    m_save = new QPushButton(QStringLiteral("Save"), saveBar);
    m_save->setObjectName(QStringLiteral("savePreset"));
    m_save->setFlat(true);
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_save, &QPushButton::clicked, this, &ORYNColorGradePresetsPanel::savePreset);
    saveRow->addWidget(m_save);
    column->addWidget(saveBar);

    // Goes through the coalescer because a direct call to sync() could clear the cards while the
    // delete button in one of them is still handling its click.
    connect(m_presets.get(), &ColorGradePresetStore::changed, m_sync, &SyncCoalescer::request);
    // Has to come last: it uses m_content, m_rows, m_name and m_save, which must all exist by now.
    sync();
}

ORYNColorGradePresetsPanel::~ORYNColorGradePresetsPanel() = default;

void ORYNColorGradePresetsPanel::savePreset()
{
    const QString name = trimmedName(m_name->text());
    if (name.isEmpty())
        return;
    if (m_callbacks.onSave)
        m_callbacks.onSave(name);
    // Clearing the field emits textChanged, which runs syncSave() and so disables Save.
    m_name->clear();
}

void ORYNColorGradePresetsPanel::refresh()
{
    syncSave();
}

void ORYNColorGradePresetsPanel::syncNow()
{
    // The flush deals with a request still waiting; the sync() after it runs in any case, so the
    // cards are current even if nothing was requested.
    m_sync->flush();
    sync();
}

void ORYNColorGradePresetsPanel::syncSave()
{
    // An unset callback counts as having no grade, so Save stays disabled.
    const bool graded = m_callbacks.currentGrade && m_callbacks.currentGrade().has_value();
    const bool enabled = graded && !trimmedName(m_name->text()).isEmpty();
    m_save->setEnabled(enabled);
    const QColor color = enabled ? ZODColor::accent() : ZODColor::textDisabled();
    // The colour is drawn into the pixmap, so the icon has to be made again to match the text when
    // the button's state changes.
    m_save->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("square.and.arrow.down"), 10, color, 2.0)));
    Kit::setSheet(m_save, Kit::buttonStyle(Qt::transparent, color, 4, 2, 2));
    Kit::addLook(m_save, {.normal = {.fontPx = 10, .weight = 500}});
}

void ORYNColorGradePresetsPanel::sync()
{
    const QList<ColorGradePreset>& presets = m_presets->presets();
    m_content->setCurrentIndex(presets.isEmpty() ? 0 : 1);
    // Old cards go before new ones are added, so a renamed, removed or reordered preset needs no
    // matching with its former card.
    Kit::clear(m_rows);
    const QLocale locale;
    for (const ColorGradePreset& preset : presets) {
        auto* card = new QWidget(m_listArea);
        card->setObjectName(QStringLiteral("gradePresetRow"));
        Kit::fill(card, ZODColor::bgHover());
        QHBoxLayout* line = Kit::row(card, QMargins(12, 8, 12, 8), 8);
        line->addWidget(new Swatch(gradePresetSwatch(preset.grade), card));
        auto* texts = new QWidget(card);
        QVBoxLayout* lines = Kit::column(texts, {}, 1);
        QLabel* name = Kit::label(preset.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, texts);
        name->setMaximumWidth(130);
        // The text is cut with the label's own font metrics, so this can only happen once the
        // label has its font. The width given here must match the maximum width above, or the name
        // would be clipped without its ellipsis.
        name->setText(name->fontMetrics().elidedText(preset.name, Qt::ElideRight, 130));
        lines->addWidget(name);
        // The time is made local before its date is taken, so a preset saved shortly after
        // midnight shows the user's day even if the time is stored as UTC.
        lines->addWidget(Kit::label(locale.toString(preset.createdAt.toLocalTime().date(), QLocale::ShortFormat), 8,
                                    ORYNFontWeight::regular, ZODColor::textDisabled(), false, texts));
        line->addWidget(texts);
        line->addStretch(1);
        auto* apply = new QPushButton(QStringLiteral("Apply"), card);
        apply->setObjectName(QStringLiteral("applyPreset"));
        apply->setFlat(true);
        apply->setCursor(Qt::PointingHandCursor);
        Kit::setSheet(
            apply, Kit::buttonStyle(ZODColor::withOpacity(ZODColor::accent(), 0.85), ZODColor::textPrimary(), 4, 4, 8));
        Kit::addLook(apply, {.normal = {.fontPx = 9, .weight = 500}});
        // The click comes long after the loop has ended and perhaps after the store's list has
        // changed, so the preset is captured as a copy. Deleting needs only the id.
        connect(apply, &QPushButton::clicked, this, [this, preset] {
            if (m_callbacks.onApply)
                m_callbacks.onApply(preset);
        });
        line->addWidget(apply);
        QPushButton* remove = Kit::iconButton(QStringLiteral("trash"), 9, ZODColor::textDisabled(), card);
        remove->setObjectName(QStringLiteral("deletePreset"));
        remove->setToolTip(QStringLiteral("Delete"));
        connect(remove, &QPushButton::clicked, this, [this, id = preset.id] {
            if (m_callbacks.onDelete)
                m_callbacks.onDelete(id);
        });
        line->addWidget(remove);
        m_rows->addWidget(card);
    }
    m_listArea->adjustSize();
    const int listHeight = m_rows->sizeHint().height();
    // The list is as tall as its cards up to 180 pixels. Four cards of 40 pixels with gaps of 1
    // come to 163 and show in full; five come to 204 and are cut to 180, with the rest reached by
    // scrolling.
    m_content->setFixedHeight(presets.isEmpty() ? m_content->widget(0)->sizeHint().height()
                                                : std::min(180, listHeight));
    syncSave();
}

} // namespace oryn
