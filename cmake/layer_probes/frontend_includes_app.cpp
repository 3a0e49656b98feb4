// Built only by the layers.WrongWayIncludeFailsToBuild test, on the
// frontend's library alone, which wants this include to fail: the frontend
// knows nothing of the command line.
#include "app/cli.h"
