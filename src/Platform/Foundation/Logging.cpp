#include "Platform/Foundation/Logging.h"

namespace oryn {

Q_LOGGING_CATEGORY(lcFoundation, "oryn.foundation")

} // namespace oryn
