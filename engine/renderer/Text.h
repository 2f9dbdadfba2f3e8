// Text: the engine's text object interface, with this platform's back end.
//
// A text object would be a floating, editable run of text drawn like the
// sticker and committed into the main layer. This platform has no text back
// end: no text object ever exists, every operation below does nothing, the
// tests answer false or 0, the getters zero points, sizes, rotation and
// scale, and the setters their argument. The engine's text paths (entry
// points, frame hooks, the commit in TextEvents.cpp) call only this
// interface, so a back end can be attached here without touching them.
//
// Host GL thread only; callers hold the engine lock.
#pragma once

#include "runtime/Geometry.h"

#include <cstdint>

bool Text_Exists();
// Both strings borrowed.
void Text_Create(const char* text, const char* fontName);
void Text_Release();
void Text_SetFont(const char* fontName);
float Text_SetFontSize(float size);
Point Text_GetPosition();
Point Text_SetPosition(Point position);
Point Text_GetSize();
void Text_SetSize(float width, float height);
float Text_GetRotation();
float Text_SetRotation(float rotation);
int32_t Text_SetTextDirection(int32_t direction);
int32_t Text_GetTextDirection();
Point Text_GetScale();
Point Text_SetScale(Point scale);
void Text_SetColor(float red, float green, float blue);
float Text_SetOpacity(float opacity);
void Text_SetString(const char* text, bool flag);
bool Text_CanCancel();
bool Text_SetCanCancel(bool canCancel);
bool Text_HitTest(Point point);
void Text_TouchBegan(Point point);
void Text_TouchMoved(Point point);
void Text_TouchEnded(Point point);
void Text_Render();
void Text_RenderHandle(Point viewOrigin, Point viewSize, float opacity);
void Text_SetHandleAsset(const uint8_t* bytes, int32_t length, float width, float height);

// Commits a floating text object into the main layer (stack: after a layer
// snapshot of it); a cancellable one undoes its creation's record instead.
// Without a text object, nothing.
void DrawingRenderer_DrawTextIfExists(bool stack);
void DrawingRenderer_ApplyTextIfExists();
