// Built only by the layers.WrongWayIncludeFailsToBuild test, on the engine's
// library alone, which wants this include to fail: the engine knows nothing
// of the game.
#include "game/classes.h"
