// The game as main() starts it, ended at its first frame.
#include "exit_at_first_frame.h"
#include "window/start.h"

Q_COREAPP_STARTUP_FUNCTION(exitAtFirstFrame)

int main(int argc, char* argv[]) { return window::runGame(argc, argv); }
