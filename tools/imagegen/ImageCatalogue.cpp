/*
 * Turns one table of asset paths, sizes, channel counts and painters into PNG files.
 * ImageCatalogue_WriteAll starts the run: ImageCatalogue_Generate walks the table,
 * ImageCatalogue_PathsOf expands each entry into its level paths, the painter fills a fresh raster
 * for each path, and the encoded bytes then go to disk. The table is built on the first call of
 * ImageCatalogue_Entries and shared from then on, so lookup and generation see the same entries.
 * Level sizes are not stored: they follow from a path's place in the list that
 * ImageCatalogue_PathsOf answers.
 */
#include "imagegen/ImageCatalogue.h"

#include "imagegen/HelpPictures.h"
#include "imagegen/InterfacePictures.h"
#include "imagegen/PNGFile.h"
#include "imagegen/Patterns.h"
#include "imagegen/Surfaces.h"
#include "imagegen/TipPictures.h"
#include "imagegen/Tips.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// The table's paint field is a plain function pointer that takes only a raster, so each of these
// wrappers fixes the paper kind. The channel count in the table has to suit the wrapper: the Alpha
// ones are listed with 1 channel, the others with 3. Grey and Color both end up in files called
// .grey.png, Grey under papers/ and Color under grains/.
void SmallGrainPaper(Raster* r) { Surfaces_PaintPaper(r, SurfacePaperSmallGrain); }
void SmallGrainGrey(Raster* r) { Surfaces_PaintPaperGreyGrain(r, SurfacePaperSmallGrain); }
void SmallGrainAlpha(Raster* r) { Surfaces_PaintPaperAlphaGrain(r, SurfacePaperSmallGrain); }
void SmallGrainColor(Raster* r) { Surfaces_PaintPaperColorGrain(r, SurfacePaperSmallGrain); }
void FineGrainPaper(Raster* r) { Surfaces_PaintPaper(r, SurfacePaperFineGrain); }
void FineGrainGrey(Raster* r) { Surfaces_PaintPaperGreyGrain(r, SurfacePaperFineGrain); }
void FineGrainAlpha(Raster* r) { Surfaces_PaintPaperAlphaGrain(r, SurfacePaperFineGrain); }
void FineGrainColor(Raster* r) { Surfaces_PaintPaperColorGrain(r, SurfacePaperFineGrain); }
void PlainPaper(Raster* r) { Surfaces_PaintPaper(r, SurfacePaperPlain); }
void PlainGrey(Raster* r) { Surfaces_PaintPaperGreyGrain(r, SurfacePaperPlain); }
void PlainAlpha(Raster* r) { Surfaces_PaintPaperAlphaGrain(r, SurfacePaperPlain); }
void PlainColor(Raster* r) { Surfaces_PaintPaperColorGrain(r, SurfacePaperPlain); }

// The brush picker's size buttons, one pair per size index.
template <int Index>
void TipOn(Raster* r)
{
    // Index counts from 1 here, as in the file name: TipOn<1> paints tip.01.on.png.
    InterfacePictures_PaintTipOn(r, Index);
}
template <int Index>
void TipOff(Raster* r)
{
    InterfacePictures_PaintTipOff(r, Index);
}

// The tool palette's buttons, one pair per tool.
template <int Index>
void ToolOff(Raster* r)
{
    // Index counts from 0 and is the tool's place in InterfacePictures' own glyph table, so the
    // two orders must agree: ToolOff<0> is the pencil and ToolOff<14> the ruler. A tool inserted
    // in the middle there shifts every later number here.
    InterfacePictures_PaintToolButton(r, Index, false);
}
template <int Index>
void ToolOn(Raster* r)
{
    InterfacePictures_PaintToolButton(r, Index, true);
}

// The help pages' pictures, one per page.
template <int Index>
void HelpPicture(Raster* r)
{
    // Index has to be the picture whose page id stands in the path. The numbers don't follow the
    // names everywhere: help.symmetry.2 is picture 20 and help.symmetry.1 is picture 21.
    HelpPictures_Paint(r, Index);
}

// Both the test for a mipmapped path and the cut in LevelPath use this text, so a change here
// needs the same change in the table's paths and in the name LevelPath builds.
const char kMipSuffix[] = "mipmap0.png";

bool EndsWith(const std::string& text, const char* suffix)
{
    size_t length = std::strlen(suffix);
    // The size test has to come first: for a text shorter than the suffix the unsigned subtraction
    // would wrap round to a huge position, and compare would throw.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// "a/b.mipmap0.png" with level n: "a/b.mipmapn.png".
std::string LevelPath(const std::string& base, int level)
{
    // Cuts the 11 characters of the suffix and appends the new ending, so level 3 of
    // "tips/ink.round.mipmap0.png" is "tips/ink.round.mipmap3.png". It doesn't check the ending
    // itself; ImageCatalogue_PathsOf does so before it calls.
    return base.substr(0, base.size() - std::strlen(kMipSuffix)) + "mipmap" + std::to_string(level) + ".png";
}

// Counts the levels from full size down to 1 x 1, level 0 included. 128 x 128 is halved seven
// times (64, 32, 16, 8, 4, 2, 1), which gives 8 levels, mipmap0 to mipmap7.
int LevelCount(const ImageCatalogueEntry& entry)
{
    if (!entry.mipmapped)
        return 1;
    int levels = 1;
    // A side that has reached 1 stays there while the other goes on shrinking, so a 4 x 1 picture
    // has 3 levels. ImageCatalogue_Generate halves its sizes by the same rule; the two must change
    // together or the last level is no longer 1 x 1.
    for (int w = entry.width, h = entry.height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
        ++levels;
    return levels;
}

// Makes every folder on the way to a file, outermost first, because mkdir makes only one level at
// a time. For "out/tips/a.png" it makes "out" and then "out/tips"; the part after the last slash
// is the file and is left alone.
bool MakeFolders(const std::string& path)
{
    // The search starts at 1 so that the leading slash of an absolute path doesn't yield an empty
    // folder name.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        // A folder that exists already is the normal case, since many images share one. On other
        // failures errno is left as mkdir set it, for the caller's message.
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

const std::vector<ImageCatalogueEntry>& ImageCatalogue_Entries()
{
    // The lambda runs once, on the first call, and the language makes that safe when several
    // threads arrive together. Nothing changes the vector afterwards, so references and pointers
    // to its entries stay valid until the static is destroyed at exit.
    static const std::vector<ImageCatalogueEntry> entries = [] {
    // The list is filled as a local first because the two append calls below still have to add to
    // it; only the finished list becomes const. Their order is the order in which images are
    // generated.
    std::vector<ImageCatalogueEntry> list = {
        {"tips/pencil.graphite.mipmap0.png", 128, 128, 1, true, Tips_PaintPencilGraphite},
        {"tips/ink.round.mipmap0.png", 128, 128, 1, true, Tips_PaintInkRound},
        {"tips/marker.chisel.mipmap0.png", 128, 128, 1, true, Tips_PaintMarkerChisel},
        {"tips/airbrush.soft.mipmap0.png", 128, 128, 1, true, Tips_PaintAirbrushSoft},
        {"tips/crayon.wax.mipmap0.png", 128, 128, 1, true, Tips_PaintCrayonWax},
        {"tips/pastel.chalk.mipmap0.png", 128, 128, 1, true, Tips_PaintPastelChalk},
        {"tips/watercolor.round.mipmap0.png", 128, 128, 1, true, Tips_PaintWatercolorRound},
        {"papers/smallgrain.paper.png", 512, 512, 3, false, SmallGrainPaper},
        {"papers/smallgrain.grey.png", 512, 512, 3, false, SmallGrainGrey},
        {"grains/smallgrain.grain.png", 512, 512, 1, false, SmallGrainAlpha},
        {"grains/smallgrain.grey.png", 512, 512, 3, false, SmallGrainColor},
        {"papers/finegrain.paper.png", 512, 512, 3, false, FineGrainPaper},
        {"papers/finegrain.grey.png", 512, 512, 3, false, FineGrainGrey},
        {"grains/finegrain.grain.png", 512, 512, 1, false, FineGrainAlpha},
        {"grains/finegrain.grey.png", 512, 512, 3, false, FineGrainColor},
        {"papers/Plain.paper.png", 512, 512, 3, false, PlainPaper},
        {"papers/Plain.grey.png", 512, 512, 3, false, PlainGrey},
        {"grains/Plain.grain.png", 512, 512, 1, false, PlainAlpha},
        {"grains/Plain.grey.png", 512, 512, 3, false, PlainColor},
        {"grains/grain.interesting2Cblur.png", 256, 256, 1, false, Surfaces_PaintBlurredGrain},
        {"grains/graphite.grain.png", 256, 256, 1, false, Surfaces_PaintGraphiteGrain},
        // The pastel brush editor's preview grain.
        {"images/PastelPreview.png", 256, 256, 1, false, Surfaces_PaintBlurredGrain},
        // Interface pictures looked up by name.
        {"images/Import.Resize.png", 32, 32, 4, false, InterfacePictures_PaintImportResize},
        {"images/pnm20.tip.selected.png", 50, 50, 4, false, InterfacePictures_PaintTipSelected},
        {"images/tip.01.on.png", 32, 32, 4, false, TipOn<1>},   {"images/tip.01.off.png", 32, 32, 4, false, TipOff<1>},
        {"images/tip.02.on.png", 32, 32, 4, false, TipOn<2>},   {"images/tip.02.off.png", 32, 32, 4, false, TipOff<2>},
        {"images/tip.03.on.png", 32, 32, 4, false, TipOn<3>},   {"images/tip.03.off.png", 32, 32, 4, false, TipOff<3>},
        {"images/tip.04.on.png", 32, 32, 4, false, TipOn<4>},   {"images/tip.04.off.png", 32, 32, 4, false, TipOff<4>},
        {"images/tip.05.on.png", 32, 32, 4, false, TipOn<5>},   {"images/tip.05.off.png", 32, 32, 4, false, TipOff<5>},
        {"images/tip.06.on.png", 32, 32, 4, false, TipOn<6>},   {"images/tip.06.off.png", 32, 32, 4, false, TipOff<6>},
        {"images/tip.07.on.png", 32, 32, 4, false, TipOn<7>},   {"images/tip.07.off.png", 32, 32, 4, false, TipOff<7>},
        {"images/tip.08.on.png", 32, 32, 4, false, TipOn<8>},   {"images/tip.08.off.png", 32, 32, 4, false, TipOff<8>},
        {"images/tip.09.on.png", 32, 32, 4, false, TipOn<9>},   {"images/tip.09.off.png", 32, 32, 4, false, TipOff<9>},
        {"images/tip.10.on.png", 32, 32, 4, false, TipOn<10>},  {"images/tip.10.off.png", 32, 32, 4, false, TipOff<10>},
        {"images/tip.11.on.png", 32, 32, 4, false, TipOn<11>},  {"images/tip.11.off.png", 32, 32, 4, false, TipOff<11>},
        {"images/tip.12.on.png", 32, 32, 4, false, TipOn<12>},  {"images/tip.12.off.png", 32, 32, 4, false, TipOff<12>},
        {"images/pencil.off.flat.png", 40, 40, 4, false, ToolOff<0>},
        {"images/pencil.on.flat.png", 40, 40, 4, false, ToolOn<0>},
        {"images/technicalpen.off.flat.png", 40, 40, 4, false, ToolOff<1>},
        {"images/technicalpen.on.flat.png", 40, 40, 4, false, ToolOn<1>},
        {"images/inkpen.off.flat.png", 40, 40, 4, false, ToolOff<2>},
        {"images/inkpen.on.flat.png", 40, 40, 4, false, ToolOn<2>},
        {"images/marker.off.flat.png", 40, 40, 4, false, ToolOff<3>},
        {"images/marker.on.flat.png", 40, 40, 4, false, ToolOn<3>},
        {"images/crayon.off.flat.png", 40, 40, 4, false, ToolOff<4>},
        {"images/crayon.on.flat.png", 40, 40, 4, false, ToolOn<4>},
        {"images/pastel.off.flat.png", 40, 40, 4, false, ToolOff<5>},
        {"images/pastel.on.flat.png", 40, 40, 4, false, ToolOn<5>},
        {"images/watercolor.off.flat.png", 40, 40, 4, false, ToolOff<6>},
        {"images/watercolor.on.flat.png", 40, 40, 4, false, ToolOn<6>},
        {"images/airbrush.off.flat.png", 40, 40, 4, false, ToolOff<7>},
        {"images/airbrush.on.flat.png", 40, 40, 4, false, ToolOn<7>},
        {"images/fill.off.flat.png", 40, 40, 4, false, ToolOff<8>},
        {"images/fill.on.flat.png", 40, 40, 4, false, ToolOn<8>},
        {"images/text.off.flat.png", 40, 40, 4, false, ToolOff<9>},
        {"images/text.on.flat.png", 40, 40, 4, false, ToolOn<9>},
        {"images/eraser.off.flat.png", 40, 40, 4, false, ToolOff<10>},
        {"images/eraser.on.flat.png", 40, 40, 4, false, ToolOn<10>},
        {"images/smudge.off.flat.png", 40, 40, 4, false, ToolOff<11>},
        {"images/smudge.on.flat.png", 40, 40, 4, false, ToolOn<11>},
        {"images/ink.off.flat.png", 40, 40, 4, false, ToolOff<12>},
        {"images/ink.on.flat.png", 40, 40, 4, false, ToolOn<12>},
        {"images/cutter.off.flat.png", 40, 40, 4, false, ToolOff<13>},
        {"images/cutter.on.flat.png", 40, 40, 4, false, ToolOn<13>},
        {"images/help.welcome.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<0>},
        {"images/help.tools.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<1>},
        {"images/help.brushes.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<2>},
        {"images/help.colors.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<3>},
        {"images/help.layers.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<4>},
        {"images/help.morehelp.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<5>},
        {"images/help.pattern.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<6>},
        {"images/help.pattern.2.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<7>},
        {"images/help.cutter.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<8>},
        {"images/help.pastel.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<9>},
        {"images/help.pastel.2.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<10>},
        {"images/help.watercolor.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<11>},
        {"images/help.watercolor.2.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<12>},
        {"images/help.watercolor.3.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<13>},
        {"images/help.fill.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<14>},
        {"images/help.draw.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<15>},
        {"images/help.area.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<16>},
        {"images/help.rulersettings.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<17>},
        {"images/help.rulersettings.2.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<18>},
        {"images/help.rulersettings.3.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<19>},
        {"images/help.symmetry.2.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<20>},
        {"images/help.symmetry.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<21>},
        {"images/help.straightline.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<22>},
        {"images/help.grid.1.png", HelpPictures_Width, HelpPictures_Height, 4, false, HelpPicture<23>},
        {"images/ruler.off.flat.png", 40, 40, 4, false, ToolOff<14>},
        {"images/ruler.on.flat.png", 40, 40, 4, false, ToolOn<14>},
    };
    // The fill patterns and the fill pattern picker's pictures.
    Patterns_AppendEntries(&list);
    // The brush picker's tip pictures, named by the presets.
    TipPictures_AppendEntries(&list);
    return list;
    }();
    return entries;
}

// The place of a path in the answer is its mip level, and ImageCatalogue_Generate relies on that
// when it halves the size after each path.
std::vector<std::string> ImageCatalogue_PathsOf(const ImageCatalogueEntry& entry)
{
    std::vector<std::string> paths{entry.path};
    // Both conditions count: an entry marked as mipmapped whose path lacks the suffix gets its own
    // path only, as LevelPath could not name its levels.
    if (entry.mipmapped && EndsWith(entry.path, kMipSuffix)) {
        for (int level = 1; level < LevelCount(entry); ++level)
            paths.push_back(LevelPath(entry.path, level));
    }
    return paths;
}

// Compares the path with every name of every entry, building the level names anew each time, so it
// suits occasional lookups rather than inner loops. The match is exact, case included, and the
// first entry that fits wins.
const ImageCatalogueEntry* ImageCatalogue_Find(const std::string& path)
{
    for (const ImageCatalogueEntry& entry : ImageCatalogue_Entries()) {
        for (const std::string& candidate : ImageCatalogue_PathsOf(entry)) {
            // A level's path answers the entry of level 0: "tips/crayon.wax.mipmap2.png" gives the
            // 128 x 128 entry, though that level is 32 x 32. The pointer refers to the shared
            // table and must not be freed.
            if (candidate == path)
                return &entry;
        }
    }
    return nullptr;
}

// Holds every raster and every encoded file in memory at once, since the caller gets them all in
// one vector.
std::vector<GeneratedImage> ImageCatalogue_Generate()
{
    std::vector<GeneratedImage> images;
    for (const ImageCatalogueEntry& entry : ImageCatalogue_Entries()) {
        int width = entry.width, height = entry.height;
        for (const std::string& path : ImageCatalogue_PathsOf(entry)) {
            // Each level is painted afresh at its own size: averaging the
            // level above would blur a small tip's core into grey.
            Raster raster = Raster_Make(width, height, entry.channels);
            // The painter learns the level only from the raster's size, so it has to work at any
            // size down to 1 x 1 if its entry is mipmapped.
            entry.paint(&raster);
            // Prepares the size of the next path; after the last one the result is unused.
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
            GeneratedImage image;
            image.path = path;
            image.raster = raster;
            image.png = PNGFile_Encode(raster);
            images.push_back(std::move(image));
        }
    }
    return images;
}

// Carries on after a failure so that one run reports every image that fails; ok turns false at the
// first one and never goes back.
bool ImageCatalogue_WriteAll(const std::string& folder)
{
    bool ok = true;
    for (const GeneratedImage& image : ImageCatalogue_Generate()) {
        std::string path = folder + "/" + image.path;
        // An empty png is how a failed encoding shows up here. It is skipped before any folder is
        // made or any file is written for it.
        if (image.png.empty()) {
            std::fprintf(stderr, "penolith-imagegen: could not encode %s\n", image.path.c_str());
            ok = false;
            continue;
        }
        // The folders come first, and when they can't be made the write isn't tried.
        if (!MakeFolders(path) || !PNGFile_Write(path, image.png)) {
            std::fprintf(stderr, "penolith-imagegen: could not write %s: %s\n", path.c_str(), std::strerror(errno));
            ok = false;
        }
    }
    return ok;
}
