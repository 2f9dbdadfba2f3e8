// GaussianBlur: the separable two-pass gaussian blur of a layer on the GPU
// ("horizontalGaussianBlurShader" then "verticalGaussianBlurShader"; which
// sources those load, normal or low quality, is the shader table's switch).
//
// Used by the blur of the main layer and by edge darkening. Engine thread,
// GL context current; borrows the layers.
#pragma once

#include "runtime/Geometry.h"

struct Layer;

// The sigma at which the gaussian falls to 1/255 at R = max(scale) x radius
// x 1.5 + 1 pixels (radius in points): sigma = sqrt(-R^2 / (2 ln(1/255))).
float GaussianBlur_Sigma(float radius, Point scale);

// Blurs image in place through scratch (same size): image horizontally into
// scratch, then scratch vertically back into image; the steps are one pixel
// of image. Logs and does nothing when a program cannot be had.
void GaussianBlur_TwoPass(Layer* image, Layer* scratch, float sigma);
