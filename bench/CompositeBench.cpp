// Full recomposite: the frame after a change that touches the whole
// canvas (a layer shown again) with 10 visible 4096 x 4096 layers, and the
// same composite as a plain GL program draws it in the same run: 10
// textured quads blended into a document-sized target, then that target
// drawn into the view.
#include "BenchDocument.h"

#include "api/PenolithEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 10;
constexpr int kViewWidth = 1920, kViewHeight = 1080;

GLuint Compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint QuadProgram()
{
    // Clip positions -1 to 1 become texture coordinates 0 to 1, so the quad shows the whole
    // texture.
    const char* vertex = "attribute vec2 position; varying vec2 uv;\n"
                         "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
    const char* fragment = "uniform sampler2D layer; uniform float opacity; varying vec2 uv;\n"
                           "void main() { gl_FragColor = texture2D(layer, uv) * opacity; }\n";
    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragment));
    // A bound location takes effect only at the next link, so this precedes glLinkProgram; Run
    // feeds its corners to attribute 0.
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    return program;
}

GLuint Texture(int side, const std::vector<uint8_t>* pixels)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps, which are never made here; without this the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Null pixels reserve storage with undefined contents, so Run clears the target before
    // blending into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels ? pixels->data() : nullptr);
    return texture;
}

// The plain program's layers, target and quad program; Run draws one
// composite and answers its time.
class PlainComposite {
public:
    // Needs a current GL context, which FullRecomposite gets by building its Document first.
    PlainComposite() : view(kViewWidth, kViewHeight)
    {
        // Premultiplied layers, a band of half-transparent colour on each.
        for (int i = 0; i < kLayers; ++i) {
            std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4, 0);
            // Layer 0 fills rows 0 to 63, layer 1 rows 100 to 163 and layer 9 rows 900 to 963, so
            // no bands overlap.
            for (int y = 100 * i; y < 100 * i + 64; ++y)
                for (int x = 0; x < kSide; ++x) {
                    uint8_t* p = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
                    p[0] = 40, p[1] = 60, p[2] = 128, p[3] = 128;
                }
            layers.push_back(Texture(kSide, &pixels));
        }
        target = Texture(kSide, nullptr);
        glGenFramebuffers(1, &targetFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        program = QuadProgram();
    }
    ~PlainComposite()
    {
        glDeleteProgram(program);
        glDeleteFramebuffers(1, &targetFramebuffer);
        glDeleteTextures(1, &target);
        glDeleteTextures(static_cast<GLsizei>(layers.size()), layers.data());
    }

    double Run()
    {
        static const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        auto start = std::chrono::steady_clock::now();
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "layer"), 0);
        glUniform1f(glGetUniformLocation(program, "opacity"), 1.0f);
        // With no buffer bound, GL takes quad as a memory address rather than an offset into a
        // buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glEnableVertexAttribArray(0);
        glActiveTexture(GL_TEXTURE0);
        glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
        glViewport(0, 0, kSide, kSide);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // Premultiplied source over: red 40 at alpha 128 on white gives 40 + 255 * (127 / 255) =
        // 167.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (GLuint layer : layers) {
            glBindTexture(GL_TEXTURE_2D, layer);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        // The finished target replaces the view's pixels instead of blending with them.
        glDisable(GL_BLEND);
        view.Bind();
        glBindTexture(GL_TEXTURE_2D, target);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The clock has stopped; this clears state the engine would otherwise meet in its next
        // frame on the same context.
        glDisableVertexAttribArray(0);
        glUseProgram(0);
        return seconds;
    }

private:
    std::vector<GLuint> layers;
    GLuint target = 0;
    GLuint targetFramebuffer = 0;
    GLuint program = 0;
    GLTestView view;
};

// Iteration time: the engine's frame. Counters: the plain program's median
// time over the same iterations, and the ratio of the two medians.
void FullRecomposite(benchmark::State& state)
{
    bench::Document document(kSide, kViewWidth, kViewHeight, kLayers);
    document.SetBrushWidth(64);
    for (int layer = 1; layer <= kLayers; ++layer) {
        document.SelectLayer(layer);
        // The row is 3968 points long, so step 16 gives 248 samples, each with its own frame, plus
        // the committing frame.
        document.Stroke(64, kSide - 64, 100.0f * static_cast<float>(layer), 16, 1);
    }
    PlainComposite plain;
    std::vector<double> engineTimes, plainTimes;
    for (auto _ : state) {
        PESetHidden(kLayers / 2, true);
        // The hidden state gets its own frame, whose time is dropped; otherwise hiding and showing
        // would both land before one frame and could cancel out.
        document.Frame();
        PESetHidden(kLayers / 2, false);
        double engine = document.Frame();
        engineTimes.push_back(engine);
        plainTimes.push_back(plain.Run());
        state.SetIterationTime(engine);
    }
    state.counters["plain_GL_ms"] = bench::Median(plainTimes) * 1000;
    // A ratio above 1 means the engine is slower: 30 ms against 20 ms gives 1.5.
    state.counters["engine/plain"] = bench::Median(engineTimes) / bench::Median(plainTimes);
    state.SetLabel("llvmpipe threads " + bench::LlvmpipeThreads());
}

} // namespace

// Manual time makes the reported figure the one passed to SetIterationTime, leaving out the hiding
// frame and the plain composite. Each repetition builds its document and textures afresh.
BENCHMARK(FullRecomposite)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
