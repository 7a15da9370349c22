#pragma once

#include "Core/Models/Captions/BurnCaption.h"
#include "Core/Models/Captions/BurnStyle.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace oryn {

/// The caption burn panel's model: timed captions pasted as SubRip text or added
/// blank, which of them are burned in, the one burn style with its format presets,
/// and whether captions are burned into the next export.
///
/// Pasted text is read by the editor's SubRip reader, so it reads as a caption file
/// does: CRLF or CR line ends and a byte-order mark, coordinates after the end time.
/// Blocks whose times cannot be read, or whose end is not after their start, are
/// skipped and counted; pasted text that is too large, binary, or holds more
/// captions than the reader takes is refused whole and nothing changes.
///
/// Main thread only; `changed` follows every change and nothing else.
class CaptionBurnStore : public QObject {
    Q_OBJECT
public:
    struct ImportReport {
        qsizetype read = 0;
        qsizetype skipped = 0; ///< timing blocks left out (unreadable or reversed times)
        QString refusal; ///< why the whole text was refused; empty when read
        bool operator==(const ImportReport&) const = default;
    };

    explicit CaptionBurnStore(QObject* parent = nullptr);

    const QList<BurnCaption>& captions() const { return m_captions; }
    const BurnStyle& style() const { return m_style; }
    bool burnOnExport() const { return m_burnOnExport; }
    const QString& selectedFormatPreset() const { return m_selectedFormatPreset; }
    /// What the last import read, skipped or refused.
    const ImportReport& lastImport() const { return m_lastImport; }
    qsizetype selectedCount() const;
    /// The captions to burn: the ticked ones, in list order.
    QList<BurnCaption> selectedCaptions() const;

    /// "Broadcast", "Minimal", "TikTok", "YouTube" (ascending).
    static const QMap<QString, BurnStyle>& formatPresets();

    /// Replaces every caption with those read from `text`, unless it is refused.
    ImportReport importSRT(const QString& text);
    /// A blank "New Caption" of 3 s after the last caption in list order.
    void addCaption();
    void setSelected(const QString& id, bool selected);
    /// Removes the caption with that id; false (nothing changes) for an unknown id.
    bool removeCaption(const QString& id);
    void setStyle(const BurnStyle& style);
    void setBurnOnExport(bool on);
    /// The preset's style as a whole, then its name marked; false for an unknown name.
    bool applyFormatPreset(const QString& name);

Q_SIGNALS:
    void changed();

private:
    QList<BurnCaption> m_captions;
    BurnStyle m_style;
    bool m_burnOnExport = true;
    QString m_selectedFormatPreset = QStringLiteral("YouTube");
    ImportReport m_lastImport;
};

} // namespace oryn
