// Linked into a start-up program beside its own main(), so that its code stays as it is: the
// program ends at its first frame (exit_at_first_frame.h).
#include "exit_at_first_frame.h"

Q_COREAPP_STARTUP_FUNCTION(exitAtFirstFrame)
