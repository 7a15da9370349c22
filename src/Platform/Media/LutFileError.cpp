#include "Platform/Media/LutFileError.h"

#include "Platform/Foundation/ReaderMemory.h"
#include "Platform/Media/LutReferences.h"

namespace oryn {

QString LutFileError::description() const
{
    QString reason;
    switch (kind) {
    case Kind::unreadable: reason = QStringLiteral("the file cannot be opened"); break;
    case Kind::tooLarge: reason = QStringLiteral("the file is larger than 64 MB"); break;
    case Kind::notText: reason = QStringLiteral("the file holds binary data, not LUT text"); break;
    case Kind::latticeTooLarge: reason = QStringLiteral("the lattice is larger than 129 points per side"); break;
    case Kind::latticeTooSmall:
        reason = QStringLiteral("the lattice or curve has fewer than 2 points, too few to draw between");
        break;
    case Kind::curveTooLong: reason = QStringLiteral("the 1-D curve has more entries than can be read"); break;
    case Kind::notFinite: reason = QStringLiteral("the file holds a value that is not a finite number"); break;
    case Kind::notALut: reason = QStringLiteral("the contents are not a LUT"); break;
    case Kind::badReference: reason = QStringLiteral("a file it refers to cannot be used"); break;
    case Kind::tooManyOperators:
        reason = QStringLiteral("it holds more than %1 operators, too many to open in good time")
                     .arg(LutReferences::kMaxOperators);
        break;
    case Kind::needsMoreMemory: reason = ReaderMemory::needsMoreMemory(); break;
    }
    return detail.isEmpty() ? reason : reason + QStringLiteral(" (") + detail + u')';
}

} // namespace oryn
