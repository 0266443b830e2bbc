// Linked into a page's program beside its own main(), so that its code stays as it is: the page
// is told of the program's first frame (web::announceFirstFrame).
#include "web/page.h"

#include <QCoreApplication>

namespace {

// The macro wants a name of this namespace.
void announceFirstFrame() { web::announceFirstFrame(); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(announceFirstFrame)
