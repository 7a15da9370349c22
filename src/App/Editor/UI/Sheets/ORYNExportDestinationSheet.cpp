/*
 * Builds the sheet where the user picks an export destination, edits the file name template and
 * goes on with "Next". The constructor stacks header, scrolling picker, name field and footer;
 * makeHeader() also creates the Cancel button the footer places, so it must run first. The
 * template lives in the user defaults: edits are written there, and outputTemplate() reads them
 * back for the preview and the final name. A card click or a template edit ends in refresh(),
 * which updates the preview and Next. Naming a preset happens in a second sheet, driven by
 * m_naming and its host.
 */
#include "App/Editor/UI/Sheets/ORYNExportDestinationSheet.h"

#include "App/Editor/UI/Sheets/ORYNExportDestinationPicker.h"
#include "Core/Style/ZODColor.h"
#include "Export/ExportFilenameTemplate.h"
#include "Export/UserExportPresetStore.h"
#include "Platform/Foundation/ShownText.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/Presentation.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace oryn {

using PanelKit::grey;

namespace {

constexpr int kSheetWidth = 420;
constexpr int kSheetHeight = 580;
// Help text alone; the tokens are replaced by ExportFilenameTemplate::resolve(), so a change there
// has to be repeated here.
const QString kTokens = QStringLiteral("Tokens: [Project] [Date] [Resolution] [Codec] [Destination] [FPS]");

/// A text button whose colours follow its enabled state.
class ExportStateButton : public QAbstractButton {
public:
    ExportStateButton(const QString& text, const QFont& font, QColor on, QColor onFill, QColor off, QColor offFill,
                      int hPad, int vPad, QWidget* parent)
        : QAbstractButton(parent)
        , m_on(on)
        , m_onFill(onFill)
        , m_off(off)
        , m_offFill(offFill)
        , m_hPad(hPad)
        , m_vPad(vPad)
    {
        setText(text);
        setFont(font);
        setCursor(Qt::PointingHandCursor);
        // Reached with Tab but not focused by a click, so the text field keeps the keyboard when
        // the button is pressed.
        setFocusPolicy(Qt::TabFocus);
    }
    QSize sizeHint() const override
    {
        // A text 30 pixels wide with a side padding of 16 gives 30 + 32 + 2 = 64 pixels.
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(text()) + 2 * m_hPad + 2, fm.height() + 2 * m_vPad};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = isEnabled() ? m_onFill : m_offFill;
        if (isDown())
            fill = fill.darker(115);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setPen(isEnabled() ? m_on : m_off);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor m_on, m_onFill, m_off, m_offFill;
    int m_hPad, m_vPad;
};

// Shared by the preset name field (padding 8) and the template field (padding 4); only the
// vertical padding differs.
PanelKit::SheetLook exportFieldLook(int verticalPadding)
{
    using PanelKit::SheetColour;
    return {.normal = {.text = SheetColour::hex(ZODColor::textPrimary()),
                       .fill = SheetColour::hex(ZODColor::bgHover()),
                       .edge = PanelKit::SheetEdge::nothing(),
                       .radius = 8,
                       .padding = {verticalPadding, 8}}};
}

// A slim dark scroll bar, so the picker's list never shows a light platform bar.
QString presetListScrollSheet()
{
    return PanelKit::scrollBarSheet({.axis = Qt::Vertical,
                                     .handle = PanelKit::SheetColour::hex(grey(0.35)),
                                     .thickness = 8,
                                     .radius = 2,
                                     .minLength = 24,
                                     .margin = 2});
}

} // namespace

/// Names a new export preset: a field that takes the focus, "Cancel" and "Save"
/// (only with a name; Return saves too). The name is taken exactly as typed.
class SavePresetSheet : public QWidget {
public:
    // The sheet doesn't close itself: onDraft gets each text change so the owner can hold the
    // draft, while onSave and onCancel leave it to the owner to end the naming.
    SavePresetSheet(QString draft, std::function<void(const QString&)> onDraft,
                    std::function<void(const QString&)> onSave, std::function<void()> onCancel, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("SavePresetSheet"));
        setFixedWidth(280);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(16);
        column->addWidget(EditorChrome::label(QStringLiteral("Save Export Preset"),
                                              ORYNType::systemFont(13, ORYNFontWeight::semibold),
                                              ZODColor::textPrimary(), this),
                          0, Qt::AlignHCenter);
        m_field = new QLineEdit(std::move(draft), this);
        m_field->setPlaceholderText(QStringLiteral("Preset name\u2026"));
        m_field->setFont(ORYNType::systemFont(12));
        PanelKit::styleLook(m_field, exportFieldLook(8));
        column->addWidget(m_field);
        auto* row = new QHBoxLayout;
        row->addWidget(EditorChrome::flatButton(QStringLiteral("Cancel"), ORYNType::systemFont(11),
                                                ZODColor::textSecondary(), Qt::transparent, 0, 0, 0,
                                                std::move(onCancel), Qt::transparent, this));
        row->addStretch(1);
        m_save =
            new ExportStateButton(QStringLiteral("Save"), ORYNType::systemFont(11, ORYNFontWeight::semibold), Qt::white,
                                  ZODColor::accent(), ZODColor::textDisabled(), ZODColor::bgHover(), 12, 4, this);
        row->addWidget(m_save);
        column->addLayout(row);
        // Shared by the Save button and the Return key. Return reaches it even while Save is
        // disabled, so the empty check is needed here too.
        const auto submit = [this, onSave = std::move(onSave)] {
            if (!m_field->text().isEmpty() && onSave)
                onSave(m_field->text());
        };
        connect(m_save, &QAbstractButton::clicked, this, submit);
        connect(m_field, &QLineEdit::returnPressed, this, submit);
        // textChanged also reports changes made by code, so Save and the draft follow those as
        // well as typing.
        connect(m_field, &QLineEdit::textChanged, this, [this, onDraft = std::move(onDraft)](const QString& text) {
            m_save->setEnabled(!text.isEmpty());
            if (onDraft)
                onDraft(text);
        });
        // The field was filled before textChanged was connected, so the starting state is set by
        // hand: enabled for a draft such as a destination's name, disabled for an empty one.
        m_save->setEnabled(!m_field->text().isEmpty());
    }
    QLineEdit* field() const { return m_field; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // Focus is asked for on a later turn of the event loop, once this show event has been
        // handled. With m_field as the context, the call is dropped if the field is deleted first.
        QTimer::singleShot(0, m_field, [f = m_field] { f->setFocus(Qt::OtherFocusReason); });
    }
    void paintEvent(QPaintEvent*) override { PanelKit::paintSheetSurface(*this); }

private:
    QLineEdit* m_field = nullptr;
    QAbstractButton* m_save = nullptr;
};

// Header: title block, the steps of the export, the close button.
QHBoxLayout* ORYNExportDestinationSheet::makeHeader(const std::function<void()>& onCancel)
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(EditorChrome::label(QStringLiteral("Export"), ORYNType::systemFont(15, ORYNFontWeight::semibold),
                                          ZODColor::textPrimary(), this));
    auto* project = EditorChrome::label(ShownText::escaped(m_projectName), ORYNType::systemFont(11),
                                        ZODColor::textSecondary(), this);
    project->setMaximumWidth(140);
    titles->addWidget(project);
    header->addLayout(titles);
    header->addStretch(1);
    auto* steps = new QHBoxLayout;
    steps->setSpacing(4);
    const QStringList names{QStringLiteral("Configure"), QStringLiteral("Save"), QStringLiteral("Render")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto* dot = new QWidget(this);
        dot->setFixedSize(5, 5);
        // This sheet is the first step, so only index 0 is lit; the steps are a fixed picture and
        // don't change while the sheet is open.
        const QColor dotColor = i == 0 ? ZODColor::accent() : grey(0.28);
        PanelKit::styleBox(dot, {.fill = PanelKit::SheetColour::hex(dotColor), .radius = 2});
        steps->addWidget(dot, 0, Qt::AlignVCenter);
        steps->addWidget(EditorChrome::label(names[i], ORYNType::systemFont(9),
                                             i == 0 ? ZODColor::textPrimary() : grey(0.38), this));
        if (i + 1 < names.size()) {
            auto* line = PanelKit::divider(grey(0.22), this);
            line->setFixedWidth(12);
            steps->addWidget(line, 0, Qt::AlignVCenter);
        }
    }
    header->addLayout(steps);
    header->addStretch(1);
    // Created here with the same callback as the close button, but placed in the footer by the
    // constructor.
    m_cancel = EditorChrome::flatButton(QStringLiteral("Cancel"), ORYNType::systemFont(12), ZODColor::textSecondary(),
                                        grey(0.18), 8, 16, 8, onCancel, Qt::transparent, this);
    header->addWidget(EditorChrome::symbolButton(QStringLiteral("xmark.circle.fill"), 15, grey(0.35),
                                                 QStringLiteral("Close"), onCancel, this),
                      0, Qt::AlignVCenter);
    return header;
}

// The destinations and presets, in a scroll area.
QScrollArea* ORYNExportDestinationSheet::makePickerArea()
{
    // The picker's binding wraps the sheet's: reads pass straight through, while a write also
    // refreshes the sheet, so the preview and Next follow a card click. The picker already reads
    // it during its own construction, when m_picker, m_preview and m_next are not set yet, so the
    // getter must not touch them.
    m_picker = new ORYNExportDestinationPicker({[this] { return m_selected.get(); },
                                                [this](const std::optional<ExportDestination>& value) {
                                                    m_selected.set(value);
                                                    refresh();
                                                }},
                                               *m_presets);
    // Presets are saved with the picker's own copy of the template, so it needs the stored one at
    // the start; later edits are passed on by the field's handler.
    m_picker->setOutputTemplate(outputTemplate());
    auto* holder = new QWidget;
    auto* padded = new QVBoxLayout(holder);
    padded->setContentsMargins(20, 20, 20, 20);
    // The picker was created without a parent; the layout makes it a child of holder, and
    // setWidget() below gives holder to the scroll area.
    padded->addWidget(m_picker);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the holder follow the viewport's width, which matters because the horizontal scroll bar
    // is switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    PanelKit::setSheet(scroll->verticalScrollBar(), presetListScrollSheet());
    holder->setAutoFillBackground(false);
    scroll->setWidget(holder);
    return scroll;
}

// The output name: caption, token help, preview; the template field.
QVBoxLayout* ORYNExportDestinationSheet::makeOutputName()
{
    auto* output = new QVBoxLayout;
    output->setContentsMargins(20, 12, 20, 8);
    output->setSpacing(4);
    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(4);
    QFont captionFont = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    captionRow->addWidget(EditorChrome::label(QStringLiteral("OUTPUT NAME"), captionFont, grey(0.4), this));
    QAbstractButton* help = EditorChrome::symbolButton(QStringLiteral("questionmark.circle"), 9,
                                                       ZODColor::textDisabled(), kTokens, {}, this);
    // The token list is the tooltip; a click shows it at once.
    connect(help, &QAbstractButton::clicked, this,
            [help] { QToolTip::showText(help->mapToGlobal(QPoint(0, help->height())), kTokens, help); });
    captionRow->addWidget(help);
    captionRow->addStretch(1);
    m_preview = EditorChrome::label({}, ORYNType::monoFont(9), ZODColor::textSecondary(), this);
    // The limit of 260 matches the width refresh() shortens the name to; change both together.
    m_preview->setMaximumWidth(260);
    captionRow->addWidget(m_preview);
    output->addLayout(captionRow);
    m_template = new QLineEdit(outputTemplate(), this);
    m_template->setPlaceholderText(QString::fromLatin1(ExportFilenameTemplate::kDefaultTemplate));
    m_template->setFont(ORYNType::monoFont(11));
    PanelKit::styleLook(m_template, exportFieldLook(4));
    // textEdited fires when the user edits the text, not for setText(). The template is stored
    // first because refresh() reads it back through outputTemplate(); refreshing earlier would
    // preview the old name.
    connect(m_template, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_defaults.setString(QString::fromLatin1(kTemplateKey), text);
        m_picker->setOutputTemplate(text);
        refresh();
    });
    output->addWidget(m_template);
    return output;
}

ORYNExportDestinationSheet::ORYNExportDestinationSheet(
    Binding<std::optional<ExportDestination>> selected, QString projectName, UserDefaults& defaults,
    std::function<void(const ExportDestination&, const QString&)> onConfirm, std::function<void()> onCancel,
    QWidget* parent)
    : QWidget(parent)
    , m_selected(std::move(selected))
    , m_projectName(std::move(projectName))
    , m_defaults(defaults)
    , m_onConfirm(std::move(onConfirm))
    , m_presets(new UserExportPresetStore(defaults, this))
{
    setObjectName(QStringLiteral("ORYNExportDestinationSheet"));
    setFixedSize(kSheetWidth, kSheetHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QColor dividerColour = ZODColor::withOpacity(ZODColor::borderSubtle(), 0.3);
    column->addLayout(makeHeader(onCancel));
    column->addWidget(PanelKit::divider(dividerColour, this));
    column->addWidget(makePickerArea(), 1);
    column->addWidget(PanelKit::divider(dividerColour, this));
    column->addLayout(makeOutputName());
    column->addWidget(PanelKit::divider(dividerColour, this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 16, 20, 16);
    footer->setSpacing(12);
    footer->addStretch(1);
    footer->addWidget(m_cancel);
    m_next = new ExportStateButton(QStringLiteral("Next"), ORYNType::systemFont(12, ORYNFontWeight::semibold),
                                   Qt::black, ZODColor::accent(), ZODColor::textDisabled(), grey(0.22), 16, 8, this);
    connect(m_next, &QAbstractButton::clicked, this, [this] { confirm(); });
    footer->addWidget(m_next);
    column->addLayout(footer);

    // The binding gives the host access to m_naming, and the function builds the naming sheet.
    // Code here that changes m_naming calls sync() afterwards, because m_naming is a plain flag
    // and setting it tells the host nothing.
    m_namingHost =
        new SheetHost(this, Binding<bool>{[this] { return m_naming; }, [this](const bool& v) { m_naming = v; }},
                      [this](QWidget* host) -> QWidget* {
                          return new SavePresetSheet(
                              m_presetNameDraft, [this](const QString& text) { m_presetNameDraft = text; },
                              [this](const QString& name) {
                                  if (!m_selected.get())
                                      return; // stays open: nothing to save
                                  m_picker->savePreset(name);
                                  m_naming = false;
                                  m_namingHost->sync();
                              },
                              [this] {
                                  m_naming = false;
                                  m_namingHost->sync();
                              },
                              host);
                      });
    connect(m_picker->savePresetButton(), &QAbstractButton::clicked, this, [this] {
        const auto dest = m_selected.get();
        // Each opening starts from the selected destination's name, replacing a draft left by a
        // cancelled one. The draft must be set before sync(), since the naming sheet takes it when
        // it is built.
        m_presetNameDraft = dest ? dest->name : QString();
        m_naming = true;
        m_namingHost->sync();
    });
    // Uses m_picker, m_preview and m_next, so it has to come after all of them are built.
    refresh();
}

ORYNExportDestinationSheet::~ORYNExportDestinationSheet() = default;

// Falls back to the default template while the user defaults hold no text for the key; the
// fallback is only returned, not stored.
QString ORYNExportDestinationSheet::outputTemplate() const
{
    return m_defaults.stringValue(QString::fromLatin1(kTemplateKey))
        .value_or(QString::fromLatin1(ExportFilenameTemplate::kDefaultTemplate));
}

// The full name for the preview, with its extension: if resolve() gives "Trip" and the extension
// is "mp4", this is "Trip.mp4". It is empty without a selection, which refresh() takes as the sign
// to hide the preview.
QString ORYNExportDestinationSheet::resolvedFilename() const
{
    const auto dest = m_selected.get();
    if (!dest)
        return {};
    return ExportFilenameTemplate::resolve(outputTemplate(), m_projectName, *dest) + u'.' + dest->fileExtension;
}

QWidget* ORYNExportDestinationSheet::presetNamingSheet() const
{
    return m_namingHost->sheet();
}

void ORYNExportDestinationSheet::refresh()
{
    // Comes first: the picker works out its encoder notice here, and Next is enabled from that
    // notice below. The picker's refresh() only reads the binding, so this does not loop back.
    m_picker->refresh();
    const QString preview = resolvedFilename();
    m_preview->setVisible(!preview.isEmpty());
    // Shortened in the middle, so the start of the name and its extension stay readable; the
    // tooltip has the whole name.
    m_preview->setText(QFontMetrics(m_preview->font()).elidedText(ShownText::escaped(preview), Qt::ElideMiddle, 260));
    m_preview->setToolTip(ShownText::escaped(preview));
    // A card this computer cannot write is not started; its notice says why.
    m_next->setEnabled(m_selected.get().has_value() && m_picker->encoderNotice().isEmpty());
}

// Checks the same conditions as Next, plus the callback, so a call that does not come from the
// button has the same limits.
void ORYNExportDestinationSheet::confirm()
{
    const auto dest = m_selected.get();
    if (!dest || !m_onConfirm || !m_picker->encoderNotice().isEmpty())
        return;
    // The name goes out without the extension, unlike the preview: "Trip" and not "Trip.mp4". The
    // callback also gets the destination, which holds the extension.
    m_onConfirm(*dest, ExportFilenameTemplate::resolve(outputTemplate(), m_projectName, *dest));
}

void ORYNExportDestinationSheet::paintEvent(QPaintEvent*)
{
    PanelKit::paintSheetSurface(*this);
}

} // namespace oryn
