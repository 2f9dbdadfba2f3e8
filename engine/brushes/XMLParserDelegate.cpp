/*
 * Builds a brush preset from XML: a set of plain settings and up to three objects, a filter, a
 * renderer and an animator, each kept in a slot beside the function that frees it. Expat calls the
 * start handler for each element, which picks a reader by name and fills or extends a slot. Ids go
 * into a dictionary of borrowed pointers, which is how a Speed finds the object it drives, so the
 * id must be registered before the Speed refers to it. Anything freed midway must first lose its
 * ids and bindings. Afterwards the caller takes the objects out of the slots, and what stays is
 * freed with the reader.
 */
#include "brushes/XMLParserDelegate.h"

#include "brushes/Animator.h"
#include "brushes/Brush.h"
#include "brushes/Chaikin.h"
#include "brushes/CompositeAnimator.h"
#include "brushes/CompositeFilter.h"
#include "brushes/PT1.h"
#include "brushes/PresetRendererKinds.h"
#include "brushes/PresetValues.h"
#include "brushes/Speed.h"
#include "brushes/SpeedElement.h"
#include "runtime/Array.h"
#include "runtime/Dictionary.h"
#include "runtime/Log.h"

#include <climits>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

const char tag[] = "XML PARSER DELEGATE";

// Exact and case-sensitive; neither argument may be null.
bool Is(const char* text, const char* word)
{
    return std::strcmp(text, word) == 0;
}

void ReadPreset(XMLParserDelegate* reader, const XML_Char** attributes)
{
    // Expat passes names and values alternating in one array that ends with a null, hence the step
    // of two.
    for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        if (!PresetSettings_Read(&reader->settings, attributes[i], attributes[i + 1]))
            Log(0, tag, "Unknown Preset attribute %s.\n", attributes[i]);
    }
}

// ---- Tagged objects ----------------------------------------------------------

// Forgets every id whose object is in objects.
void DropTaggedObjects(XMLParserDelegate* reader, const std::set<void*>& objects)
{
    if (objects.empty())
        return;
    Array* keys = Array_Alloc();
    Dictionary_AllKeys(reader->taggedObjects, keys);
    // The keys are copied and the removals wait until the walk is over, so the dictionary does not
    // change while its keys are being read. An object with several ids loses them all.
    std::vector<std::string> doomed;
    for (ArrayIterator i = Array_Iterator(keys); ArrayIterator_Continue(i); i = ArrayIterator_Next(i)) {
        const char* key = static_cast<const char*>(ArrayIterator_GetData(i));
        auto* tagged = static_cast<XMLParserTaggedObject*>(Dictionary_Get(reader->taggedObjects, key));
        if (tagged && objects.count(tagged->object))
            doomed.emplace_back(key);
    }
    Array_Free(keys);
    // Removing an entry hands back its record, which the reader owns and deletes; the object it
    // names is not touched here.
    for (const std::string& key : doomed)
        delete static_cast<XMLParserTaggedObject*>(Dictionary_Remove(reader->taggedObjects, key.c_str()));
}

// Unbinds every Speed in the animator slot that drives one of objects.
void UnbindAnimators(XMLParserDelegate* reader, const std::set<void*>& objects)
{
    // Object and setter are cleared as a pair, so the Speed keeps no pointer to something about to
    // be freed.
    auto unbind = [&objects](void* animator) {
        Speed* speed = static_cast<Speed*>(animator);
        if (objects.count(Speed_GetObject(speed))) {
            Animator_SetObject(&speed->animator, nullptr);
            Animator_SetObjectSetter(&speed->animator, nullptr);
        }
    };
    // The slot is an untyped pointer, and its deallocator doubles as the type tag that makes the
    // casts valid. The same test is used for composite members and for filters.
    if (reader->animatorDeallocator == Speed_Free) {
        unbind(reader->animator);
    } else if (reader->animatorDeallocator == CompositeAnimator_Free) {
        auto* composite = static_cast<CompositeAnimator*>(reader->animator);
        for (ArrayIterator i = CompositeAnimator_GetAnimatorIterator(composite); ArrayIterator_Continue(i);
             i = ArrayIterator_Next(i)) {
            if (CompositeAnimatorIterator_GetDeallocator(i) == Speed_Free)
                unbind(CompositeAnimatorIterator_GetAnimator(i));
        }
    }
}

// The objects that go when a slot object (or a renderer) is freed: itself
// and everything inside it that an id can name.
std::set<void*> ObjectsWithin(void* object, ObjectDeallocator deallocator, const PresetRendererKind* kind)
{
    std::set<void*> objects;
    if (!object)
        return objects;
    objects.insert(object);
    Array* members = nullptr;
    if (deallocator == CompositeFilter_Free)
        members = static_cast<CompositeFilter*>(object)->members;
    else if (deallocator == CompositeAnimator_Free)
        members = static_cast<CompositeAnimator*>(object)->members;
    for (ArrayIterator i = Array_Iterator(members); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        objects.insert(static_cast<CompositeMember*>(ArrayIterator_GetData(i))->member);
    if (kind && kind->innerBrush) {
        // The kind gives no count, so the inner brushes are asked for by rising index until the
        // first null.
        for (int32_t index = 0;; ++index) {
            Brush* brush = kind->innerBrush(object, index);
            if (!brush)
                break;
            objects.insert(brush);
        }
    }
    return objects;
}

// Frees an object the reader built, forgetting its ids first; kind is the
// renderer kind of a renderer, else null.
void Discard(XMLParserDelegate* reader, void* object, ObjectDeallocator deallocator,
             const PresetRendererKind* kind = nullptr)
{
    if (!object || !deallocator)
        return;
    // The order matters: the set is gathered from the living object, then ids and bindings go, and
    // the object is freed last. Freeing first would leave the dictionary and the Speeds with
    // dangling pointers.
    std::set<void*> objects = ObjectsWithin(object, deallocator, kind);
    DropTaggedObjects(reader, objects);
    UnbindAnimators(reader, objects);
    deallocator(object);
}

// ---- Filters -------------------------------------------------------------------

void ReleaseFilterSlot(XMLParserDelegate* reader)
{
    void* filter = reader->filter;
    ObjectDeallocator deallocator = reader->filterDeallocator;
    // The slot is emptied before the filter is freed, so the reader never holds a pointer to a
    // dead object.
    reader->filter = nullptr;
    reader->filterDeallocator = nullptr;
    Discard(reader, filter, deallocator);
}

// Reads `id` (and the PT1's time constant); everything else is silent.
void ReadFilterAttributes(XMLParserDelegate* reader, void* filter, bool pt1, const XML_Char** attributes)
{
    // A filter's id is registered without a setter. The pt1 flag guards the cast, since the filter
    // arrives as an untyped pointer.
    for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        if (Is(attributes[i], "id"))
            XMLParserDelegate_SetTaggedObject(reader, attributes[i + 1], filter, nullptr);
        else if (pt1 && Is(attributes[i], "timeConstant"))
            PT1_SetTimeConstant(static_cast<PT1*>(filter), String_FloatValue(attributes[i + 1]));
    }
}

// The composite in the filter slot; a lone filter there is wrapped in a new
// one first. Null when no composite can be made.
CompositeFilter* FilterChain(XMLParserDelegate* reader)
{
    if (reader->filterDeallocator == CompositeFilter_Free)
        return static_cast<CompositeFilter*>(reader->filter);
    auto* chain = static_cast<CompositeFilter*>(CompositeFilter_Alloc());
    if (!chain)
        return nullptr;
    // Both allocations must succeed before the slot changes. If this one fails the new chain is
    // still empty, so freeing it leaves the lone filter alone in its slot.
    CompositeMember* lone = CompositeMember_Alloc(reader->filter, reader->filterDeallocator);
    if (!lone) {
        CompositeFilter_Free(chain);
        return nullptr;
    }
    Array_AddLast(chain->members, lone);
    reader->filter = chain;
    reader->filterDeallocator = CompositeFilter_Free;
    return chain;
}

void StartCompositeFilter(XMLParserDelegate* reader, const XML_Char** attributes)
{
    // Allocated before the old filter is released, so running out of memory keeps the filters read
    // so far. On success they are all replaced, and later filter elements join this composite.
    void* chain = CompositeFilter_Alloc();
    if (!chain)
        return;
    ReleaseFilterSlot(reader);
    reader->filter = chain;
    reader->filterDeallocator = CompositeFilter_Free;
    ReadFilterAttributes(reader, chain, false, attributes);
}

void StartPointFilter(XMLParserDelegate* reader, bool pt1, const XML_Char** attributes)
{
    ObjectAllocator allocate = pt1 ? PT1_Alloc : Chaikin_Alloc;
    ObjectDeallocator deallocate = pt1 ? PT1_Free : Chaikin_Free;
    // The first filter stands alone in the slot; a second one turns the slot into a composite.
    if (!reader->filter) {
        void* filter = allocate();
        if (!filter)
            return;
        ReadFilterAttributes(reader, filter, pt1, attributes);
        reader->filter = filter;
        reader->filterDeallocator = deallocate;
        return;
    }
    CompositeFilter* chain = FilterChain(reader);
    if (!chain)
        return;
    // A Chaikin arriving when a PT1 leads the chain is put in front of it; any other filter is
    // appended. A PT1 element followed by a Chaikin element therefore ends up with the Chaikin
    // first.
    bool first = !pt1 && CompositeFilter_GetFirstFilterDeallocator(chain) == PT1_Free;
    void* filter = first ? CompositeFilter_AddFilterFirst(chain, allocate, deallocate)
                         : CompositeFilter_AddFilter(chain, allocate, deallocate);
    if (filter)
        ReadFilterAttributes(reader, filter, pt1, attributes);
}

// ---- Renderers -----------------------------------------------------------------

void InstallRenderer(XMLParserDelegate* reader, void* renderer, const PresetRendererKind* kind)
{
    // The three fields change together. The kind is kept because later Brush elements use it to
    // reach the renderer's inner brushes.
    reader->renderer = renderer;
    reader->rendererDeallocator = kind->deallocate;
    reader->rendererKind = kind;
}

} // namespace

void XMLParserDelegate_StartRendererElement(XMLParserDelegate* reader, const PresetRendererKind* kind,
                                            const XML_Char** attributes)
{
    if (!reader || !kind || !attributes)
        return;
    if (!kind->allocate || !kind->deallocate) {
        Log(0, tag, "%s element skipped: this renderer is not available.\n", kind->element);
        return;
    }
    // The renderer is built even when the slot is taken, and its attributes are still read, so
    // unknown ones in a surplus element are logged as well.
    void* renderer = kind->allocate();
    if (!renderer)
        return;
    // Fixed before the slot is filled below, because afterwards the test would always find a
    // renderer there.
    const bool installed = reader->renderer == nullptr;
    // Kinds marked AfterAttributes wait until their attributes are read; the others go into the
    // slot now. A WithoutAttributes kind skips the loop below altogether, so its id is ignored
    // too.
    if (installed && kind->install != PresetRendererInstall::AfterAttributes)
        InstallRenderer(reader, renderer, kind);
    const char* id = nullptr; // registered only once the renderer is installed
    if (kind->install != PresetRendererInstall::WithoutAttributes) {
        for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
            const char* name = attributes[i];
            const char* value = attributes[i + 1];
            // A kind that registers no id passes `id` on like any other attribute, and one that no
            // one accepts is logged only if the kind has a message for it.
            if (kind->registersId && Is(name, "id"))
                id = value;
            else if (kind->applyAttribute && kind->applyAttribute(renderer, name, value))
                continue;
            else if (kind->unknownAttributeMessage)
                Log(0, tag, kind->unknownAttributeMessage, name);
        }
    }
    if (!installed) {
        // Only a file's first renderer is used; this one goes, and its id
        // never replaces an earlier entry.
        Discard(reader, renderer, kind->deallocate, kind);
        return;
    }
    if (kind->install == PresetRendererInstall::AfterAttributes)
        InstallRenderer(reader, renderer, kind);
    // The kind's setter goes in with the object, so a Speed naming this id receives both.
    if (id)
        XMLParserDelegate_SetTaggedObject(reader, id, renderer, kind->setter);
}

namespace {

// The brush a Brush element configures, and whether it is a new lone brush.
Brush* BrushTarget(XMLParserDelegate* reader, bool* lone)
{
    *lone = false;
    // With no renderer yet, the Brush element becomes the renderer itself. Otherwise it configures
    // a brush inside the current one, and a renderer without inner brushes makes the caller skip
    // the element.
    if (!reader->renderer) {
        *lone = true;
        return Brush_Alloc();
    }
    const PresetRendererKind* kind = reader->rendererKind;
    if (!kind || !kind->innerBrush)
        return nullptr;
    // Successive Brush elements address successive inner brushes. The count advances even when no
    // brush exists at that index.
    int32_t index = reader->brushCount++;
    return kind->innerBrush(reader->renderer, index);
}

void StartBrush(XMLParserDelegate* reader, const XML_Char** attributes)
{
    bool lone = false;
    Brush* brush = BrushTarget(reader, &lone);
    if (!brush) {
        Log(0, tag, "Brush element skipped: no brush to configure.\n");
        return;
    }
    for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        const char* name = attributes[i];
        const char* value = attributes[i + 1];
        // The id can be registered at once, unlike a surplus renderer's: this brush is either part
        // of the installed renderer or about to become it.
        if (Is(name, "id"))
            XMLParserDelegate_SetTaggedObject(reader, value, brush, Brush_SetValue);
        else if (!BrushElement_ApplyAttribute(brush, name, value, &reader->tapFlags))
            Log(0, tag, "Unknown Brush attribute %s.\n", name);
    }
    // Installed with the kind looked up for "Brush", so later Brush elements and id cleanup treat
    // it like any other renderer.
    if (lone) {
        reader->renderer = brush;
        reader->rendererDeallocator = Brush_Free;
        reader->rendererKind = PresetRendererKind_ForElement("Brush");
    }
}

// ---- Animators -----------------------------------------------------------------

void ReleaseAnimatorSlot(XMLParserDelegate* reader)
{
    void* animator = reader->animator;
    ObjectDeallocator deallocator = reader->animatorDeallocator;
    // Emptying the slot first also keeps UnbindAnimators, reached through Discard, from walking
    // the animator that is being freed.
    reader->animator = nullptr;
    reader->animatorDeallocator = nullptr;
    Discard(reader, animator, deallocator);
}

// Works as FilterChain does and also expects a filled slot. A lone Speed moves into the composite
// as it is, keeping its object and its id.
CompositeAnimator* AnimatorList(XMLParserDelegate* reader)
{
    if (reader->animatorDeallocator == CompositeAnimator_Free)
        return static_cast<CompositeAnimator*>(reader->animator);
    auto* composite = static_cast<CompositeAnimator*>(CompositeAnimator_Alloc());
    if (!composite)
        return nullptr;
    CompositeMember* lone = CompositeMember_Alloc(reader->animator, reader->animatorDeallocator);
    if (!lone) {
        CompositeAnimator_Free(composite);
        return nullptr;
    }
    Array_AddLast(composite->members, lone);
    reader->animator = composite;
    reader->animatorDeallocator = CompositeAnimator_Free;
    return composite;
}

void StartCompositeAnimator(XMLParserDelegate* reader, const XML_Char** attributes)
{
    // As with filters, the new composite is secured first, then replaces every animator read so
    // far.
    void* composite = CompositeAnimator_Alloc();
    if (!composite)
        return;
    ReleaseAnimatorSlot(reader);
    reader->animator = composite;
    reader->animatorDeallocator = CompositeAnimator_Free;
    for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        if (Is(attributes[i], "id"))
            XMLParserDelegate_SetTaggedObject(reader, attributes[i + 1], composite, nullptr);
    }
}

// One Speed attribute; false for a name a Speed does not know. `id` and
// `object` are the reader's, the rest the SpeedElement's.
bool ApplySpeedAttribute(XMLParserDelegate* reader, Speed* speed, const char* name, const char* value)
{
    if (Is(name, "id")) {
        XMLParserDelegate_SetTaggedObject(reader, value, speed, nullptr);
        return true;
    }
    if (Is(name, "object")) {
        // The id is looked up now, so it must belong to an element read earlier. The attribute
        // counts as known even when the id is not found, and nothing is logged.
        XMLParserDelegate_SetAnimatorObject(reader, speed, value);
        return true;
    }
    // The reader's layerMaxSpeed is passed along so that a Speed's attributes can update the value
    // reported for the whole layer.
    return SpeedElement_ApplyAttribute(speed, name, value, &reader->layerMaxSpeed);
}

void ReadSpeedAttributes(XMLParserDelegate* reader, Speed* speed, const XML_Char** attributes)
{
    for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        if (!ApplySpeedAttribute(reader, speed, attributes[i], attributes[i + 1]))
            Log(0, tag, "Unknown Speed attribute %s.\n", attributes[i]);
    }
}

void StartSpeed(XMLParserDelegate* reader, const XML_Char** attributes)
{
    // The first Speed fills the slot alone; each later one goes into a composite, made on demand
    // around the first.
    if (!reader->animator) {
        Speed* speed = static_cast<Speed*>(Speed_Alloc());
        if (!speed)
            return;
        ReadSpeedAttributes(reader, speed, attributes);
        reader->animator = speed;
        reader->animatorDeallocator = Speed_Free;
        return;
    }
    CompositeAnimator* composite = AnimatorList(reader);
    if (!composite)
        return;
    Speed* speed = static_cast<Speed*>(CompositeAnimator_AddAnimator(composite, Speed_Alloc, Speed_Free));
    if (speed)
        ReadSpeedAttributes(reader, speed, attributes);
}

// Hands the object over and empties the slot, so XMLParserDelegate_Free will not free it as well.
// The slot is emptied even if the caller passes no place for the deallocator, which is then lost.
void* TakeSlot(void*& slot, ObjectDeallocator& slotDeallocator, ObjectDeallocator* deallocator)
{
    void* object = slot;
    if (deallocator)
        *deallocator = slotDeallocator;
    slot = nullptr;
    slotDeallocator = nullptr;
    return object;
}

} // namespace

XMLParserDelegate* XMLParserDelegate_Alloc()
{
    XMLParserDelegate* reader = new (std::nothrow) XMLParserDelegate{};
    if (!reader)
        return nullptr;
    reader->taggedObjects = Dictionary_CreateWithStringKeys();
    PresetSettings_SetDefaults(&reader->settings);
    // The layer's speed limit starts at the minimum and stays there if no Speed changes it.
    reader->layerMaxSpeed = XMLParserDelegateMinimumMaxSpeed;
    return reader;
}

void XMLParserDelegate_Free(XMLParserDelegate* reader)
{
    if (!reader)
        return;
    // The records are moved into an array and deleted one by one because the reader allocated
    // them. They only borrow their objects, which are freed through the slots below.
    Array* records = Array_Alloc();
    Dictionary_RemoveAll(reader->taggedObjects, records);
    for (ArrayIterator i = Array_Iterator(records); ArrayIterator_Continue(i); i = ArrayIterator_Next(i))
        delete static_cast<XMLParserTaggedObject*>(ArrayIterator_GetData(i));
    Array_Free(records);
    Dictionary_Free(reader->taggedObjects);
    reader->taggedObjects = nullptr;
    // A slot whose object was taken is null and is skipped.
    if (reader->filter && reader->filterDeallocator)
        reader->filterDeallocator(reader->filter);
    if (reader->renderer && reader->rendererDeallocator)
        reader->rendererDeallocator(reader->renderer);
    if (reader->animator && reader->animatorDeallocator)
        reader->animatorDeallocator(reader->animator);
    delete reader;
}

void XMLParserDelegate_SetParser(XMLParserDelegate* reader, XML_Parser parser)
{
    // Expat hands this pointer back to the handlers, so the reader must outlive the parsing.
    XML_SetUserData(parser, reader);
    XML_SetElementHandler(parser, XMLParserDelegate_StartElement, XMLParserDelegate_EndElement);
}

void XMLParserDelegate_StartElement(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    auto* reader = static_cast<XMLParserDelegate*>(userData);
    if (!reader || !name || !attributes)
        return;
    if (Is(name, "Preset")) {
        ReadPreset(reader, attributes);
    } else if (Is(name, "CompositeFilter")) {
        StartCompositeFilter(reader, attributes);
    } else if (Is(name, "Chaikin")) {
        StartPointFilter(reader, false, attributes);
    } else if (Is(name, "PT1")) {
        StartPointFilter(reader, true, attributes);
    } else if (Is(name, "Brush")) {
        // Brush is tested before the table of renderer kinds, since the element may configure a
        // brush inside the current renderer instead of creating one.
        StartBrush(reader, attributes);
    } else if (Is(name, "CompositeAnimator")) {
        StartCompositeAnimator(reader, attributes);
    } else if (Is(name, "Speed")) {
        StartSpeed(reader, attributes);
    } else if (const PresetRendererKind* kind = PresetRendererKind_ForElement(name)) {
        // A name found in no table entry is passed over without a log.
        XMLParserDelegate_StartRendererElement(reader, kind, attributes);
    }
}

// Each element is handled completely when it starts, so nesting has no effect and only document
// order counts.
void XMLParserDelegate_EndElement(void*, const XML_Char*)
{
}

bool XMLParserDelegate_ParseDocument(XMLParserDelegate* reader, const void* bytes, size_t length)
{
    // Expat takes the length as an int, so a larger one would not survive the cast below.
    if (!reader || (!bytes && length > 0) || length > static_cast<size_t>(INT_MAX))
        return false;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return false;
    XMLParserDelegate_SetParser(reader, parser);
    // The final flag is 1 because the whole document comes in one call. On false, whatever was
    // read before the error stays in the reader until it is taken or freed.
    bool accepted = XML_Parse(parser, static_cast<const char*>(bytes), static_cast<int>(length), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return accepted;
}

// Despite the name nothing is copied: ownership passes to the caller, and a second call answers
// null unless another filter was read in between.
void* XMLParserDelegate_CopyActiveFilter(XMLParserDelegate* reader, ObjectDeallocator* deallocator)
{
    return TakeSlot(reader->filter, reader->filterDeallocator, deallocator);
}

void* XMLParserDelegate_CopyActiveRenderer(XMLParserDelegate* reader, ObjectDeallocator* deallocator)
{
    // The kind describes the object in the slot, so it has to go with it.
    reader->rendererKind = nullptr;
    return TakeSlot(reader->renderer, reader->rendererDeallocator, deallocator);
}

void* XMLParserDelegate_CopyActiveAnimator(XMLParserDelegate* reader, ObjectDeallocator* deallocator)
{
    return TakeSlot(reader->animator, reader->animatorDeallocator, deallocator);
}

namespace {

// Returns plain settings by value. For a PresetText the compiler prefers the overload below, which
// answers its characters, so one macro serves both sorts of setting.
template <typename Value>
Value Answer(const Value& value)
{
    return value;
}

// Takes a reference so that the text is read from the reader's own settings and not from a
// temporary copy.
const char* Answer(const PresetText& value)
{
    return PresetText_Get(&value);
}

} // namespace

// Expands to one getter per entry of PENOLITH_PRESET_SETTINGS, so a setting added to that list
// gains its getter here. The attribute and initial arguments are not used in this expansion.
#define PENOLITH_PRESET_GETTER(kind, Name, attribute, initial)                  \
    PresetResult##kind XMLParserDelegate_GetActive##Name(XMLParserDelegate* reader) \
    {                                                                           \
        return Answer(reader->settings.Name);                                   \
    }
PENOLITH_PRESET_SETTINGS(PENOLITH_PRESET_GETTER)
#undef PENOLITH_PRESET_GETTER

float XMLParserDelegate_GetActiveLayerMaxSpeed(XMLParserDelegate* reader)
{
    // Written by hand because the value is gathered from Speed elements and is not part of the
    // settings list.
    return reader->layerMaxSpeed;
}

void XMLParserDelegate_SetGrain(XMLParserDelegate* reader, const char* text)
{
    // Overwrites what the document supplied; the generated getter answers the new text from then
    // on. The three setters below do the same for their fields.
    PresetText_Set(&reader->settings.LayerGrain, text);
}

void XMLParserDelegate_SetGrain1(XMLParserDelegate* reader, const char* text)
{
    PresetText_Set(&reader->settings.LayerGrain1, text);
}

void XMLParserDelegate_SetDarkenEdgesNoiseFile(XMLParserDelegate* reader, const char* text)
{
    PresetText_Set(&reader->settings.LayerDarkenEdgesNoiseFile, text);
}

void XMLParserDelegate_SetDarkenEdgesNoiseFile1(XMLParserDelegate* reader, const char* text)
{
    PresetText_Set(&reader->settings.LayerDarkenEdgesNoiseFile1, text);
}

void XMLParserDelegate_SetTaggedObject(XMLParserDelegate* reader, const char* id, void* object, ObjectSetter setter)
{
    if (!reader || !id)
        return;
    auto* tagged = new (std::nothrow) XMLParserTaggedObject{object, setter};
    if (!tagged)
        return;
    // The last registration of an id wins. Setting an entry hands back the record it replaced, or
    // null, which delete accepts. If the new record cannot be allocated, the earlier entry stays.
    delete static_cast<XMLParserTaggedObject*>(Dictionary_Set(reader->taggedObjects, id, tagged));
}

void XMLParserDelegate_SetAnimatorObject(XMLParserDelegate* reader, void* animator, const char* id)
{
    if (!reader || !id)
        return;
    auto* tagged = static_cast<XMLParserTaggedObject*>(Dictionary_Get(reader->taggedObjects, id));
    // An unknown id leaves the animator's current binding as it was.
    if (!tagged)
        return;
    // Object and setter are copied out of the record, so registering the id again later does not
    // redirect this animator. The cast from an untyped pointer needs the Animator to sit at the
    // very start of the Speed that callers pass.
    Animator_SetObject(static_cast<Animator*>(animator), tagged->object);
    Animator_SetObjectSetter(static_cast<Animator*>(animator), tagged->setter);
}
