// The empty text back end of this platform: no text object exists.
#include "renderer/Text.h"

// The text commit tests this first, so it ends before it reads a position or a scale.
bool Text_Exists()
{
    return false;
}
void Text_Create(const char*, const char*) {}
void Text_Release() {}
void Text_SetFont(const char*) {}
// Hands the argument back without storing it, so the caller sees the size it asked for.
float Text_SetFontSize(float size)
{
    return size;
}
Point Text_GetPosition()
{
    return PointMake(0.0f, 0.0f);
}
Point Text_SetPosition(Point position)
{
    return position;
}
Point Text_GetSize()
{
    return PointMake(0.0f, 0.0f);
}
void Text_SetSize(float, float) {}
float Text_GetRotation()
{
    return 0.0f;
}
float Text_SetRotation(float rotation)
{
    return rotation;
}
int32_t Text_SetTextDirection(int32_t direction)
{
    return direction;
}
int32_t Text_GetTextDirection()
{
    return 0;
}
// Zero, not one: anything multiplied by this scale vanishes, so the existence test has to come
// before its use.
Point Text_GetScale()
{
    return PointMake(0.0f, 0.0f);
}
Point Text_SetScale(Point scale)
{
    return scale;
}
void Text_SetColor(float, float, float) {}
float Text_SetOpacity(float opacity)
{
    return opacity;
}
void Text_SetString(const char*, bool) {}
bool Text_CanCancel()
{
    return false;
}
bool Text_SetCanCancel(bool canCancel)
{
    return canCancel;
}
// False for every point, so with this test a touch goes on to the sticker or starts a stroke.
bool Text_HitTest(Point)
{
    return false;
}
void Text_TouchBegan(Point) {}
void Text_TouchMoved(Point) {}
void Text_TouchEnded(Point) {}
void Text_Render() {}
void Text_RenderHandle(Point, Point, float) {}
void Text_SetHandleAsset(const uint8_t*, int32_t, float, float) {}
