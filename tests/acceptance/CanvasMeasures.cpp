/*
 * Compares canvas images pixel by pixel, either against a colour test handed in by the caller or
 * against an earlier image of the same canvas. The functions that take an area first cut it to the
 * image, so their loops never read outside it. Nothing is kept between calls.
 */
#include "acceptance/CanvasMeasures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace acceptance {

namespace {

// A null area stands for the whole image; one wholly outside it becomes empty, and the loops then
// run zero times.
QRect Clipped(const QImage& image, QRect area) { return area.isNull() ? image.rect() : area.intersected(image.rect()); }

// The three channel differences are summed: 20 in each makes 60 and still counts as equal, 21 in
// each counts as changed.
bool Differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 60;
}

} // namespace

QRect Acceptance_BoundsWhere(const QImage& image, const std::function<bool(QRgb)>& is, QRect area)
{
    QRect bounds;
    const QRect within = Clipped(image, area);
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (is(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int Acceptance_CountWhere(const QImage& image, const std::function<bool(QRgb)>& is, QRect area)
{
    int count = 0;
    const QRect within = Clipped(image, area);
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += is(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Red must lead both other channels: (200, 150, 170) fails, being only 30 above blue.
bool Acceptance_IsRedInk(QRgb pixel) { return qRed(pixel) - qBlue(pixel) > 40 && qRed(pixel) - qGreen(pixel) > 40; }

// Either condition is enough: grey (200, 200, 200) fails both, while (200, 195, 190) passes by its
// lead of 10 over blue.
bool Acceptance_IsPaper(QRgb pixel) { return qRed(pixel) > 225 || qRed(pixel) - qBlue(pixel) > 4; }

int Acceptance_FarPixels(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // Each channel is judged alone, unlike the sum in Differs, and a difference equal to
            // the tolerance still passes.
            if (std::abs(p.red() - q.red()) > tolerance || std::abs(p.green() - q.green()) > tolerance ||
                std::abs(p.blue() - q.blue()) > tolerance)
                ++far;
        }
    return far;
}

InkLook Acceptance_InkLook(const QImage& before, const QImage& after, QRect area)
{
    InkLook look;
    // Images of different sizes cannot be compared by position; the answer is then a look with
    // zero pixels and an invalid mean.
    if (before.size() != after.size())
        return look;
    const QRect within = Clipped(after, area);
    long red = 0, green = 0, blue = 0;
    std::vector<int> runs;
    for (int x = within.left(); x <= within.right(); ++x) {
        // The run reaches from the first changed row to the last, gaps included: changes only in
        // rows 10 and 14 give 5.
        int first = -1, last = -1;
        for (int y = within.top(); y <= within.bottom(); ++y) {
            const QRgb now = after.pixel(x, y);
            if (!Differs(before.pixel(x, y), now))
                continue;
            ++look.pixels;
            red += qRed(now);
            green += qGreen(now);
            blue += qBlue(now);
            look.bounds |= QRect(x, y, 1, 1);
            if (first < 0)
                first = y;
            last = y;
        }
        // Columns without change add no run, so an area wider than the stroke does not pull the
        // median down.
        if (first >= 0)
            runs.push_back(last - first + 1);
    }
    if (look.pixels > 0)
        look.mean = QColor(static_cast<int>(red / look.pixels), static_cast<int>(green / look.pixels),
                           static_cast<int>(blue / look.pixels));
    if (!runs.empty()) {
        // Only the middle element needs its sorted place. With an even count the upper middle is
        // taken: 3, 9, 4, 5 gives 5.
        std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
        look.thickness = runs[runs.size() / 2];
    }
    return look;
}

} // namespace acceptance
