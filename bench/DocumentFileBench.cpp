// Saving and opening a 10-layer 4096 x 4096 document through the
// application's own steps over the real engine: the package save (layers
// read back from the engine, encoded, the previews rendered, the package
// folder written) and the zipped form (the same package archived into one
// file), then opening each again (the files read, the layer images handed
// to the engine and loaded in its frames). Also the layer PNG encoder at
// each zlib level on one painted layer: its time and the file's size.
#include "BenchDocument.h"

#include "canvas/PenolithEngineWrapper.h"
#include "canvas/PenolithEngineWrapperCanvas.h"
#include "documents/PenolithLayerPNG.h"
#include "documents/PenolithPackage.h"
#include "documents/PenolithPackageFolder.h"
#include "documents/PenolithZipFile.h"
#include "documents/document/PenolithDocumentCanvas.h"
#include "documents/document/PenolithDocumentFiles.h"
#include "documents/document/PenolithDocumentLoader.h"
#include "documents/document/PenolithPackageReader.h"
#include "documents/document/PenolithPackageSave.h"

#include "PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "runtime/Layer.h"

#include "foundation/Array.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using foundation::Ref;

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 10;

// The canvas as the save and the loader see it: its forced frames are the
// benchmark document's frames.
class BenchCanvas final : public PenolithEngineWrapperCanvas, public PenolithDocumentCanvas {
public:
    explicit BenchCanvas(bench::Document* document) : document(document) {}
    void setNeedsDisplay() override {}
    void displayNow() override { document->Frame(); }
    void markLayerDirty() override {}
    void markDocumentDirty() override {}
    void rebuildCursorRects() override {}
    void setMode(int) override {}
    void createStickerFromCurrentLayer() override {}
    kit::Color currentColor() const override { return kit::Color{0.0, 0.0, 0.0, 1.0}; }
    kit::Window* window() const override { return nullptr; }

    kit::Size drawableSize() const override { return kit::Size{1920, 1080}; }
    void setConfiguredDrawableSize(kit::Size) override {}
    PenolithEngineWrapperCanvas* engineCanvas() override { return this; }

private:
    bench::Document* document;
};

// The document's side of the loader: the engine's answers.
class LoadHandler final : public foundation::Object {
    FOUNDATION_CLASS(LoadHandler)

    void onLayerBasePNGSet(foundation::Object* arguments)
    {
        ++answers;
        PenolithDocumentLoader_LayerBasePNGSet(arguments, files, wrapper);
    }

    PenolithDocumentFiles files;
    PenolithEngineWrapper* wrapper = nullptr;
    int answers = 0;
};

const foundation::Class* LoadHandler::StaticClass()
{
    static const foundation::Class type("BenchLoadHandler", foundation::Object::StaticClass(), {
        foundation::Method("onLayerBasePNGSet:", &LoadHandler::onLayerBasePNGSet),
    });
    return &type;
}

struct Files {
    Ref<foundation::Dictionary> metaData = foundation::Dictionary::Make();
    Ref<foundation::Dictionary> images = foundation::Dictionary::Make();
    Ref<foundation::Array> modified = foundation::Array::Make();
    PenolithDocumentFiles View() { return {metaData.Get(), images.Get(), modified.Get()}; }
};

// A painted 10-layer document, a wrapper over it and a folder to save in.
struct Setup {
    Setup() : document(kSide, 1920, 1080, kLayers), canvas(&document)
    {
        document.SetBrushWidth(96);
        for (int layer = 0; layer < kLayers; ++layer) {
            document.SelectLayer(layer);
            for (int row = 0; row < 16; ++row)
                document.Stroke(64, kSide - 64, 100.0f + 248.0f * static_cast<float>(row) + 12.0f * layer, 24, 8);
        }
        wrapper = PenolithEngineWrapper::make();
        wrapper->configureNumberOfLayers(kLayers);
        wrapper->setModifiedLayersProvider([this] { return files.modified.Get(); });
        wrapper->setViewToRefresh(&canvas);
        wrapper->setReady(true);
        char pattern[] = "/tmp/penolith-bench-files-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~Setup()
    {
        wrapper->setViewToRefresh(nullptr);
        std::error_code code;
        std::filesystem::remove_all(folder, code);
    }
    // Every layer counts as changed, as after painting on each.
    void ModifyAll()
    {
        for (int i = 0; i < kLayers; ++i)
            files.modified->AddObject(foundation::Number::MakeLongLong(i).Get());
    }
    bool Prepare(PenolithPackageContents* contents)
    {
        PenolithPackageSaveSources sources;
        sources.wrapper = wrapper.Get();
        sources.canvas = &canvas;
        sources.documentSize = kit::Size{kSide, kSide};
        PenolithPackageParts parts;
        kit::Error error;
        return PenolithPackageSave_Prepare(files.View(), sources, &parts, &error) &&
               PenolithPackageSave_Assemble(files.metaData.Get(), parts, contents, &error);
    }

    bench::Document document;
    BenchCanvas canvas;
    Ref<PenolithEngineWrapper> wrapper;
    Files files;
    std::string folder;
};

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

uint64_t SizeOnDisk(const std::string& path)
{
    std::error_code code;
    if (std::filesystem::is_regular_file(path, code))
        return std::filesystem::file_size(path, code);
    uint64_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, code))
        if (entry.is_regular_file(code))
            total += entry.file_size(code);
    return total;
}

// Where the time of a save or an open went, in seconds.
struct Phases {
    double engine = 0; // the save: read back and encode; the open: hand over and load the images
    double files = 0;  // writing or reading the package (and its archive)
};

// Saves as a package (zipped: archived into one file); answers false when a
// step failed.
bool Save(Setup& setup, bool zipped, const std::string& path, Phases* phases)
{
    foundation::AutoreleasePool pool;
    setup.ModifyAll();
    PenolithPackageContents contents;
    auto start = std::chrono::steady_clock::now();
    if (!setup.Prepare(&contents))
        return false;
    phases->engine = Seconds(start);
    start = std::chrono::steady_clock::now();
    struct Timed {
        Phases* phases;
        std::chrono::steady_clock::time_point start;
        ~Timed() { phases->files = Seconds(start); }
    } timed{phases, start};
    std::string reason;
    if (!zipped)
        return PenolithPackageFolder_Write(contents, path, &reason);
    std::string package = setup.folder + "/zipping.pkg";
    if (!PenolithPackageFolder_Write(contents, package, &reason))
        return false;
    auto* thumbnail =
        foundation::As<foundation::Data>(setup.files.images->ObjectForKey(PenolithPackageThumbnailFileName));
    kit::Error error;
    Ref<foundation::Data> data = PenolithZipFile_DataFromPackage(thumbnail, package, &error);
    if (!data)
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data->Bytes()), static_cast<std::streamsize>(data->Length()));
    return static_cast<bool>(out);
}

// Opens what Save wrote, up to the frame in which every layer is loaded.
bool Open(Setup& setup, bool zipped, const std::string& path, Phases* phases)
{
    foundation::AutoreleasePool pool;
    auto start = std::chrono::steady_clock::now();
    std::string package = path;
    if (zipped) {
        package = setup.folder + "/unzipped.pkg";
        std::error_code code;
        std::filesystem::remove_all(package, code);
        kit::Error error;
        if (!PenolithZipFile_Parse(path, package, &error))
            return false;
    }
    PenolithPackageFolderFiles read;
    std::string reason;
    if (!PenolithPackageFolder_Read(package, &read, &reason))
        return false;
    Files files;
    kit::Error error;
    PenolithPackageReadResult result = PenolithPackageReader_Read(read, files.View(), setup.wrapper.Get(), &error);
    if (!result.success)
        return false;
    phases->files = Seconds(start);
    start = std::chrono::steady_clock::now();
    Ref<LoadHandler> handler = Ref<LoadHandler>::Adopt(new LoadHandler);
    handler->files = files.View();
    handler->wrapper = setup.wrapper.Get();
    PenolithDocumentLoad load;
    load.files = files.View();
    load.documentSize = result.documentSize;
    load.canvas = &setup.canvas;
    load.wrapper = setup.wrapper.Get();
    load.handler = handler.Get();
    PenolithDocumentLoader_LoadImages(load);
    setup.files.modified->RemoveAllObjects();
    phases->engine = Seconds(start);
    return handler->answers == kLayers;
}

void DocumentSaveAndOpen(benchmark::State& state)
{
    const bool zipped = state.range(0) != 0;
    Setup setup;
    const std::string path = setup.folder + (zipped ? "/Drawing.zipped" : "/Drawing.pkg");
    std::vector<double> saves, opens, saveEngine, saveFiles, openEngine, openFiles;
    for (auto _ : state) {
        Phases phases;
        auto start = std::chrono::steady_clock::now();
        if (!Save(setup, zipped, path, &phases)) {
            state.SkipWithError("the save failed");
            return;
        }
        saves.push_back(Seconds(start));
        saveEngine.push_back(phases.engine);
        saveFiles.push_back(phases.files);
        start = std::chrono::steady_clock::now();
        if (!Open(setup, zipped, path, &phases)) {
            state.SkipWithError("the open failed");
            return;
        }
        opens.push_back(Seconds(start));
        openEngine.push_back(phases.engine);
        openFiles.push_back(phases.files);
        state.SetIterationTime(saves.back() + opens.back());
    }
    state.counters["save_s"] = bench::Median(saves);
    state.counters["open_s"] = bench::Median(opens);
    state.counters["save_read_encode_s"] = bench::Median(saveEngine);
    state.counters["save_write_s"] = bench::Median(saveFiles);
    state.counters["open_read_s"] = bench::Median(openFiles);
    state.counters["open_load_s"] = bench::Median(openEngine);
    state.counters["file_MB"] = static_cast<double>(SizeOnDisk(path)) / 1e6;
    state.SetLabel(std::string(zipped ? "zipped" : "package") + ", llvmpipe threads " + bench::LlvmpipeThreads());
}

// One painted layer's pixels as the save reads them back (premultiplied,
// top row first).
std::vector<uint8_t> PaintedLayer()
{
    bench::Document document(kSide, 1920, 1080, 1);
    document.SetBrushWidth(64);
    // Strokes a little apart over the whole layer.
    document.SetBrushWidth(96);
    for (int row = 0; row < 32; ++row)
        document.Stroke(64, kSide - 64, 64.0f + 124.0f * static_cast<float>(row), 16, 8);
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, DrawingRenderer_GetMainLayer()->framebuffer);
    glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void LayerPNGLevel(benchmark::State& state)
{
    static const std::vector<uint8_t> pixels = PaintedLayer();
    const int level = static_cast<int>(state.range(0));
    const auto filter = static_cast<PenolithLayerPNGFilter>(state.range(1));
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> png;
        if (!PenolithLayerPNG_Encode(pixels.data(), kSide, kSide, kSide * 4, level, filter, &png)) {
            state.SkipWithError("encode failed");
            return;
        }
        size = png.size();
    }
    state.counters["png_MB"] = static_cast<double>(size) / 1e6;
    static const char* const filters[] = {"adaptive", "none", "sub", "up", "paeth"};
    bool saves = level == PenolithLayerPNGLevel && filter == PenolithLayerPNGSaveFilter;
    state.SetLabel("zlib level " + std::to_string(level) + ", filter " + filters[state.range(1)] +
                   (saves ? " (the save's)" : ""));
}

} // namespace

BENCHMARK(DocumentSaveAndOpen)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);
// Every level with libpng's adaptive filter and with the save's, and the
// other filters at the save's level.
void LayerPNGCases(benchmark::internal::Benchmark* benchmark)
{
    for (int level = 0; level <= 9; ++level) {
        benchmark->Args({level, static_cast<int>(PenolithLayerPNGFilter::Adaptive)});
        benchmark->Args({level, static_cast<int>(PenolithLayerPNGSaveFilter)});
    }
    for (PenolithLayerPNGFilter filter : {PenolithLayerPNGFilter::None, PenolithLayerPNGFilter::Sub,
                                          PenolithLayerPNGFilter::Up, PenolithLayerPNGFilter::Paeth})
        if (filter != PenolithLayerPNGSaveFilter)
            benchmark->Args({PenolithLayerPNGLevel, static_cast<int>(filter)});
}

BENCHMARK(LayerPNGLevel)->Apply(LayerPNGCases)->Iterations(1)->Unit(benchmark::kMillisecond)->Repetitions(3);
