// Two textured inputs with their own coordinates.
#include "mask.vsh"
