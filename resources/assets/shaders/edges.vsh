// The edge finder draws a plain textured quad.
#include "basic.vsh"
