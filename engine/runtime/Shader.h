// Shader: the table of the engine's 29 named GPU programs, and their cache.
//
// A program is asked for by a full name: a base name from the built-in table
// ("basicShader"), optionally followed by a colon and a suffix
// ("layersShader:1,26,26"). The base name picks the table row (source files
// and attribute order); the whole name is the cache key, so one base name
// yields one program per distinct suffix. The suffix means nothing here: its
// users encode in it what they put in the prefixes.
//
// Sources are assets read through the asset lookup (AssetManager.h) as the
// path prefix (Shader_PathPrefix, "shaders/" when null) followed by the file
// name. Text given as a prefix is compiled in front of a stage's source, but
// only for the four layer programs ("layersShader", "layersAlphaShader",
// "layersGrainShader", "layersGrainAlphaShader"); the others ignore it. A
// line `#include "file"` in a source is replaced by the named file (read the
// same way and expanded first, depth first); includes nest at most
// Shader_MaxIncludeDepth deep and a file never includes itself, directly or
// through others: such a directive is logged and skipped.
//
// Attributes are bound to indices 0, 1, 2 ... in table order before linking;
// uniform locations are asked from GL once per name and then cached. A
// program that fails to compile or link is logged ("SHADER") and kept.
//
// Ownership: Shader_Create and Shader_CreateWithExtra answer one new reference
// that the caller drops with Shader_Free; the cache holds no reference of its
// own. GL objects are deleted only while `initalized` (Context.h) is set.
// Engine thread only, with the host's GL context current; not synchronised.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

struct Dictionary;

struct Shader {
    char* name;  // owned; the full name, the cache key
    char* vertexPrefix;  // owned, or null
    char* fragmentPrefix;  // owned, or null
    Dictionary* attributes;  // attribute name -> index in the value word
    Dictionary* uniforms;  // uniform name -> GL location in the value word (-1 included)
    GLuint program;
    GLuint vertexShader;  // 0 once linked
    GLuint fragmentShader;  // 0 once linked
    int32_t references;
};

// One row of the built-in table. Attribute lists end with a null entry.
struct ShaderTableEntry {
    const char* name;
    const char* vertexFile;
    const char* fragmentFile;
    const char* attributes[7];
};

enum { Shader_TableSize = 29, Shader_MaxIncludeDepth = 16 };

// The built-in table, Shader_TableSize rows.
const ShaderTableEntry* Shader_Table();

// The vertex and fragment files the next build of the row reads (the
// gaussian rows follow Shader_LowBlur).
void Shader_GetSourceFiles(const ShaderTableEntry* entry, const char** vertexFile, const char** fragmentFile);

// Cache: full name -> Shader; null while empty.
extern Dictionary* allShaders;
// Owned; put in front of every source file name; null means "shaders/".
extern char* Shader_PathPrefix;
// Chooses the low-quality gaussian blur sources for programs built afterwards.
extern bool Shader_LowBlur;

Shader* Shader_Create(const char* name);
// The cached program of that full name with one more reference, or a new one
// built, cached and answered with one reference; null for a base name not in
// the table. For a cached name the prefixes are ignored.
Shader* Shader_CreateWithExtra(const char* name, const char* vertexPrefix, const char* fragmentPrefix);
// Drops one reference; the last one removes it from the cache and frees it.
void Shader_Free(Shader* shader);
void Shader_Use(Shader* shader);
// Index bound for the attribute, -1 when the program has none (GL is not asked).
GLint Shader_AttributeIndex(Shader* shader, const char* name);
// The uniform's location, -1 when the program lacks it; asked from GL once.
GLint Shader_UniformIndex(Shader* shader, const char* name);
const char* Shader_GetName(Shader* shader);
void Shader_SetUseLowBlurShader(bool flag);
// Changes the source folder (a copy is kept; null restores "shaders/") and
// rebuilds every cached program in place: records keep their name,
// references and prefixes.
void Shader_SetPathPrefix(const char* prefix);

// Building blocks.
// An uncached program of the table row; null for a base name not in it.
Shader* Shader_BaseCreate(const char* baseName, const char* vertexPrefix, const char* fragmentPrefix);
// A new record (references 1) with both stages compiled and attached.
Shader* Shader_CreateWithCodes(const char* vertexSource, int32_t vertexLength, const char* fragmentSource,
                               int32_t fragmentLength);
Shader* Shader_CreateWithCodesAndExtra(const char* vertexSource, int32_t vertexLength, const char* fragmentSource,
                                       int32_t fragmentLength, const char* vertexPrefix,
                                       const char* fragmentPrefix);
// Binds the next free index to the name before linking; a known name is skipped.
void Shader_AddAttribute(Shader* shader, const char* name);
// Links, then deletes both shader objects; answers whether the program linked.
bool Shader_Link(Shader* shader);
// Empty tables, a new GL program, references 1; null when out of memory.
Shader* Shader_Alloc();
// Releases the record's GL objects and tables (not the record, its name or prefixes).
void Shader_BaseFree(Shader* shader);
// Compiles prefix + expanded source into a new GL shader stored in *shader;
// answers the compile status.
bool Shader_CompileShader(GLuint* shader, GLenum type, const char* source, int32_t length, const char* prefix);
// Appends to the list the expansion of the source: every included file's
// expansion first, then the source itself with its directives commented out.
// `including` names the files being expanded around this source (the cycle
// and depth guard); pass an empty list or null for a top-level source.
void Shader_LoadIncludeFile(const char* source, int32_t length, std::vector<std::string>* list,
                            std::vector<std::string>* including);
// The asset path of a source file: the path prefix, or "shaders/", then the name.
std::string Shader_CopyPath(const char* fileName);
