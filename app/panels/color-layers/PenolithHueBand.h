// PenolithHueBand: the arithmetic of the endless hue band that the colour
// picker's hue strip and the HSL palette's hue strip share: 900 points of
// band make one full turn of hue, the current hue sits under the band's
// centre, and moving the band by some points to the right lowers the hue
// under the centre by points / 900. Hues are fractions of a turn, wrapped
// into 0 <= hue < 1. Pure functions.
#pragma once

constexpr double PenolithHueBand_PointsPerTurn = 900.0;

// The hue shown at column i of a band w points wide around `hue`.
double PenolithHueBand_HueAtColumn(double hue, double i, double w);
// The hue under the centre after the band moved `points` to the right.
double PenolithHueBand_Moved(double hue, double points);
