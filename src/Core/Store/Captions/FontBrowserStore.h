#pragma once

#include "Core/Models/Titles/FontEntry.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Media/InstalledFontFamily.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

namespace oryn {

/// The font browser's model: the installed families sorted by name, each with its
/// category, the favourites (kept in user defaults under "oryn.favoriteFonts" as a
/// JSON array of names, PersistedKeys::favoriteFonts(); a stored element that is
/// not a name is kept as it is), the search, the category filter and the sample.
///
/// A family's category is what its face declares (OS/2 family class, PANOSE,
/// fixed width); only a face that declares nothing falls back to keywords in its
/// name, so "Monotype Corsiva" is the script face it is, not a monospace one.
///
/// Main thread only; `changed` follows every change and nothing else.
class FontBrowserStore : public QObject {
    Q_OBJECT
public:
    FontBrowserStore(UserDefaults& defaults, const QList<InstalledFontFamily>& families, QObject* parent = nullptr);

    const QList<FontEntry>& fonts() const { return m_fonts; }
    /// The entries the search and the category leave, in name order.
    QList<FontEntry> filtered() const;

    QString selectedFont() const { return m_selectedFont; }
    void setSelectedFont(const QString& name);
    QString previewText() const { return m_previewText; }
    void setPreviewText(const QString& text);
    double previewSize() const { return m_previewSize; }
    void setPreviewSize(double size);
    FontCategory category() const { return m_category; }
    void setCategory(FontCategory category);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    void toggleFavorite(const QString& name);

    /// The category of a face's declared class, else of the keywords in `name`.
    static FontCategory categorize(const QString& name,
                                   std::optional<InstalledFontFamily::FaceClass> faceClass = std::nullopt);
    static constexpr const char* kFavoritesKey = "oryn.favoriteFonts";

Q_SIGNALS:
    void changed();

private:
    QSet<QString> favorites() const;

    PersistedList<QString> m_favorites;
    QList<FontEntry> m_fonts;
    QString m_selectedFont = QStringLiteral("Avenir Next");
    QString m_previewText = QStringLiteral("The Quick Brown Fox");
    double m_previewSize = 24;
    FontCategory m_category = FontCategory::all;
    QString m_searchText;
};

} // namespace oryn
