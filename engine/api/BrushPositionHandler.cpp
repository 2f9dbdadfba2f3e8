/*
 * Sends one stamp position to the host in screen points, then turns whatever answer is in
 * brushPositionData after the callback into layer points. The list and its buffer are reused, so
 * each call overwrites the previous result.
 */
#include "api/BrushPositionHandler.h"

#include "api/HostAnswers.h"
#include "api/HostCallback.h"
#include "api/HostHandlers.h"
#include "renderer/DrawingRenderer.h"
#include "runtime/Array.h"

#include <vector>

namespace {

Array* positionList = nullptr;
std::vector<Point> positionBuffer;

} // namespace

Array* DrawingRenderer_BrushSetPosition(Point* position)
{
    // Must precede the callback, or a host that stays silent would leave an earlier stamp's answer
    // to be read below.
    HostAnswers_ClearBrushPositions();
    Point screen = DrawingRenderer_ConvertPointFromCurrentLayerFrameToScreen(*position);
    const float coordinates[2] = {screen.x, screen.y};
    HostCallback_EnterDrawingCallback();
    HostCallback_SendFloats(nullptr, brushHandler, "onRenderAtPoint", coordinates, 2, HostCallbackMissing::Skip);
    HostCallback_LeaveDrawingCallback();

    if (!positionList)
        positionList = Array_Alloc();
    Array_RemoveAll(positionList);
    positionBuffer.clear();
    if (brushPositionData) {
        // Eight bytes per x, y pair: 20 bytes give 2 positions.
        int32_t count = GetLength(nullptr, brushPositionData) / 8;
        const float* floats = count > 0 ? GetFloats(nullptr, brushPositionData) : nullptr;
        if (floats) {
            positionBuffer.reserve(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; i++)
                positionBuffer.push_back(DrawingRenderer_ConvertPointFromScreenToCurrentLayerFrame(PointMake(floats[2 * i], floats[2 * i + 1])));
            ReleaseFloats(nullptr, brushPositionData, floats);
        }
    }
    if (positionBuffer.empty())
        positionBuffer.push_back(*position);
    // Addresses are taken only once the buffer is complete, since growth could move the points.
    for (Point& point : positionBuffer)
        Array_AddLast(positionList, &point);
    return positionList;
}
