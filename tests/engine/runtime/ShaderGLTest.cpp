// The shader table and cache on the headless context: the table, reference
// counts and keys, attribute indices, uniforms, includes, prefixes, the
// low-blur files, and every program in resources/assets/shaders/ linking.
#include "runtime/AssetManager.h"
#include "runtime/Context.h"
#include "runtime/Dictionary.h"
#include "runtime/Shader.h"
#include "support/EngineGLTest.h"
#include "support/LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A private folder of shader sources, removed with the object.
class SourceFolder : public TestFolder {
public:
    // An empty path counts as no folder; UseFolder asserts this before building a prefix from it.
    bool IsValid() const { return !At("").empty(); }
    // The path prefix naming this folder.
    std::string Prefix() const { return At("") + "/"; }
};

// Both attributes feed gl_Position, so the GLSL compiler cannot drop either as unused, and
// fragment sources under test can be linked with this one.
const char kPassVertex[] = R"(attribute vec2 position;
attribute vec2 texCoord;
void main() { gl_Position = vec4(position + texCoord, 0.0, 1.0); }
)";

// A fragment source whose only uniform is the marker, so that which file a
// program was built from shows in its uniforms.
std::string MarkedFragment(const std::string& marker)
{
    // The marker is also the output colour, because a uniform that is declared but unused may be
    // dropped and would then look like a missing one.
    return "uniform vec4 " + marker + ";\nvoid main() { gl_FragColor = " + marker + "; }\n";
}

// The lookup goes through the shader's own uniform cache, so asking for an absent name leaves an
// entry of -1 there.
bool HasUniform(Shader* shader, const char* name)
{
    return Shader_UniformIndex(shader, name) != -1;
}

GLint LinkStatus(Shader* shader)
{
    // Starts as false so that a query that fails to write reads as not linked.
    GLint status = GL_FALSE;
    glGetProgramiv(shader->program, GL_LINK_STATUS, &status);
    return status;
}

// Fixture for tests that share the global program cache and the low-blur flag. Its TearDown
// demands an empty cache, so a test must free one reference for each successful create, including
// creates that answered a cached program.
class ShaderGL : public EngineGLTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(allShaders, nullptr) << "a test left programs in the cache";
        // The flag is global and would otherwise choose the sources for programs built in the next
        // test.
        Shader_SetUseLowBlurShader(false);
        EngineGLTest::TearDown();
    }

    // Points the source folder at `folder` for the rest of the test.
    void UseFolder(const SourceFolder& folder)
    {
        ASSERT_TRUE(folder.IsValid());
        // Changing the prefix also rebuilds the programs already cached, so tests that want a
        // plain first build call this before they create one.
        Shader_SetPathPrefix(folder.Prefix().c_str());
    }
};

// Runs the include expansion on a source that has no file name, so the chain of files being
// included starts empty. The result holds the included texts in the order they must be compiled,
// with the source itself last.
std::vector<std::string> Expand(const std::string& source)
{
    std::vector<std::string> list;
    std::vector<std::string> including;
    Shader_LoadIncludeFile(source.data(), int32_t(source.size()), &list, &including);
    return list;
}

}  // namespace

// Reads just the static table, so it needs no GL context and no fixture.
TEST(ShaderTable, HoldsTheTwentyNineProgramsWithTheirAttributeOrder)
{
    const ShaderTableEntry* table = Shader_Table();
    std::set<std::string> names;
    // The set drops duplicates, so a name listed twice would make the count below fall short.
    for (int i = 0; i < Shader_TableSize; i++) {
        names.insert(table[i].name);
        ASSERT_NE(table[i].attributes[0], nullptr) << table[i].name;
        EXPECT_STREQ(table[i].attributes[0], "position") << table[i].name;
    }
    EXPECT_EQ(names.size(), 29u);
    // These are 29 names; with 29 distinct names in the table and each of these found, the table
    // can hold no others.
    for (const char* name :
         {"colorShader", "basicShader", "maskShader", "marchingAntShader", "basicPremultipliedAlphaOnlyShader",
          "texturedPremultipliedAlphaOnlyShader", "texturedAlphaOnlyShader", "coloredPremultipliedAlphaOnlyShader",
          "coloredAlphaOnlyShader", "textShader", "basicGrainShader", "layersGrainAlphaShader",
          "layersGrainShader", "layersAlphaShader", "layersShader", "layersEraserShader",
          "dualPremultipliedAlphaOnlyShader", "dualPremultipliedAlphaShader", "smudgeShader",
          "verticalGaussianBlurShader", "horizontalGaussianBlurShader", "verticalGaussianBlurShaderHigh",
          "horizontalGaussianBlurShaderHigh", "edgesShader", "darkenShader", "clipShader", "fillAnimationShader",
          "gradientNoiseShader", "downscaleShader"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

// The cache key is the full name with its suffix, while the part before the colon picks the table
// entry. Equal names share one program and count references; names that differ only in the suffix
// get programs of their own.
TEST_F(ShaderGL, CacheCountsReferencesPerFullName)
{
    Shader* first = Shader_Create("basicShader:5,1,0");
    ASSERT_NE(first, nullptr);
    Shader* second = Shader_Create("basicShader:5,1,0");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->references, 2);
    EXPECT_STREQ(Shader_GetName(first), "basicShader:5,1,0");

    Shader* plain = Shader_Create("basicShader");
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, first);
    EXPECT_NE(plain->program, first->program);
    EXPECT_EQ(plain->references, 1);
    EXPECT_EQ(LinkStatus(plain), GL_TRUE);
    EXPECT_EQ(LinkStatus(first), GL_TRUE);
    EXPECT_EQ(Dictionary_Length(allShaders), 2u);

    // Kept apart because first and second are the same object, which is gone after the second
    // free, when the GL program still has to be asked about.
    GLuint program = first->program;
    Shader_Free(first);
    // The count went from 2 to 1, so the entry and the GL program must both still be there.
    EXPECT_TRUE(Dictionary_Contains(allShaders, "basicShader:5,1,0"));
    EXPECT_EQ(glIsProgram(program), GL_TRUE);
    Shader_Free(second);
    EXPECT_FALSE(Dictionary_Contains(allShaders, "basicShader:5,1,0"));
    EXPECT_EQ(glIsProgram(program), GL_FALSE);
    Shader_Free(plain);
    // Freeing the last program also removes the dictionary itself, which is what TearDown checks
    // for.
    EXPECT_EQ(allShaders, nullptr);
}

TEST_F(ShaderGL, NameOutsideTheTableAnswersNull)
{
    LogCapture log;
    // The names cover an unknown name, one with a suffix, an empty one, an empty part before the
    // colon, and a known name with a letter added, which must not match by its beginning.
    for (const char* name : {"noSuchShader", "noSuchShader:1,2,3", "", ":basicShader", "basicShaderX"})
        EXPECT_EQ(Shader_Create(name), nullptr) << name;
    EXPECT_EQ(Shader_Create(nullptr), nullptr);
    EXPECT_EQ(Shader_BaseCreate("noSuchShader", nullptr, nullptr), nullptr);
    // A refused name must not leave even an empty dictionary behind.
    EXPECT_EQ(allShaders, nullptr);
}

TEST_F(ShaderGL, AttributesTakeTheirTableIndices)
{
    Shader* grain = Shader_Create("basicGrainShader");
    Shader* basic = Shader_Create("basicShader");
    Shader* mask = Shader_Create("maskShader");
    ASSERT_TRUE(grain && basic && mask);
    struct Expected {
        Shader* shader;
        const char* name;
        GLint index;
    };
    // The index is the position in the table's attribute list, so texCoord3 comes at 4 and the
    // mask's texCoord1 at 2. A name that the program does not have gives -1, even when another
    // program has it.
    const Expected table[] = {
        {grain, "position", 0}, {grain, "texCoord", 1}, {grain, "texCoord3", 4}, {basic, "position", 0},
        {basic, "texCoord", 1}, {basic, "colorPointer", -1}, {basic, "texCoord1", -1}, {mask, "texCoord1", 2},
    };
    for (const Expected& e : table) {
        EXPECT_EQ(Shader_AttributeIndex(e.shader, e.name), e.index) << Shader_GetName(e.shader) << " " << e.name;
        // The index is the one GL linked the program with.
        if (e.index >= 0) {
            EXPECT_EQ(glGetAttribLocation(e.shader->program, e.name), e.index) << e.name;
        }
    }
    Shader_Free(grain);
    Shader_Free(basic);
    Shader_Free(mask);
}

// A lookup that fails is stored too, so a second request finds the -1 in the dictionary. The
// existing uniform is looked up as well, to show that a real location passes through unchanged.
TEST_F(ShaderGL, MissingUniformIsCachedAsMinusOne)
{
    Shader* basic = Shader_Create("basicShader");
    ASSERT_NE(basic, nullptr);
    EXPECT_FALSE(Dictionary_Contains(basic->uniforms, "noSuchUniform"));
    EXPECT_EQ(Shader_UniformIndex(basic, "noSuchUniform"), -1);
    EXPECT_TRUE(Dictionary_Contains(basic->uniforms, "noSuchUniform"));
    EXPECT_EQ(Shader_UniformIndex(basic, "noSuchUniform"), -1);
    GLint location = Shader_UniformIndex(basic, "color");
    EXPECT_EQ(location, glGetUniformLocation(basic->program, "color"));
    EXPECT_NE(location, -1);
    Shader_Free(basic);
}

TEST_F(ShaderGL, NestedIncludesComeInnermostFirst)
{
    SourceFolder folder;
    folder.Write("inner.glsl", "INNER\n");
    folder.Write("middle.glsl", "#include \"inner.glsl\"\nMIDDLE\n");
    folder.Write("other.glsl", "OTHER\n");
    UseFolder(folder);
    // Expansion goes depth first: middle pulls in inner before its own text is added, and other
    // follows once middle is complete. Definitions therefore come before the text that uses them.
    std::vector<std::string> list = Expand("#include \"middle.glsl\"\n#include \"other.glsl\"\nSOURCE\n");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], "INNER\n");
    // The first two characters of the directive are overwritten with slashes, which turns it into
    // a GLSL comment without changing the length or the line count.
    EXPECT_EQ(list[1], "//nclude \"inner.glsl\"\nMIDDLE\n");
    EXPECT_EQ(list[2], "OTHER\n");
    EXPECT_EQ(list[3], "//nclude \"middle.glsl\"\n//nclude \"other.glsl\"\nSOURCE\n");
}

// Two includes side by side are not a cycle, because the first is finished when the second starts.
// There is no include guard, so the text appears twice, followed by the source.
TEST_F(ShaderGL, FileIncludedTwiceIsExpandedTwice)
{
    SourceFolder folder;
    folder.Write("twice.glsl", "TWICE\n");
    UseFolder(folder);
    std::vector<std::string> list = Expand("#include \"twice.glsl\"\n#include \"twice.glsl\"\n");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "TWICE\n");
    EXPECT_EQ(list[1], "TWICE\n");
}

TEST_F(ShaderGL, SelfIncludeIsLoggedAndSkipped)
{
    SourceFolder folder;
    folder.Write("self.glsl", "#include \"self.glsl\"\nSELF\n");
    folder.Write("a.glsl", "#include \"b.glsl\"\nA\n");
    folder.Write("b.glsl", "#include \"a.glsl\"\nB\n");
    UseFolder(folder);
    LogCapture log;
    // The file is expanded once; its request for itself is refused, yet the directive is still
    // turned into a comment so that it does not reach the compiler.
    std::vector<std::string> list = Expand("#include \"self.glsl\"\nSOURCE\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "//nclude \"self.glsl\"\nSELF\n");
    EXPECT_EQ(log.MessagesTagged("SHADER").size(), 1u);

    // Clearing lets the second part count its own single message.
    log.Clear();
    list = Expand("#include \"a.glsl\"\n");
    ASSERT_EQ(list.size(), 3u);  // b, a, source: b's include of a is refused
    EXPECT_EQ(list[0], "//nclude \"a.glsl\"\nB\n");
    EXPECT_EQ(log.MessagesTagged("SHADER").size(), 1u);
}

// The table's source file must itself count as being included, unlike the nameless source in
// Expand; otherwise its first request for itself would be accepted and main would be defined
// twice.
TEST_F(ShaderGL, TableSourceIncludingItselfIsBuiltOnce)
{
    SourceFolder folder;
    folder.Write("basic.vsh", kPassVertex);
    folder.Write("basic.fsh", "#include \"basic.fsh\"\n" + MarkedFragment("once"));
    UseFolder(folder);
    LogCapture log;
    Shader* shader = Shader_Create("basicShader");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(LinkStatus(shader), GL_TRUE) << "a second copy would redefine main";
    // Exactly one message, and it must name the refused file.
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_NE(log.Messages()[0].find("basic.fsh"), std::string::npos);
    Shader_Free(shader);
}

TEST_F(ShaderGL, IncludeDepthIsCapped)
{
    SourceFolder folder;
    // The chain is longer than the cap, so the walk stops at a file that exists. The refusal is
    // then due to the depth and not to a missing file.
    const int chain = Shader_MaxIncludeDepth + 4;
    for (int i = 0; i < chain; i++)
        folder.Write("level" + std::to_string(i) + ".glsl",
                     "#include \"level" + std::to_string(i + 1) + ".glsl\"\nLEVEL" + std::to_string(i) + "\n");
    UseFolder(folder);
    LogCapture log;
    std::vector<std::string> list = Expand("#include \"level0.glsl\"\n");
    // The source and Shader_MaxIncludeDepth nested files; the next include is refused.
    ASSERT_EQ(list.size(), size_t(Shader_MaxIncludeDepth) + 1);
    // Innermost comes first, so entry 0 is the deepest file accepted. With a cap of N the files
    // level0 to level N - 1 are taken, and level N is the one refused and named in the log.
    EXPECT_EQ(list[0], "//nclude \"level" + std::to_string(Shader_MaxIncludeDepth) + ".glsl\"\nLEVEL" +
                           std::to_string(Shader_MaxIncludeDepth - 1) + "\n");
    ASSERT_EQ(log.MessagesTagged("SHADER").size(), 1u);
    EXPECT_NE(log.Messages()[0].find("level" + std::to_string(Shader_MaxIncludeDepth)), std::string::npos);
}

TEST_F(ShaderGL, MalformedAndMissingIncludesAreLoggedOnceAndSkipped)
{
    SourceFolder folder;
    UseFolder(folder);
    LogCapture log;
    // One include names a file that is not there and the other lacks its closing quote. Neither
    // adds an entry, both lines become comments, and the text between them survives.
    std::vector<std::string> list = Expand("#include \"missing.glsl\"\nKEEP\n#include \"unterminated\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], "//nclude \"missing.glsl\"\nKEEP\n//nclude \"unterminated\n");
    EXPECT_EQ(log.Count("Can't load shader file missing.glsl!\n"), 1);
    EXPECT_EQ(log.Count("Error while parsing include filename!\n"), 1);
    EXPECT_EQ(log.Messages().size(), 2u);
}

TEST_F(ShaderGL, LongIncludeNamesAreNotTruncated)
{
    SourceFolder folder;
    // Prefix and name together pass 512 bytes; each path component stays
    // within what a file system allows.
    std::string longName = std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(150, 'c') + ".glsl";
    // The name alone has 200 + 1 + 200 + 1 + 150 + 5 = 557 characters, so it passes 512 whatever
    // the folder's own path adds.
    folder.Write(longName, "LONG\n");
    UseFolder(folder);
    std::string path = Shader_CopyPath(longName.c_str());
    EXPECT_GT(path.size(), 512u);
    EXPECT_EQ(path, folder.Prefix() + longName);
    LogCapture log;
    // The long name must also get through the parser of the include line, not just through the
    // path function.
    std::vector<std::string> list = Expand("#include \"" + longName + "\"\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "LONG\n");
    EXPECT_TRUE(log.Messages().empty());
}

// Follows the expanded list into the GL compiler. The fragment program compiles only if the
// uniform comes before the function that reads it, and that function before main.
TEST_F(ShaderGL, IncludedSourcesCompileInOrder)
{
    SourceFolder folder;
    folder.Write("basic.vsh", kPassVertex);
    folder.Write("inner.glsl", "uniform vec4 innerColor;\n");
    folder.Write("middle.glsl", "#include \"inner.glsl\"\nvec4 middle() { return innerColor; }\n");
    folder.Write("basic.fsh", "#include \"middle.glsl\"\nvoid main() { gl_FragColor = middle(); }\n");
    UseFolder(folder);
    LogCapture log;
    Shader* shader = Shader_Create("basicShader");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(LinkStatus(shader), GL_TRUE);
    EXPECT_TRUE(HasUniform(shader, "innerColor"));
    // The text after the check is evaluated only when the check fails, so the first message is
    // read only when there is one.
    EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0];
    Shader_Free(shader);
}

TEST_F(ShaderGL, PrefixesReachOnlyTheLayerPrograms)
{
    SourceFolder folder;
    // Which of the two uniforms the linked program has tells whether the fragment prefix reached
    // the source.
    const std::string marked = "#ifdef MARKED\nuniform vec4 marker;\n#else\nuniform vec4 plain;\n#endif\n"
                               "void main()\n{\n#ifdef MARKED\n    gl_FragColor = marker;\n#else\n"
                               "    gl_FragColor = plain;\n#endif\n}\n";
    // A vertex prefix that defines BROKEN makes this source fail to compile, so a successful link
    // shows that the prefix did not arrive.
    const std::string vertex = "#ifdef BROKEN\nbroken\n#endif\n" + std::string(kPassVertex);
    for (const char* name : {"basic.vsh", "layers.vsh"})
        folder.Write(name, vertex);
    for (const char* name : {"basic.fsh", "layers.fsh"})
        folder.Write(name, marked);
    UseFolder(folder);

    // Both prefixes would show here: one would break the link and the other would swap the
    // uniform. This program has to ignore both.
    Shader* basic = Shader_CreateWithExtra("basicShader:x", "#define BROKEN 1\n", "#define MARKED 1\n");
    // The vertex prefix defines a name that the source does not test, so the layer program still
    // compiles while its fragment prefix takes effect.
    Shader* layers = Shader_CreateWithExtra("layersShader:1,26,26", "#define BROKEN_NOT 1\n", "#define MARKED 1\n");
    ASSERT_TRUE(basic && layers);
    EXPECT_EQ(LinkStatus(basic), GL_TRUE) << "the vertex prefix must not reach basicShader";
    EXPECT_TRUE(HasUniform(basic, "plain"));
    EXPECT_FALSE(HasUniform(basic, "marker"));
    EXPECT_EQ(LinkStatus(layers), GL_TRUE);
    EXPECT_TRUE(HasUniform(layers, "marker"));
    EXPECT_STREQ(layers->fragmentPrefix, "#define MARKED 1\n");

    // A cached name ignores new prefixes.
    Shader* again = Shader_CreateWithExtra("layersShader:1,26,26", nullptr, nullptr);
    // The request without prefixes answers the cached program and adds a reference, which is why
    // both again and layers are freed at the end.
    EXPECT_EQ(again, layers);
    EXPECT_TRUE(HasUniform(again, "marker"));

    // A vertex prefix reaches a layer program's vertex stage.
    {
        LogCapture log;
        // A new suffix is needed to get a fresh build, since a cached name would ignore the
        // prefix. The program is answered although it fails to link, so it has to be freed like
        // the others.
        Shader* broken = Shader_CreateWithExtra("layersShader:broken", "#define BROKEN 1\n", nullptr);
        ASSERT_NE(broken, nullptr);
        EXPECT_EQ(log.Count("Failed to compile vertex shader\n"), 1);
        EXPECT_EQ(log.Count("Error while linking shader!\n"), 1);
        EXPECT_EQ(LinkStatus(broken), GL_FALSE);
        Shader_Free(broken);
    }
    Shader_Free(again);
    Shader_Free(layers);
    Shader_Free(basic);
}

// With an empty folder both stages fail and then the link does, one message each. The caller still
// gets an entry that holds a reference, not null.
TEST_F(ShaderGL, MissingSourceIsLoggedAndTheProgramStillCached)
{
    SourceFolder folder;
    UseFolder(folder);
    LogCapture log;
    Shader* shader = Shader_Create("smudgeShader");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(Dictionary_Contains(allShaders, "smudgeShader"));
    EXPECT_EQ(log.Count("Failed to compile vertex shader\n"), 1);
    EXPECT_EQ(log.Count("Failed to compile fragment shader\n"), 1);
    EXPECT_EQ(log.Count("Error while linking shader!\n"), 1);
    Shader_Free(shader);
}

TEST_F(ShaderGL, LowBlurFlagChoosesTheLowSourcesForProgramsBuiltAfterwards)
{
    SourceFolder folder;
    for (const char* stem : {"gauss-v", "gauss-h", "gauss-v~mid", "gauss-h~mid", "gauss-v~low", "gauss-h~low"}) {
        std::string marker = std::string(stem);
        // Hyphen and tilde are not allowed in GLSL names, so the file stem gauss-v~mid becomes the
        // uniform gauss_v_mid.
        for (char& c : marker)
            if (c == '-' || c == '~')
                c = '_';
        folder.Write(std::string(stem) + ".vsh", kPassVertex);
        folder.Write(std::string(stem) + ".fsh", MarkedFragment(marker));
    }
    UseFolder(folder);

    // Stays referenced to the end of the test, so that there is a program in the cache that was
    // built before the flag changed.
    Shader* highBefore = Shader_Create("verticalGaussianBlurShaderHigh");
    ASSERT_NE(highBefore, nullptr);
    EXPECT_TRUE(HasUniform(highBefore, "gauss_v_mid"));

    Shader_SetUseLowBlurShader(true);
    struct Case {
        const char* name;
        const char* marker;
    };
    // With the flag set, the plain and the high programs alike use the low files. The last name
    // has a suffix because the unsuffixed one is still cached from before.
    const Case cases[] = {{"verticalGaussianBlurShader", "gauss_v_low"},
                          {"horizontalGaussianBlurShader", "gauss_h_low"},
                          {"horizontalGaussianBlurShaderHigh", "gauss_h_low"},
                          {"verticalGaussianBlurShaderHigh:fresh", "gauss_v_low"}};
    for (const Case& c : cases) {
        Shader* shader = Shader_Create(c.name);
        ASSERT_NE(shader, nullptr) << c.name;
        EXPECT_TRUE(HasUniform(shader, c.marker)) << c.name;
        // Freed at once, so that nothing built with the flag on is left to answer the request made
        // after it is turned off.
        Shader_Free(shader);
    }
    // Already cached: keeps the sources it was built from.
    Shader* highCached = Shader_Create("verticalGaussianBlurShaderHigh");
    EXPECT_EQ(highCached, highBefore);
    EXPECT_TRUE(HasUniform(highCached, "gauss_v_mid"));
    Shader_Free(highCached);

    // The horizontal program was freed in the loop, so this create builds it anew and must pick
    // the normal file again.
    Shader_SetUseLowBlurShader(false);
    Shader* plain = Shader_Create("horizontalGaussianBlurShader");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(HasUniform(plain, "gauss_h"));
    Shader_Free(plain);
    Shader_Free(highBefore);
}

TEST_F(ShaderGL, PathPrefixChangeRebuildsCachedProgramsInPlace)
{
    SourceFolder first, second;
    first.Write("basic.vsh", kPassVertex);
    first.Write("basic.fsh", MarkedFragment("fromFirst"));
    second.Write("basic.vsh", kPassVertex);
    second.Write("basic.fsh", MarkedFragment("fromSecond"));
    UseFolder(first);
    Shader* shader = Shader_Create("basicShader:kept");
    // A second reference, so that the rebuild can be seen to keep the count.
    Shader* again = Shader_Create("basicShader:kept");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(HasUniform(shader, "fromFirst"));

    // This call does the rebuild, with no create in between. Holders keep their pointers, so the
    // object, its name and its count of 2 must stay while the GL program behind it changes.
    UseFolder(second);
    EXPECT_EQ(Dictionary_Get(allShaders, "basicShader:kept"), shader);
    EXPECT_EQ(shader->references, 2);
    EXPECT_STREQ(shader->name, "basicShader:kept");
    EXPECT_EQ(LinkStatus(shader), GL_TRUE);
    EXPECT_TRUE(HasUniform(shader, "fromSecond"));
    // This name was looked up before the rebuild and its location cached. The answer must now be
    // -1, so the rebuild has to discard the old uniform locations.
    EXPECT_FALSE(HasUniform(shader, "fromFirst"));
    EXPECT_EQ(Shader_AttributeIndex(shader, "texCoord"), 1);
    Shader_Free(again);
    Shader_Free(shader);
}

// Without a path prefix, sources are the assets "shaders/<file>", found by
// the asset lookup (here under the resources folder's assets).
TEST_F(ShaderGL, DefaultPrefixReadsTheShadersAssets)
{
    SourceFolder resources;
    resources.Write("assets/shaders/basic.vsh", kPassVertex);
    resources.Write("assets/shaders/basic.fsh", MarkedFragment("fromAssets"));
    AssetManager_SetResourcesDirectory(resources.At("").c_str());
    // Null selects the default prefix. The resources directory is set first, so that the asset
    // lookup finds the files written above.
    Shader_SetPathPrefix(nullptr);
    EXPECT_EQ(Shader_CopyPath("basic.fsh"), "shaders/basic.fsh");
    Shader* shader = Shader_Create("basicShader");
    // Reset before the assertion, which may end the test, so that the directory does not stay set
    // for later ones.
    AssetManager_SetResourcesDirectory(nullptr);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(LinkStatus(shader), GL_TRUE);
    EXPECT_TRUE(HasUniform(shader, "fromAssets"));
    Shader_Free(shader);
}

TEST_F(ShaderGL, WithoutPermissionGLObjectsAreLoggedAndLeft)
{
    Shader* shader = Shader_Create("colorShader");
    ASSERT_NE(shader, nullptr);
    // Saved because the free below releases the shader record, while the GL program must still be
    // queried and deleted by the test.
    GLuint program = shader->program;
    // With this flag off, freeing drops the record and the cache entry but makes no GL deletion,
    // and logs that instead.
    initalized = false;
    {
        LogCapture log;
        Shader_Free(shader);
        EXPECT_EQ(log.Count("Not initialized: prevent from deleting GL object.\n"), 1);
    }
    initalized = true;
    EXPECT_EQ(glIsProgram(program), GL_TRUE);
    EXPECT_EQ(allShaders, nullptr);
    // The program was deliberately left alive, so the test removes it itself.
    glDeleteProgram(program);
}

// Builds every program whose sources are in resources/assets/shaders/, expecting
// each to link without a word in the log (the layer programs with the
// define their users always give them); answers the names built.
std::set<std::string> BuildEveryWrittenProgram()
{
    const std::string folder = EngineGLTest_ShaderDirectory();
    std::set<std::string> built;
    // Both settings are run so that the low-blur files are compiled too. The names go into one
    // set, so a program built in either round counts.
    for (bool lowBlur : {false, true}) {
        Shader_SetUseLowBlurShader(lowBlur);
        for (int i = 0; i < Shader_TableSize; i++) {
            const ShaderTableEntry& entry = Shader_Table()[i];
            const char* vertexFile = nullptr;
            const char* fragmentFile = nullptr;
            Shader_GetSourceFiles(&entry, &vertexFile, &fragmentFile);
            // The file name is appended directly, so the directory has to end in a separator.
            // Programs without files are passed over here and reported by ExpectEveryProgramBuilt
            // through their missing names.
            if (!fs::exists(folder + vertexFile) || !fs::exists(folder + fragmentFile))
                continue;
            // One capture per program, so that a message is reported under the name that caused
            // it.
            LogCapture log;
            Shader* shader = Shader_BaseCreate(entry.name, nullptr, "#define layerBlendMode 0\n");
            if (!shader) {
                // Reported without a fatal assertion, which a function returning a set cannot use,
                // so the remaining programs are still built.
                ADD_FAILURE() << entry.name;
                continue;
            }
            EXPECT_EQ(LinkStatus(shader), GL_TRUE) << entry.name;
            for (const std::string& message : log.Messages())
                ADD_FAILURE() << entry.name << ": " << message;
            built.insert(entry.name);
            Shader_Free(shader);
        }
    }
    Shader_SetUseLowBlurShader(false);
    return built;
}

// Every program of the table has its sources in the tree.
void ExpectEveryProgramBuilt(const std::set<std::string>& built)
{
    // Goes through the table and not the set, so that a program that was skipped is named in the
    // failure.
    for (int i = 0; i < Shader_TableSize; i++)
        EXPECT_EQ(built.count(Shader_Table()[i].name), 1u) << Shader_Table()[i].name << " has no sources";
}

TEST_F(ShaderGL, EveryWrittenProgramCompilesAndLinks)
{
    ExpectEveryProgramBuilt(BuildEveryWrittenProgram());
}

// The same sources on an OpenGL ES 2 host: GLSL ES 1.00, where precision
// matters and desktop-only constructs fail.
TEST_F(ShaderGL, EveryWrittenProgramAlsoBuildsAsGLSLES)
{
    std::string error;
    ASSERT_TRUE(GLTestContext_MakeES2Current(&error)) << error;
    // Confirms that the context really is ES, since on a desktop one this test would just repeat
    // the previous one.
    EXPECT_FALSE(epoxy_is_desktop_gl());
    std::set<std::string> built = BuildEveryWrittenProgram();
    // The errors belong to the ES 2 context, so they are collected before the switch back. The
    // expectations follow afterwards, with the desktop context current again for TearDown.
    GLenum glError = GLTestContext_DrainErrors();
    ASSERT_TRUE(GLTestContext_MakeCurrent(&error)) << error;
    EXPECT_EQ(glError, GLenum(GL_NO_ERROR));
    ExpectEveryProgramBuilt(built);
}
