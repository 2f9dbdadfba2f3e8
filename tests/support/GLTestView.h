// GLTestView: an offscreen RGBA8 framebuffer that a test binds as the host
// view, and the read-back of its pixels.
//
// The view owns one texture and one framebuffer object with that texture as
// colour attachment 0; both go with the view. Reading answers RGBA bytes with
// the rows flipped to top-first: row 0 is the top row of the picture, the
// row an engine projection with its top edge at y = 0 draws at y = 0 (GL
// itself counts rows from the bottom). Needs the current GLTestContext.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <ostream>
#include <vector>

struct RGBA8 {
    uint8_t r, g, b, a;
    bool operator==(const RGBA8&) const = default;
};

void PrintTo(const RGBA8& pixel, std::ostream* out);

// A texture of `pixels` (rows packed, one byte a channel of `format`, the
// first row at the bottom), sampled nearest and wrapped by `wrap`; left bound
// to GL_TEXTURE_2D of the active texture unit. The caller deletes it.
GLuint GLTest_MakeTexture(int width, int height, GLenum format, const std::vector<uint8_t>& pixels,
                          GLenum wrap = GL_CLAMP_TO_EDGE);

class GLTestView {
public:
    // Makes the texture and framebuffer (on the current context, desktop or
    // OpenGL ES 2), binds the framebuffer, sets the
    // viewport to the whole view and clears it to transparent black.
    GLTestView(int width, int height);
    ~GLTestView();
    GLTestView(const GLTestView&) = delete;
    GLTestView& operator=(const GLTestView&) = delete;

    // Binds the framebuffer and sets the viewport to the whole view.
    void Bind() const;
    bool IsComplete() const;
    GLuint Framebuffer() const { return framebuffer; }
    GLuint Texture() const { return texture; }
    int Width() const { return width; }
    int Height() const { return height; }

    // width x height x 4 bytes, rows top-first. Leaves this view bound.
    std::vector<uint8_t> ReadPixels() const;
    // The pixel x from the left, y from the top. Leaves this view bound.
    RGBA8 Pixel(int x, int y) const;

private:
    int width;
    int height;
    GLuint texture = 0;
    GLuint framebuffer = 0;
};
