#include "quarrow.h"

// The game screen is being built; until then Playing shows nothing.
void Quarrow::DrawGameScreen() {}
