/*
 * Builds GL programs from a fixed table of shader files and shares them by name through a
 * reference-counted cache. A request not yet in the cache finds its table row, reads both files as
 * assets, expands their includes, compiles and attaches the stages, binds the attributes and
 * links, in that order. Compile and link failures are logged and the record is still answered, so
 * a non-null result does not prove a usable program. The path prefix and the low-blur flag are
 * globals read at each build; changing the prefix rebuilds the cached programs in place.
 */
#include "runtime/Shader.h"

#include "runtime/AssetManager.h"
#include "runtime/Context.h"
#include "runtime/Dictionary.h"
#include "runtime/Log.h"
#include "runtime/String.h"

#include <cstring>
#include <new>

namespace {

const char* const kTag = "SHADER";
const char* const kDefaultPathPrefix = "shaders/";
const char* const kIncludeDirective = "#include \"";

// The order of a row's attribute names fixes their indices: in maskShader position is 0, texCoord
// 1 and texCoord1 2. Slots not listed are null, which ends the list, so a row can hold at most six
// names in its seven slots.
const ShaderTableEntry kTable[Shader_TableSize] = {
    {"colorShader", "color.vsh", "color.fsh", {"position"}},
    {"basicShader", "basic.vsh", "basic.fsh", {"position", "texCoord"}},
    {"maskShader", "mask.vsh", "mask.fsh", {"position", "texCoord", "texCoord1"}},
    {"marchingAntShader", "color.vsh", "marching-ant.fsh", {"position"}},
    {"basicPremultipliedAlphaOnlyShader", "basic.vsh", "basic-premultiplied-alpha-only.fsh",
     {"position", "texCoord"}},
    {"texturedPremultipliedAlphaOnlyShader", "textured.vsh", "textured-premultiplied-alpha-only.fsh",
     {"position", "texCoord", "texCoord1", "colorPointer", "colorPointer1"}},
    {"texturedAlphaOnlyShader", "textured.vsh", "textured-alpha-only.fsh",
     {"position", "texCoord", "texCoord1", "colorPointer", "colorPointer1"}},
    {"coloredPremultipliedAlphaOnlyShader", "colored.vsh", "colored-premultiplied-alpha-only.fsh",
     {"position", "texCoord", "colorPointer"}},
    {"coloredAlphaOnlyShader", "colored.vsh", "colored-alpha-only.fsh", {"position", "texCoord", "colorPointer"}},
    {"textShader", "basic.vsh", "text.fsh", {"position", "texCoord"}},
    {"basicGrainShader", "basic-grain.vsh", "basic-grain.fsh",
     {"position", "texCoord", "texCoord1", "texCoord2", "texCoord3"}},
    {"layersGrainAlphaShader", "layers-grain.vsh", "layers-grain-alpha.fsh",
     {"position", "texCoord", "texCoord1", "texCoord2", "texCoord3", "texCoord4"}},
    {"layersGrainShader", "layers-grain.vsh", "layers-grain.fsh",
     {"position", "texCoord", "texCoord1", "texCoord2", "texCoord3", "texCoord4"}},
    {"layersAlphaShader", "layers-grain.vsh", "layers-alpha.fsh",
     {"position", "texCoord", "texCoord1", "texCoord2", "texCoord3", "texCoord4"}},
    {"layersShader", "layers.vsh", "layers.fsh", {"position", "texCoord", "texCoord1"}},
    {"layersEraserShader", "layers.vsh", "layers-eraser.fsh", {"position", "texCoord", "texCoord1"}},
    {"dualPremultipliedAlphaOnlyShader", "basic.vsh", "dual-premultiplied-alpha-only.fsh",
     {"position", "texCoord"}},
    {"dualPremultipliedAlphaShader", "dual.vsh", "dual-premultiplied-alpha.fsh",
     {"position", "texCoord", "texCoord1"}},
    {"smudgeShader", "basic.vsh", "smudge.fsh", {"position", "texCoord"}},
    {"verticalGaussianBlurShader", "gauss-v.vsh", "gauss-v.fsh", {"position", "texCoord"}},
    {"horizontalGaussianBlurShader", "gauss-h.vsh", "gauss-h.fsh", {"position", "texCoord"}},
    {"verticalGaussianBlurShaderHigh", "gauss-v~mid.vsh", "gauss-v~mid.fsh", {"position", "texCoord"}},
    {"horizontalGaussianBlurShaderHigh", "gauss-h~mid.vsh", "gauss-h~mid.fsh", {"position", "texCoord"}},
    {"edgesShader", "edges.vsh", "edges.fsh", {"position", "texCoord"}},
    {"darkenShader", "basic.vsh", "darken.fsh", {"position", "texCoord"}},
    {"clipShader", "dual.vsh", "clip.fsh", {"position", "texCoord", "texCoord1"}},
    {"fillAnimationShader", "layers.vsh", "fillAnimation.fsh", {"position", "texCoord"}},
    {"gradientNoiseShader", "dual.vsh", "gradientNoise.fsh", {"position", "texCoord", "texCoord1"}},
    {"downscaleShader", "basic.vsh", "downscale4x4.fsh", {"position", "texCoord"}},
};

// Programs whose sources take the caller's prefixes.
const char* const kPrefixedPrograms[] = {"layersShader", "layersAlphaShader", "layersGrainShader",
                                         "layersGrainAlphaShader"};

const ShaderTableEntry* FindEntry(const std::string& baseName)
{
    for (const ShaderTableEntry& entry : kTable)
        if (baseName == entry.name)
            return &entry;
    return nullptr;
}

bool TakesPrefixes(const ShaderTableEntry* entry)
{
    for (const char* name : kPrefixedPrograms)
        if (std::strcmp(entry->name, name) == 0)
            return true;
    return false;
}

struct SourceFiles {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// The gaussian blur programs and the low-quality sources they read while
// Shader_LowBlur is set.
const SourceFiles kLowBlurFiles[] = {
    {"verticalGaussianBlurShader", "gauss-v~low.vsh", "gauss-v~low.fsh"},
    {"verticalGaussianBlurShaderHigh", "gauss-v~low.vsh", "gauss-v~low.fsh"},
    {"horizontalGaussianBlurShader", "gauss-h~low.vsh", "gauss-h~low.fsh"},
    {"horizontalGaussianBlurShaderHigh", "gauss-h~low.vsh", "gauss-h~low.fsh"},
};

SourceFiles FilesOf(const ShaderTableEntry* entry)
{
    // The flag is read at each call, so it affects the next build, not programs already linked.
    // The normal and High variants of one direction share the same low files.
    if (Shader_LowBlur)
        for (const SourceFiles& low : kLowBlurFiles)
            if (std::strcmp(entry->name, low.name) == 0)
                return low;
    return {entry->name, entry->vertexFile, entry->fragmentFile};
}

// Cuts at the first colon: "layersShader:1,26,26" gives "layersShader", and a name without a colon
// is copied whole.
std::string BaseNameOf(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(name, colon - name) : std::string(name);
}

// Keeps the integer in the pointer itself, so nothing is allocated or freed for it. Index 0
// becomes a null pointer, which is why readers ask Dictionary_Contains first instead of testing
// the value for null; -1 survives the round trip through WordInt.
void* IntWord(GLint value)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

GLint WordInt(void* word)
{
    return static_cast<GLint>(reinterpret_cast<intptr_t>(word));
}

void LogInfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return;
    std::string text(static_cast<size_t>(length), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    Log(0, kTag, "%s\n", text.c_str());
}

// Clears the name even when deletion is not permitted, so a second call does nothing;
// Shader_BaseFree after Shader_Link relies on this.
void DeleteShaderObject(GLuint* name)
{
    if (*name != 0 && Context_MayDeleteGLObject(kTag))
        glDeleteShader(*name);
    *name = 0;
}

}  // namespace

Dictionary* allShaders = nullptr;
char* Shader_PathPrefix = nullptr;
bool Shader_LowBlur = false;

const ShaderTableEntry* Shader_Table()
{
    return kTable;
}

void Shader_GetSourceFiles(const ShaderTableEntry* entry, const char** vertexFile, const char** fragmentFile)
{
    SourceFiles files = FilesOf(entry);
    *vertexFile = files.vertex;
    *fragmentFile = files.fragment;
}

std::string Shader_CopyPath(const char* fileName)
{
    // The two parts are joined without a separator, so a prefix naming a folder must end in a
    // slash. With a null prefix "color.vsh" gives "shaders/color.vsh".
    return std::string(Shader_PathPrefix ? Shader_PathPrefix : kDefaultPathPrefix) + fileName;
}

// Works depth first by recursion: a directive's file is expanded into the list at once, and the
// source itself is appended last. If A includes B and C, and B includes D, the list becomes D, B,
// C, A. Included text thus lands ahead of the whole including source, not at the directive's
// place. The guard knows just the files open around this one, so a file named by two siblings is
// added twice.
void Shader_LoadIncludeFile(const char* source, int32_t length, std::vector<std::string>* list,
                            std::vector<std::string>* including)
{
    std::vector<std::string> outermost;
    if (!including)
        including = &outermost;
    std::string buffer = source && length > 0 ? std::string(source, static_cast<size_t>(length)) : std::string();
    // The directive text has ten characters with its quote at offset 9, so the file name starts at
    // hit + 10.
    const size_t quoteOffset = std::strlen(kIncludeDirective) - 1;
    for (size_t hit; (hit = buffer.find(kIncludeDirective)) != std::string::npos;) {
        size_t open = hit + quoteOffset;
        size_t close = buffer.find('"', open + 1);
        if (close == std::string::npos) {
            Log(0, kTag, "Error while parsing include filename!\n");
        } else {
            std::string name = buffer.substr(open + 1, close - open - 1);
            bool cycle = false;
            for (const std::string& outer : *including)
                cycle = cycle || outer == name;
            // Either refusal still falls through to the commenting out below, so the directive is
            // gone and the loop moves on. For a table program the stage's own file takes the first
            // of the 16 places, leaving 15 for files nested below it.
            if (cycle) {
                Log(0, kTag, "Include of %s inside itself skipped!\n", name.c_str());
            } else if (including->size() >= Shader_MaxIncludeDepth) {
                Log(0, kTag, "Include of %s nested deeper than %d files skipped!\n", name.c_str(),
                    static_cast<int>(Shader_MaxIncludeDepth));
            } else {
                AssetData asset = AssetManager_GetAssetData(Shader_CopyPath(name.c_str()).c_str());
                if (asset.length > 0 && asset.bytes) {
                    including->push_back(name);
                    Shader_LoadIncludeFile(reinterpret_cast<const char*>(asset.bytes), asset.length, list, including);
                    including->pop_back();
                } else {
                    Log(0, kTag, "Can't load shader file %s!\n", name.c_str());
                }
                AssetManager_ReleaseAssetData(&asset);
            }
        }
        // Comment the directive out; the scan starts over.
        buffer[hit] = '/';
        // The directive now starts with //nclude, which the search no longer matches, so each
        // round removes one directive and the loop ends. Anything after it on the same line is
        // commented out too.
        buffer[hit + 1] = '/';
    }
    list->push_back(std::move(buffer));
}

namespace {

// One stage from prefix and expanded source. fileName, when known, names the
// source itself, so that it cannot include itself either.
bool CompileStage(GLuint* shader, GLenum type, const char* source, int32_t length, const char* prefix,
                  const char* fileName)
{
    std::vector<std::string> sources;
    if (prefix)
        sources.emplace_back(prefix);
    std::vector<std::string> including;
    if (fileName)
        including.emplace_back(fileName);
    Shader_LoadIncludeFile(source, length, &sources, &including);

    // Pointers are taken once sources is complete, because growing that vector could move the
    // strings and leave them dangling. With explicit lengths GL needs no terminator.
    std::vector<const GLchar*> texts;
    std::vector<GLint> lengths;
    for (const std::string& text : sources) {
        texts.push_back(text.data());
        lengths.push_back(static_cast<GLint>(text.size()));
    }
    *shader = glCreateShader(type);
    glShaderSource(*shader, static_cast<GLsizei>(texts.size()), texts.data(), lengths.data());
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    // A missing source reads as empty, and an empty stage is no program.
    return status == GL_TRUE && source && length > 0;
}

struct StageSource {
    const char* source;
    int32_t length;
    const char* prefix;
    const char* fileName;  // may be null
};

// A new record with both stages compiled and attached whatever the outcome.
Shader* CreateWithStages(const StageSource& vertex, const StageSource& fragment)
{
    Shader* shader = Shader_Alloc();
    if (!shader)
        return nullptr;
    // A failed stage does not stop the build: its log is written here, both objects are attached,
    // and the link decides whether the program can be used.
    if (!CompileStage(&shader->vertexShader, GL_VERTEX_SHADER, vertex.source, vertex.length, vertex.prefix,
                      vertex.fileName)) {
        Log(0, kTag, "Failed to compile vertex shader\n");
        LogInfoLog(shader->vertexShader, false);
    }
    if (!CompileStage(&shader->fragmentShader, GL_FRAGMENT_SHADER, fragment.source, fragment.length,
                      fragment.prefix, fragment.fileName)) {
        Log(0, kTag, "Failed to compile fragment shader\n");
        LogInfoLog(shader->fragmentShader, false);
    }
    glAttachShader(shader->program, shader->vertexShader);
    glAttachShader(shader->program, shader->fragmentShader);
    return shader;
}

}  // namespace

bool Shader_CompileShader(GLuint* shader, GLenum type, const char* source, int32_t length, const char* prefix)
{
    return CompileStage(shader, type, source, length, prefix, nullptr);
}

Shader* Shader_Alloc()
{
    Shader* shader = new (std::nothrow) Shader{};
    if (!shader)
        return nullptr;
    shader->attributes = Dictionary_CreateWithStringKeys();
    shader->uniforms = Dictionary_CreateWithStringKeys();
    shader->program = glCreateProgram();
    shader->references = 1;
    return shader;
}

Shader* Shader_CreateWithCodesAndExtra(const char* vertexSource, int32_t vertexLength, const char* fragmentSource,
                                       int32_t fragmentLength, const char* vertexPrefix,
                                       const char* fragmentPrefix)
{
    // The result is not linked yet: the caller adds its attributes with Shader_AddAttribute and
    // then calls Shader_Link. It has no name and is not in the cache.
    return CreateWithStages({vertexSource, vertexLength, vertexPrefix, nullptr},
                            {fragmentSource, fragmentLength, fragmentPrefix, nullptr});
}

Shader* Shader_CreateWithCodes(const char* vertexSource, int32_t vertexLength, const char* fragmentSource,
                               int32_t fragmentLength)
{
    return Shader_CreateWithCodesAndExtra(vertexSource, vertexLength, fragmentSource, fragmentLength, nullptr,
                                          nullptr);
}

void Shader_AddAttribute(Shader* shader, const char* name)
{
    if (Dictionary_Contains(shader->attributes, name))
        return;
    // The count of names so far is the next index: with position and texCoord stored, the next
    // name gets 2. GL applies a binding at the next link, so a name added after Shader_Link does
    // not change the linked program.
    GLint index = static_cast<GLint>(Dictionary_Length(shader->attributes));
    Dictionary_Set(shader->attributes, name, IntWord(index));
    glBindAttribLocation(shader->program, static_cast<GLuint>(index), name);
}

bool Shader_Link(Shader* shader)
{
    glLinkProgram(shader->program);
    GLint status = GL_FALSE;
    glGetProgramiv(shader->program, GL_LINK_STATUS, &status);
    // The linked program no longer needs the stage objects. GL just marks them for deletion while
    // they are attached and frees them with the program, so this can be done after a failed link
    // too.
    DeleteShaderObject(&shader->vertexShader);
    DeleteShaderObject(&shader->fragmentShader);
    if (status != GL_TRUE) {
        Log(0, kTag, "Error while linking shader!\n");
        LogInfoLog(shader->program, true);
    }
    return status == GL_TRUE;
}

Shader* Shader_BaseCreate(const char* baseName, const char* vertexPrefix, const char* fragmentPrefix)
{
    const ShaderTableEntry* entry = baseName ? FindEntry(baseName) : nullptr;
    if (!entry)
        return nullptr;
    SourceFiles files = FilesOf(entry);
    AssetData vertex = AssetManager_GetAssetData(Shader_CopyPath(files.vertex).c_str());
    AssetData fragment = AssetManager_GetAssetData(Shader_CopyPath(files.fragment).c_str());
    if (!vertex.bytes)
        Log(0, kTag, "Can't load shader file %s!\n", files.vertex);
    if (!fragment.bytes)
        Log(0, kTag, "Can't load shader file %s!\n", files.fragment);
    bool prefixed = TakesPrefixes(entry);
    Shader* shader = CreateWithStages({reinterpret_cast<const char*>(vertex.bytes), vertex.length,
                                       prefixed ? vertexPrefix : nullptr, files.vertex},
                                      {reinterpret_cast<const char*>(fragment.bytes), fragment.length,
                                       prefixed ? fragmentPrefix : nullptr, files.fragment});
    if (shader) {
        for (const char* const* attribute = entry->attributes; *attribute; attribute++)
            Shader_AddAttribute(shader, *attribute);
        // The result is ignored because a failed program is answered and cached all the same, so
        // it is not rebuilt at each request.
        Shader_Link(shader);
    }
    // Released after compiling, since the stage sources point into these buffers.
    AssetManager_ReleaseAssetData(&vertex);
    AssetManager_ReleaseAssetData(&fragment);
    return shader;
}

Shader* Shader_CreateWithExtra(const char* name, const char* vertexPrefix, const char* fragmentPrefix)
{
    if (!name)
        return nullptr;
    // Holders of one name share one GL program and therefore its uniform values. The prefixes are
    // not compared, so callers must give different prefixes different suffixes.
    if (Dictionary_Contains(allShaders, name)) {
        Shader* cached = static_cast<Shader*>(Dictionary_Get(allShaders, name));
        cached->references++;
        return cached;
    }
    Shader* shader = Shader_BaseCreate(BaseNameOf(name).c_str(), vertexPrefix, fragmentPrefix);
    if (!shader)
        return nullptr;
    shader->name = String_Copy(name);
    shader->vertexPrefix = String_Copy(vertexPrefix);
    shader->fragmentPrefix = String_Copy(fragmentPrefix);
    if (!allShaders)
        allShaders = Dictionary_CreateWithStringKeys();
    Dictionary_Set(allShaders, shader->name, shader);
    return shader;
}

Shader* Shader_Create(const char* name)
{
    return Shader_CreateWithExtra(name, nullptr, nullptr);
}

// Leaves the record ready to be refilled: the tables become null and the GL names 0, so
// Shader_UniformIndex answers -1 and Shader_Use binds program 0 until then.
void Shader_BaseFree(Shader* shader)
{
    if (shader->attributes)
        Dictionary_Free(shader->attributes);
    if (shader->uniforms)
        Dictionary_Free(shader->uniforms);
    shader->attributes = nullptr;
    shader->uniforms = nullptr;
    DeleteShaderObject(&shader->vertexShader);
    DeleteShaderObject(&shader->fragmentShader);
    if (shader->program != 0 && Context_MayDeleteGLObject(kTag))
        glDeleteProgram(shader->program);
    shader->program = 0;
}

void Shader_Free(Shader* shader)
{
    if (!shader)
        return;
    if (--shader->references > 0)
        return;
    // Records from Shader_BaseCreate or the CreateWithCodes functions have no name and skip this.
    // The entry must go before the name is freed and the record deleted, or a later request would
    // be answered with freed memory.
    if (shader->name && Dictionary_Get(allShaders, shader->name) == shader) {
        Dictionary_Remove(allShaders, shader->name);
        if (Dictionary_Length(allShaders) == 0) {
            Dictionary_Free(allShaders);
            allShaders = nullptr;
        }
    }
    String_Free(shader->name);
    Shader_BaseFree(shader);
    String_Free(shader->vertexPrefix);
    String_Free(shader->fragmentPrefix);
    delete shader;
}

void Shader_Use(Shader* shader)
{
    glUseProgram(shader ? shader->program : 0);
}

GLint Shader_AttributeIndex(Shader* shader, const char* name)
{
    if (!shader || !Dictionary_Contains(shader->attributes, name))
        return -1;
    return WordInt(Dictionary_Get(shader->attributes, name));
}

GLint Shader_UniformIndex(Shader* shader, const char* name)
{
    if (!shader || !shader->uniforms)
        return -1;
    if (Dictionary_Contains(shader->uniforms, name))
        return WordInt(Dictionary_Get(shader->uniforms, name));
    // A -1 is stored too, so a missing uniform costs one GL query. Ask after linking: before it GL
    // answers -1, and that would stay in the table until a rebuild.
    GLint location = glGetUniformLocation(shader->program, name);
    Dictionary_Set(shader->uniforms, name, IntWord(location));
    return location;
}

const char* Shader_GetName(Shader* shader)
{
    return shader ? shader->name : nullptr;
}

void Shader_SetUseLowBlurShader(bool flag)
{
    // Programs already cached keep their sources; they follow the flag when a changed path prefix
    // rebuilds them, or when their last reference goes and the name is asked for again.
    Shader_LowBlur = flag;
}

void Shader_SetPathPrefix(const char* prefix)
{
    // Two nulls or equal text mean no change. Returning early also covers a caller passing
    // Shader_PathPrefix itself, which would otherwise be freed before it is copied.
    bool same = prefix == nullptr ? Shader_PathPrefix == nullptr
                                  : Shader_PathPrefix != nullptr && std::strcmp(prefix, Shader_PathPrefix) == 0;
    if (same)
        return;
    String_Free(Shader_PathPrefix);
    Shader_PathPrefix = String_Copy(prefix);

    // Holders keep their Shader pointers, so each record is refilled rather than replaced.
    // Shader_BaseCreate does not touch the cache, so the table being walked does not change.
    // Uniform tables start empty again, and a location that a caller kept from before may not fit
    // the new program.
    for (DictionaryIterator* walk = Dictionary_Iterator(allShaders); DictionaryIterator_Continue(walk);
         walk = DictionaryIterator_Next(walk)) {
        Shader* shader = static_cast<Shader*>(DictionaryIterator_GetData(walk));
        Shader_BaseFree(shader);
        Shader* fresh = Shader_BaseCreate(BaseNameOf(shader->name).c_str(), shader->vertexPrefix,
                                          shader->fragmentPrefix);
        if (!fresh)
            continue;
        shader->program = fresh->program;
        shader->vertexShader = fresh->vertexShader;
        shader->fragmentShader = fresh->fragmentShader;
        shader->attributes = fresh->attributes;
        shader->uniforms = fresh->uniforms;
        // Just the temporary record goes: its GL objects and tables now belong to the cached one,
        // and it has neither name nor prefixes of its own.
        delete fresh;
    }
}
