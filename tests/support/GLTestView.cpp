/*
 * Gives tests an offscreen colour texture to draw on and read back, plus a helper for small input
 * textures. The constructor attaches the texture to a framebuffer, clears it and leaves it bound;
 * later the view's methods bind it again before they touch it. Callers count rows from the top, GL
 * from the bottom, so both read methods flip.
 */
#include "support/GLTestView.h"

#include <cstring>

// GoogleTest finds this by overload when a comparison fails; the int casts print channels as
// numbers, not characters.
void PrintTo(const RGBA8& pixel, std::ostream* out)
{
    *out << "(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ", " << int(pixel.a) << ")";
}

// The caller owns the returned texture, which stays bound. `format` serves as both internal and
// pixel format, so `pixels` must hold width x height texels of that layout.
GLuint GLTest_MakeTexture(int width, int height, GLenum format, const std::vector<uint8_t>& pixels, GLenum wrap)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Rows are tightly packed; with GL's default alignment of 4, a row of 3 one-byte texels would
    // be read as 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

GLTestView::GLTestView(int width, int height) : width(width), height(height)
{
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL_RGBA, not GL_RGBA8: the one internal format OpenGL ES 2 also takes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Needs the context that made these objects to be current. Another framebuffer's binding is left
// alone.
GLTestView::~GLTestView()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (static_cast<GLuint>(bound) == framebuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

void GLTestView::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

bool GLTestView::IsComplete() const
{
    // The status check looks at the bound framebuffer, so this view's must be bound first.
    Bind();
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

std::vector<uint8_t> GLTestView::ReadPixels() const
{
    size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomFirst(rowBytes * height);
    Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    std::vector<uint8_t> topFirst(bottomFirst.size());
    // With height 3, output row 0 comes from GL row 2 and row 2 from GL row 0.
    for (int row = 0; row < height; row++)
        std::memcpy(&topFirst[row * rowBytes], &bottomFirst[(height - 1 - row) * rowBytes], rowBytes);
    return topFirst;
}

RGBA8 GLTestView::Pixel(int x, int y) const
{
    RGBA8 pixel{};
    Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // At height 48, y = 0 reads GL row 47.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}
