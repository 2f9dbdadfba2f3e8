/*
 * Reads textures back from GL into buffers sized by LevelSize, and saves, overrides and restores
 * the engine's flag through a scope object. Both texture functions need a current GL context and
 * leave their texture bound on unit 0.
 */
#include "TextureTestSupport.h"

#include "runtime/Context.h"


std::vector<uint8_t> ReadTextureLevel(uint32_t id, int level, GLenum format)
{
    auto [width, height] = LevelSize(id, level);
    int bytesPerPixel = format == GL_RGBA ? 4 : format == GL_LUMINANCE_ALPHA ? 2 : 1;
    std::vector<uint8_t> pixels(size_t(width) * height * bytesPerPixel);
    if (pixels.empty())
        return pixels;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // At an alignment of 4, a 3 x 3 GL_ALPHA read would pad its rows to 4 bytes and overrun the
    // 9-byte buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return pixels;
}

std::pair<int, int> LevelSize(uint32_t id, int level)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    return {width, height};
}

GLObjectDeletionAllowed::GLObjectDeletionAllowed(bool allowed) : previous(initalized)
{
    initalized = allowed;
}

GLObjectDeletionAllowed::~GLObjectDeletionAllowed()
{
    initalized = previous;
}
