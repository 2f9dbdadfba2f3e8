// Sticker: the one floating image over the canvas and its gestures.
//
// A sticker is a pasted PNG, a lifted layer or a cut selection, shown over
// the document until it is committed (StickerCommit.h) or removed. It lives
// in screen points (backing pixels / `contentScaleFactor`, origin top left,
// y down): `position` is its centre, `width` x `height` its image size in
// points at scale 1, `scale` and `rotation` (radians about the centre) its
// transform. The handle sits on the local corner (+w * scale.x / 2,
// +h * scale.y / 2): the bottom right before rotation.
//
// Gestures: a first touch that hits it drags it, or, landing on the handle
// square, scales and rotates it uniformly (rotation snaps to 0 within 2.5
// degrees and stays put until the finger turns past 2.5 degrees), or
// stretches x and y apart when uniform scaling is off; a second finger
// pinches (scale and turn, no dead zone). A real drag clears `canCancel`; a
// handle drag or a pinch also clears `pixelExact`. A handle touch at the
// local origin has no direction: the drag keeps its begin transform rather
// than dividing by zero.
//
// Ownership: the module owns `currentSticker`, its textures
// ("Sticker.textureID", "Sticker.handleTextureID") and two shader
// references, and the stored handle image (a copy of its PNG bytes), which
// outlives stickers. Host GL thread only, callers hold the engine lock (or
// call between frames); nothing here locks or queues.
#pragma once

#include "runtime/Geometry.h"
#include "runtime/PNGCodec.h"

#include <epoxy/gl.h>

#include <cstdint>

struct Shader;

struct Sticker {
    GLuint textureID;
    GLuint handleTextureID;  // 0 without a handle image
    bool canCancel;          // committing undoes the creation's record instead of drawing
    bool pixelExact;         // never scaled or rotated: committed with nearest sampling
    int32_t width;           // image size in points
    int32_t height;
    GLenum blendSrcFactor;
    GLenum blendDstFactor;   // 0 stands for the default ONE, ONE_MINUS_SRC_ALPHA
    Shader* shader;          // "basicShader", one reference
    Shader* marchingAntShader;  // "marchingAntShader", one reference
    float marchingAntRenderDeltaTime;
    Point position;
    float rotation;
    Point scale;
    bool homoteticScale;
    float opacity;
    Point touchPoint;        // last handled first-finger point; local begin point of a handle drag
    Point currentTouchPoint;
    bool scalingByHandle;
    bool rotationUnlocked;
    Point beginScale;
    float beginRotation;
    Point handleOffset;      // touch to handle corner, along and across the centre-to-touch direction
    bool hasFirstTouch;
    bool pinching;
    Point otherTouchPoint;
    float pinchDistance;
    Point pinchDirection;
};

// Null without a sticker.
extern Sticker* currentSticker;

bool Sticker_Exists();
// Replaces any sticker with one showing the image (borrowed: premultiplied,
// rows top-down, copied into the texture):
// centred on the screen, cancellable, pixel exact, scale (1, 1). Answers
// false (no sticker) when the image is unusable or memory runs out.
bool Sticker_Create(const RawImageData* image);
// Decodes PNG bytes (borrowed, checked by the codec) and creates a sticker
// that cannot cancel; grey images become RGBA of the same look. Undecodable
// bytes, and an image with a side above the document's larger side (refused
// from its header, before decoding), are refused (logged); no sticker.
bool Sticker_CreateFromPNG(const uint8_t* bytes, int32_t length);
// Crops RGBA pixels (rows top-down, `length` bytes, checked against the
// size) to their opaque box and creates from it, moving the centre to where
// the box lay in a screen-centred full image. Fewer than two opaque columns
// or rows create nothing. Answers whether a sticker came out.
bool Sticker_CreateFromRawData(const uint8_t* pixels, int32_t length, int32_t width, int32_t height, GLenum format);
void Sticker_Release();
// Stores a copy of the PNG bytes (null clears) for stickers made later; the
// handle is drawn at width x height points whatever the sticker's scale.
void Sticker_SetHandleAsset(const uint8_t* bytes, int32_t length, float width, float height);

// The stored handle size in points ((0, 0) without a handle image).
Point Sticker_HandleSize();
// (point - position) rotated by -rotation: the sticker's local frame.
Point Sticker_LocalPoint(Point point, float rotation);

// Accessors: one field each; they require a sticker unless said.
bool Sticker_CanCancel();
void Sticker_SetCanCancel(bool canCancel);
GLuint Sticker_GetTextureID();
int32_t Sticker_GetWidth();
int32_t Sticker_GetHeight();
GLenum Sticker_GetBlendSrcFactor();
void Sticker_SetBlendSrcFactor(GLenum factor);
GLenum Sticker_GetBlendDstFactor();
void Sticker_SetBlendDstFactor(GLenum factor);
float Sticker_GetOpacity();
void Sticker_SetOpacity(float opacity);
Point Sticker_GetPosition();
void Sticker_SetPosition(Point position);
float Sticker_GetRotation();
void Sticker_SetRotation(float rotation);
Point Sticker_GetScale();
void Sticker_SetScale(Point scale);
// Nothing without a sticker; a step that is not finite is refused (logged).
void Sticker_SetMarchingAntRenderDeltaTime(float deltaTime);
// Restarts a handle drag in progress from the current finger position.
void Sticker_SetHomoteticScale(bool homotetic);

// Inside the rotated rectangle or on the handle square; false without one.
bool Sticker_HitTest(Point point);
void Sticker_TouchBegan(Point point);
void Sticker_TouchMoved(Point point);
void Sticker_TouchEnded(Point point);
void Sticker_OtherTouchBegan(Point point);
void Sticker_OtherTouchMoved(Point point);
void Sticker_OtherTouchEnded(Point point);
bool Sticker_HasFirstTouch();  // false without a sticker
void Sticker_MoveToPoint(Point point);
void Sticker_ScaleToPoint(Point point);
void Sticker_Pinching(Point first, Point second);
// The handle corner for a local point (the touch moved by `handleOffset`).
Point Sticker_ScalingTransformPoint(Point local);

// Drawing into the bound framebuffer with a top-down projection over the
// view rectangle (origin, size, in the sticker's units). snap draws pixel
// exact (nearest, rounded corners) while `pixelExact` holds. The handle is
// drawn when it has an image and handleOpacity is above 0.
void Sticker_Render(bool snap, Point viewOrigin, Point viewSize, float handleOpacity);
void Sticker_RenderHandle(bool snap, Point viewOrigin, Point viewSize, float handleOpacity);
// The dashed outline, only for a sticker without a handle image.
void Sticker_RenderMarchingAnt(Point viewOrigin, Point viewSize);
