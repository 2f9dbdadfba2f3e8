// Measures a person takes of the canvas's picture: where the ink of one
// colour lies, how thick a stroke is, where the paper lies in the view.
// Plain image arithmetic over what User::CanvasImage answers.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

namespace acceptance {

// The bounding box of the pixels for which `is` holds (empty when none).
QRect Acceptance_BoundsWhere(const QImage& image, const std::function<bool(QRgb)>& is, QRect area = QRect());
int Acceptance_CountWhere(const QImage& image, const std::function<bool(QRgb)>& is, QRect area = QRect());

// The program's first colour is a warm red: the ink of a new document's
// first strokes, told apart from the paper (warm white) and the grey around
// the drawing, whatever the zoom.
bool Acceptance_IsRedInk(QRgb pixel);
// The paper of a new document: brighter than the grey around the drawing
// or tinted warm as the paper is.
bool Acceptance_IsPaper(QRgb pixel);

// Pixels of two canvas images that differ by more than `tolerance` in a
// channel (every pixel when their sizes differ): a layer saved through PNG,
// or merged, comes back rounded once more than drawn.
int Acceptance_FarPixels(const QImage& a, const QImage& b, int tolerance);

// Pixels of `after` that differ clearly from `before` (the ink a stroke
// laid down, or took away), in `area`.
struct InkLook {
    int pixels = 0;   // how many pixels changed
    QColor mean;      // their mean colour in `after`
    QRect bounds;     // where they lie
    int thickness = 0; // the median over the columns of the changed run's height
};
InkLook Acceptance_InkLook(const QImage& before, const QImage& after, QRect area = QRect());

} // namespace acceptance
