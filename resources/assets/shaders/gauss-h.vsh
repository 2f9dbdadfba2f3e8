// The horizontal Gaussian blur draws a plain textured quad.
#include "basic.vsh"
