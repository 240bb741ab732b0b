/*
 * Draws from std::rand(), so the seed given to std::srand fixes the sequence.
 */
#include "random.h"

#include <cstdlib>

int StdRandom() {
    return std::rand();
}
