// Texture test helpers: read a texture level back from GL, switch the
// engine's permission to delete GL objects.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <utility>
#include <vector>

// Level `level` of texture `id` in `format` (GL_RGBA, GL_ALPHA,
// GL_LUMINANCE_ALPHA), rows packed tight, GL's row order (the first row is
// the first uploaded row). Leaves the texture bound to unit 0.
std::vector<uint8_t> ReadTextureLevel(uint32_t id, int level, GLenum format);

// Width and height of a level; (0, 0) for a level never uploaded.
std::pair<int, int> LevelSize(uint32_t id, int level);

// Sets whether the engine may delete GL objects for its lifetime, then
// restores the earlier setting.
class GLObjectDeletionAllowed {
public:
    explicit GLObjectDeletionAllowed(bool allowed);
    ~GLObjectDeletionAllowed();
    GLObjectDeletionAllowed(const GLObjectDeletionAllowed&) = delete;
    GLObjectDeletionAllowed& operator=(const GLObjectDeletionAllowed&) = delete;

private:
    bool previous;
};
