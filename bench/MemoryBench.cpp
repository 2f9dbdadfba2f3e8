// Memory of a 4096 x 4096 document with 10 layers, one stroke on each:
// the process's peak resident set beside the sum of the live GL textures
// and renderbuffers (llvmpipe keeps them in host memory, so they are part of
// the resident set), and where the rest goes: the process before any
// document (libraries, llvmpipe's compiled code), the growth while the
// document is made, and the transient peak of the strokes (undo snapshots
// held in memory until the writer has compressed them into their files).
// Run alone in its process (scripts/bench does): the peak is the process's.
#include "BenchDocument.h"

#include "renderer/DrawingRenderer.h"
#include "renderer/SnapshotReadback.h"
#include "renderer/StackLayerElement.h"
#include "runtime/Layer.h"
#include "renderer/Layers.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 10;

// A line of /proc/self/status in bytes (VmRSS, VmHWM).
double StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtod(line.c_str() + std::strlen(key) + 1, nullptr) * 1024.0;
    return 0;
}

// Starts a new peak: the kernel sets the high-water mark to the current
// resident set.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double BytesPerTexel(GLint format)
{
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_ALPHA8:
    case GL_LUMINANCE8:
    case GL_R8:
        return 1;
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE8_ALPHA8:
    case GL_RG8:
    case GL_DEPTH_COMPONENT16:
        return 2;
    case GL_RGB:
    case GL_RGB8:
        return 3;
    default:
        return 4;
    }
}

struct GLBytes {
    double textures = 0;
    double renderbuffers = 0;
    int textureCount = 0;
    int documentSized = 0; // textures of the document's size
};

// Every live texture's level 0 and every renderbuffer, asked of GL by name.
GLBytes LiveGLBytes()
{
    GLBytes bytes;
    GLint boundTexture = 0, boundRenderbuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &boundRenderbuffer);
    for (GLuint name = 1; name < 20000; ++name) {
        if (glIsTexture(name)) {
            glBindTexture(GL_TEXTURE_2D, name);
            GLint width = 0, height = 0, format = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
            glGetError(); // a name of another target answers an error, not a size
            bytes.textures += static_cast<double>(width) * height * BytesPerTexel(format);
            bytes.textureCount += width > 0 ? 1 : 0;
            bytes.documentSized += width == kSide && height == kSide ? 1 : 0;
        }
        if (glIsRenderbuffer(name)) {
            glBindRenderbuffer(GL_RENDERBUFFER, name);
            GLint width = 0, height = 0, format = 0;
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
            bytes.renderbuffers += static_cast<double>(width) * height * BytesPerTexel(format);
        }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(boundRenderbuffer));
    return bytes;
}

void WaitForTheUndoWriter(bench::Document& document)
{
    while (SnapshotReadback_PendingCount() > 0 || UndoStackLayer_IsBusy()) {
        document.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void PeakMemoryTenLayers(benchmark::State& state)
{
    for (auto _ : state) {
        bench::MakeContextCurrent();
        const double before = StatusBytes("VmRSS:");
        // The same document at 64 x 64 first: what a document costs beside
        // its textures whatever its size (the view's surface, the compiled
        // shaders, llvmpipe's scene).
        double smallGrowth = 0, smallTextures = 0;
        {
            bench::Document small(64, 1920, 1080, kLayers);
            small.SetBrushWidth(16);
            small.Stroke(4, 60, 32, 4, 4);
            smallGrowth = StatusBytes("VmRSS:") - before;
            smallTextures = LiveGLBytes().textures;
        }
        const double beforeLarge = StatusBytes("VmRSS:");
        ResetPeak();
        bench::Document document(kSide, 1920, 1080, kLayers);
        const double madePeak = StatusBytes("VmHWM:");
        const double made = StatusBytes("VmRSS:");
        document.SetBrushWidth(64);
        ResetPeak();
        for (int layer = 1; layer <= kLayers; ++layer) {
            document.SelectLayer(layer);
            document.Stroke(64, kSide - 64, 300.0f * static_cast<float>(layer), 16, 4);
        }
        const double strokesPeak = StatusBytes("VmHWM:");
        WaitForTheUndoWriter(document);
        const double settled = StatusBytes("VmRSS:");
        GLBytes gl = LiveGLBytes();
        double layerBytes = 0;
        for (uint32_t i = 0; i < Layers_Count(); ++i) {
            Layer* layer = Layers_Get(static_cast<int32_t>(i));
            layerBytes += static_cast<double>(Layer_GetWidth(layer)) * Layer_GetHeight(layer) * 4.0;
        }
        // The engine's own layer-sized scratch: the live stroke, its alpha
        // part, the wet paint, the frame's compositing pair and scratch.
        int scratch = 0;
        for (Layer* layer : {renderLayer, alphaLayer, superLayer, compositingLayers[0], compositingLayers[1],
                             compositingLayersTemp})
            scratch += layer && Layer_GetWidth(layer) == kSide && Layer_GetHeight(layer) == kSide ? 1 : 0;
        state.counters["document_sized_textures"] = gl.documentSized;
        state.counters["engine_scratch_layers"] = scratch;
        state.counters["peak_resident_MB"] = bench::PeakResidentBytes() / 1e6;
        state.counters["textures_MB"] = gl.textures / 1e6;
        state.counters["texture_count"] = gl.textureCount;
        state.counters["layer_textures_MB"] = layerBytes / 1e6;
        state.counters["renderbuffers_MB"] = gl.renderbuffers / 1e6;
        state.counters["before_document_MB"] = before / 1e6;
        state.counters["document_made_MB"] = made / 1e6;
        state.counters["small_document_growth_MB"] = smallGrowth / 1e6;
        state.counters["small_document_textures_MB"] = smallTextures / 1e6;
        state.counters["before_large_document_MB"] = beforeLarge / 1e6;
        state.counters["document_made_peak_MB"] = madePeak / 1e6;
        state.counters["strokes_peak_MB"] = strokesPeak / 1e6;
        state.counters["settled_MB"] = settled / 1e6;
    }
}

} // namespace

BENCHMARK(PeakMemoryTenLayers)->Iterations(1)->Unit(benchmark::kMillisecond);
