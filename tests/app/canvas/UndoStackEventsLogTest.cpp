// The wrapper's undo-stack events, scenario by scenario, written as a
// readable log and compared with tests/fixtures/canvas/undo-stack-events.txt.
//
// Each event goes the engine's way: scripted on the fake PE, sent from
// PEOnDrawFrame to the registered handler with the record name boxed as the
// engine boxes it. After each event the log shows `layersInfo` (index,
// hidden, opacity percent, blend mode, alpha lock when set), the document's
// modified layers in the order they were added, and every diagnostic the
// wrapper logged apart from its "method name" line. "op:" lines are the
// wrapper's own layer operation that precedes the engine's records (the
// layer operations themselves are tested elsewhere; here they are applied
// to `layersInfo` directly).
#include "canvas/PenolithEngineWrapper.h"

#include "LayersInfoLog.h"
#include "fakepe/FakePE.h"
#include "support/ConsoleLogCapture.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

using foundation::Array;
using foundation::Dictionary;
using foundation::Number;
using foundation::Ref;

namespace {

// The bit pattern of a float opacity as the engine writes it in a record.
uint32_t Bits(float opacity)
{
    // Copying the bytes reads the float's representation without the undefined behaviour of a
    // pointer cast. For example, 1.0f gives 1065353216.
    uint32_t bits;
    std::memcpy(&bits, &opacity, sizeof bits);
    return bits;
}

// Drives one wrapper and builds the log. The operations write a line of their own, and those that
// can change the layers then call `Show`. State carries over between scenario functions: `Title`
// empties the modified layers, but the entries stay until `Configure` sets a new count, so the
// order of calls is part of the expected text.
class Scenario {
public:
    Scenario()
    {
        // The fake's state is shared by the whole process, so leftovers of an earlier test are
        // cleared before the wrapper is made. The destructor clears it again for the next one.
        FakePE_Reset();
        wrapper = PenolithEngineWrapper::make();
        modified = Array::Make();
        // The lambda captures `this` and hands out a raw pointer, so the Scenario must stay where
        // it is and keep `modified` alive while the wrapper is in use.
        wrapper->setModifiedLayersProvider([this] { return modified.Get(); });
        wrapper->setReady(true);
    }

    ~Scenario() { FakePE_Reset(); }

    std::string Log() const { return log.str(); }

    // A scenario of its own: a document with no modified layer yet.
    void Title(const std::string& title)
    {
        modified->RemoveAllObjects();
        log << "\n== " << title << "\n";
    }

    void Configure(uint64_t count)
    {
        wrapper->configureNumberOfLayers(count);
        log << "configure " << count << "\n";
        Show();
    }

    // Gives entry i non-default values, so that moves and restores show.
    void SetEntry(uint64_t i, bool hidden, double opacity, long long mode)
    {
        // The entry is changed in place inside `layersInfo`, and `i` must be an existing index.
        // `opacity` is in percent, so 40 means 0.4 in a record.
        auto* entry = foundation::As<Dictionary>(wrapper->layersInfo()->ObjectAtIndex(i));
        entry->SetObjectForKey(Number::MakeBool(hidden).Get(), PenolithLayerInfoHiddenKey);
        entry->SetObjectForKey(Number::MakeDouble(opacity).Get(), PenolithLayerInfoOpacityKey);
        entry->SetObjectForKey(Number::MakeLongLong(mode).Get(), PenolithLayerInfoBlendModeKey);
        log << "set " << i << "\n";
        Show();
    }

    void SetAlphaLocked(uint64_t i)
    {
        auto* entry = foundation::As<Dictionary>(wrapper->layersInfo()->ObjectAtIndex(i));
        entry->SetObjectForKey(Number::MakeBool(true).Get(), PenolithLayerInfoAlphaLockedKey);
        log << "set " << i << " alpha locked\n";
        Show();
    }

    void RemoveEntry(uint64_t i)
    {
        // Later entries move down by one, so removing two entries has to start with the higher
        // index.
        wrapper->layersInfo()->RemoveObjectAtIndex(i);
        log << "op: remove entry " << i << "\n";
        Show();
    }

    void InsertDefaultEntry(uint64_t i)
    {
        // `i` may equal the number of entries, which appends, as the add-layer scenario does.
        wrapper->layersInfo()->InsertObjectAtIndex(PenolithEngineWrapper::defaultLayerInfo().Get(), i);
        log << "op: insert default entry at " << i << "\n";
        Show();
    }

    void InsertCopy(uint64_t from, uint64_t at)
    {
        // A new dictionary takes over each key and value. Inserting the same dictionary twice
        // would make a later change to one layer show on both.
        Ref<Dictionary> copy = Dictionary::Make();
        auto* entry = foundation::As<Dictionary>(wrapper->layersInfo()->ObjectAtIndex(from));
        entry->ForEach([&copy](foundation::Object* key, foundation::Object* value) { copy->SetObjectForKey(value, key); });
        wrapper->layersInfo()->InsertObjectAtIndex(copy.Get(), at);
        log << "op: insert a copy of entry " << from << " at " << at << "\n";
        Show();
    }

    void MoveEntry(uint64_t from, uint64_t to)
    {
        // The reference keeps the entry alive between removal and insertion, when the array no
        // longer holds it. `to` counts in the shortened array: moving 1 to 3 in A B C D gives A C
        // D B.
        Ref<foundation::Object> entry = Ref<foundation::Object>::Retain(wrapper->layersInfo()->ObjectAtIndex(from));
        wrapper->layersInfo()->RemoveObjectAtIndex(from);
        wrapper->layersInfo()->InsertObjectAtIndex(entry.Get(), to);
        log << "op: move entry " << from << " to " << to << "\n";
        Show();
    }

    void Save()
    {
        // Emptying the list before an event makes the next "modified" line show what that event
        // alone added.
        modified->RemoveAllObjects();
        log << "saved: modified layers emptied\n";
    }

    void NoDocument()
    {
        // The provider is not put back, so every later event of this Scenario runs without a
        // document. `Show` still prints the fixture's own array.
        wrapper->setModifiedLayersProvider([] { return static_cast<Array*>(nullptr); });
        log << "no current document\n";
    }

    void Event(FakePEUndoEvent event, const std::string& name)
    {
        // Indexed by the enum's value, so the words must stay in the order of `FakePEUndoEvent`.
        static const char* const Words[] = {"stack", "undo", "redo", "unstack"};
        log << Words[static_cast<int>(event)] << " " << name << "\n";
        // Capturing starts just before the event is scripted, so messages from earlier steps stay
        // out of this event's log.
        ConsoleLogCapture console;
        FakePE_ScriptUndoEvent(event, name);
        PEOnDrawFrame();
        // Diagnostics are recognised by " : " in their text. A message without it, such as the
        // wrapper's "method name" line, is dropped and does not reach the expected file.
        for (const std::string& message : console.Messages())
            if (message.find(" : ") != std::string::npos)
                log << "  log: " << message << "\n";
        Show();
    }

    void Stack(const std::string& name) { Event(FakePEUndoEvent::Stack, name); }
    void Undo(const std::string& name) { Event(FakePEUndoEvent::Undo, name); }
    void Redo(const std::string& name) { Event(FakePEUndoEvent::Redo, name); }
    void Unstack(const std::string& name) { Event(FakePEUndoEvent::Unstack, name); }

private:
    void Show()
    {
        log << "  layers:";
        Array* info = wrapper->layersInfo();
        for (size_t i = 0; i < info->Count(); ++i) {
            auto* entry = foundation::As<Dictionary>(info->ObjectAtIndex(i));
            // Null when the entry has no alpha lock key, and then nothing is printed. " unlocked"
            // therefore means that the key is present and false, which differs from absent.
            auto* locked = foundation::As<Number>(entry->ObjectForKey(PenolithLayerInfoAlphaLockedKey));
            log << " " << i << "[" << LayersInfoLog_Entry(entry)
                << (locked ? (locked->BoolValue() ? " locked" : " unlocked") : "") << "]";
        }
        log << "\n  modified:" << LayersInfoLog_Modified(modified.Get()) << "\n";
    }

    Ref<PenolithEngineWrapper> wrapper;
    Ref<Array> modified;
    std::ostringstream log;
};

// Builds a record with the old bits before the new ones, all in decimal. The parameters are 64
// bits wide so that a test can also set bits above the float's 32.
std::string Opacity(uint64_t index, uint64_t oldBits, uint64_t newBits)
{
    return "setLayerOpacity#" + std::to_string(index) + "#" + std::to_string(oldBits) + "#" + std::to_string(newBits);
}

// Sends each record name in all four directions, emptying the modified layers before each event.
// The four entries are not configured again between names, so what an undo or redo changes is
// still there for the next name. Reordering the names can therefore change the log.
void EveryPrefix(Scenario& s)
{
    s.Title("every prefix stacked, undone, redone and dropped, four layers");
    s.Configure(4);
    const char* const names[] = {
        "layer#2#1",
        "layer#4294967295#1",
        "layer#4294967294#1",
        "flipLayerH#1",
        "flipLayerV#3",
        "hideLayer#2#0#1",
        "setLayerCompositingMode#1#0#11",
        "setLayerOpacity#3#1061997773#1065353216",
        "colormap#0",
        "paper",
        "group#0x5581a2c0",
        "stroke#7",
        "move#1",
    };
    for (const char* name : names) {
        s.Save();
        s.Stack(name);
        s.Save();
        s.Undo(name);
        s.Save();
        s.Redo(name);
        s.Save();
        s.Unstack(name);
    }
}

void OpacityBitPatterns(Scenario& s)
{
    s.Title("opacity bit patterns times 100");
    s.Configure(2);
    const uint64_t patterns[] = {
        0,                                  // 0
        Bits(1.0f),                         // 100
        1061997773,                         // 0.8 at single precision
        Bits(0.75f),
        Bits(0.01f),                        // the engine's lowest preset opacity
        Bits(0.4f),
        1,                                  // the smallest subnormal
        (uint64_t{1} << 32) | Bits(0.25f),  // only the low 32 bits count
    };
    // Each step changes the value, so the log shows which number was read.
    for (uint64_t pattern : patterns) {
        // Redo takes the new value and undo the old one, so for the pattern of 0.75 the four steps
        // show 75, 50, 75, 50. Reading the wrong number would show the two values swapped.
        s.Redo(Opacity(1, Bits(0.5f), pattern));
        s.Undo(Opacity(1, Bits(0.5f), pattern));
        s.Undo(Opacity(1, pattern, Bits(0.5f)));
        s.Redo(Opacity(1, pattern, Bits(0.5f)));
    }
}

void DeleteGroup(Scenario& s)
{
    s.Title("delete layer 1 of four, undo and redo of its group");
    s.Configure(4);
    // Values unlike the defaults, so the log shows whether undo brings them back or leaves a
    // default entry.
    s.SetEntry(1, true, 40, 11);
    s.SetAlphaLocked(1);
    s.SetEntry(2, false, 70, 1);
    s.Save();
    // The wrapper's own operation comes before the engine's records, so the entry is already gone
    // when they are stacked.
    s.RemoveEntry(1);
    // Old and new are equal in this group's records: they do not describe a change but carry the
    // deleted layer's values for the undo.
    std::string opacity = Opacity(1, Bits(0.4f), Bits(0.4f));
    const std::string group[] = {"layer#1#0", "hideLayer#1#1#1", "setLayerCompositingMode#1#11#11", opacity,
                                 "deleteLayer#1"};
    for (const std::string& name : group)
        s.Stack(name);
    s.Stack("group#0x1");
    s.Save();
    // Undo runs backwards, so "deleteLayer#1" comes first and entry 1 exists again before the
    // other records set its hidden flag, mode and opacity. Forwards, those values would land on
    // the layer that had moved into index 1.
    for (int i = 4; i >= 0; --i)
        s.Undo(group[i]);
    s.Undo("group#0x1");
    s.Save();
    for (const std::string& name : group)
        s.Redo(name);
    s.Redo("group#0x1");
    s.Save();
    // The group's own record is dropped ahead of its members here, whereas in the other directions
    // it follows them.
    s.Unstack("group#0x1");
    for (const std::string& name : group)
        s.Unstack(name);
}

void MergeGroup(Scenario& s)
{
    s.Title("merge layer 3 down into layer 2 of five, undo and redo of its group");
    s.Configure(5);
    s.SetEntry(2, false, 60, 2);
    s.SetEntry(3, true, 30, 12);
    s.SetEntry(4, false, 100, 4);
    s.Save();
    // Entry 3 goes before entry 2; the other way round, the second removal would hit the former
    // entry 4. One default entry then takes the merged layer's place, so five entries become four.
    s.RemoveEntry(3);
    s.RemoveEntry(2);
    s.InsertDefaultEntry(2);
    const std::string group[] = {"layer#3#0",
                                 "hideLayer#3#1#1",
                                 "setLayerCompositingMode#3#12#12",
                                 Opacity(3, Bits(0.3f), Bits(0.3f)),
                                 "layer#2#0",
                                 "hideLayer#2#0#0",
                                 "setLayerCompositingMode#2#2#2",
                                 Opacity(2, Bits(0.6f), Bits(0.6f)),
                                 "mergeLayer#3#2"};
    for (const std::string& name : group)
        s.Stack(name);
    s.Save();
    // "mergeLayer#3#2" is last in the group and so undone first, which brings back both entries
    // before the records for 2 and 3 set their values.
    for (int i = 8; i >= 0; --i)
        s.Undo(group[i]);
    s.Save();
    for (const std::string& name : group)
        s.Redo(name);
    s.Save();
    s.Unstack("mergeLayer#3#2");

    s.Title("merge record whose lower layer lies above the upper one, five layers");
    s.Configure(5);
    s.SetEntry(3, false, 50, 3);
    s.SetEntry(4, false, 100, 4);
    // The first number is the upper layer and the second the lower one, so 1 and 3 are in the
    // unusual order. The undo is sent with no merge before it.
    s.Undo("mergeLayer#1#3");
    s.Redo("mergeLayer#1#3");
}

void DuplicateAndMove(Scenario& s)
{
    s.Title("duplicate layer 1 of three");
    s.Configure(3);
    s.SetEntry(1, false, 50, 9);
    s.SetAlphaLocked(1);
    s.Save();
    // The copy goes directly above its source and takes the alpha lock along, since every key is
    // copied.
    s.InsertCopy(1, 2);
    s.Stack("duplicateLayer#1");
    s.Save();
    s.Undo("duplicateLayer#1");
    s.Redo("duplicateLayer#1");
    // The copy is an entry of its own: hiding it leaves entry 1 visible.
    s.Redo("hideLayer#2#0#1");

    s.Title("move layer 1 to 3 of four");
    s.Configure(4);
    // The blend modes 1, 2 and 3 serve as labels: after the move, the modes read 0, 2, 3, 1 from
    // the bottom index up.
    s.SetEntry(1, false, 100, 1);
    s.SetEntry(2, false, 100, 2);
    s.SetEntry(3, false, 100, 3);
    s.Save();
    s.MoveEntry(1, 3);
    s.Stack("move#1#3");
    s.Save();
    s.Undo("move#1#3");
    s.Redo("move#1#3");
    s.Save();
    // No entry is moved before this record, so the log shows what stacking alone does.
    s.Stack("move#3#0");
    s.Save();
    s.Unstack("move#3#0");
    s.Unstack("duplicateLayer#1");
}

void AddLayerGroup(Scenario& s)
{
    s.Title("add layer with a Multiply brush, two layers");
    s.Configure(2);
    s.Save();
    s.InsertDefaultEntry(2);
    s.Stack("addLayer#1024#768");
    s.Stack("setLayerCompositingMode#2#0#1");
    s.Stack("group#0x2");
    s.Save();
    // The mode record goes first because entry 2 exists only until "addLayer" is undone. The redo
    // below runs the other way, adding the entry before setting its mode.
    s.Undo("setLayerCompositingMode#2#0#1");
    s.Undo("addLayer#1024#768");
    s.Undo("group#0x2");
    s.Save();
    s.Redo("addLayer#1024#768");
    s.Redo("setLayerCompositingMode#2#0#1");
    s.Redo("group#0x2");
    s.Save();
    s.Unstack("addLayer#1024#768");
}

// The valid range depends on the direction. With three entries, undoing a delete inserts and could
// still use index 3, so 4 is the first bad one; redoing it removes, so 3 is already bad. Undoing
// "duplicateLayer#2" needs a copy at index 3, which does not exist. For 18446744073709551615, the
// largest 64-bit value, adding one wraps to 0 and would look like a valid index.
void OutOfRange(Scenario& s)
{
    s.Title("indices beyond the layers: logged and ignored, three layers");
    s.Configure(3);
    s.SetEntry(2, true, 20, 5);
    // Every record below names an index the three entries do not have, for
    // the direction it is sent in; `layersInfo` must come through unchanged.
    const std::pair<FakePEUndoEvent, const char*> events[] = {
        {FakePEUndoEvent::Undo, "deleteLayer#4"},
        {FakePEUndoEvent::Redo, "deleteLayer#3"},
        {FakePEUndoEvent::Undo, "mergeLayer#5#4"},
        {FakePEUndoEvent::Undo, "mergeLayer#4#1"},
        {FakePEUndoEvent::Redo, "mergeLayer#3#2"},
        {FakePEUndoEvent::Redo, "mergeLayer#2#3"},
        {FakePEUndoEvent::Undo, "duplicateLayer#2"},
        {FakePEUndoEvent::Undo, "duplicateLayer#18446744073709551615"},
        {FakePEUndoEvent::Redo, "duplicateLayer#3"},
        {FakePEUndoEvent::Undo, "move#0#3"},
        {FakePEUndoEvent::Undo, "move#3#0"},
        {FakePEUndoEvent::Redo, "move#0#3"},
        {FakePEUndoEvent::Redo, "move#3#0"},
        {FakePEUndoEvent::Undo, "hideLayer#3#0#1"},
        {FakePEUndoEvent::Redo, "hideLayer#3#0#1"},
        {FakePEUndoEvent::Undo, "setLayerCompositingMode#4294967295#0#1"},
        {FakePEUndoEvent::Redo, "setLayerCompositingMode#4294967295#0#1"},
        {FakePEUndoEvent::Undo, "setLayerOpacity#3#0#0"},
        {FakePEUndoEvent::Redo, "setLayerOpacity#3#0#0"},
    };
    for (const auto& [event, name] : events) {
        s.Save();
        s.Event(event, name);
    }
    // Stacked records only add indices: a delete beyond the layers adds none.
    s.Save();
    s.Stack("deleteLayer#3");

    s.Title("undo of an added layer with no entry left");
    s.Configure(1);
    // Leaves no entries at all, so the undo has no last entry to remove. Count minus one would
    // wrap around for an unsigned zero.
    s.RemoveEntry(0);
    s.Undo("addLayer#1024#768");
    s.Stack("addLayer#1024#768");
    s.Redo("addLayer#1024#768");
}

// Has to run last, because `NoDocument` cannot be reversed on the same Scenario. The two redo
// records still act on the three entries, while no layer can be noted as modified.
void WithoutDocument(Scenario& s)
{
    s.Title("no current document: layer information only");
    s.Configure(3);
    s.NoDocument();
    s.Stack("layer#1#1");
    s.Redo("hideLayer#1#0#1");
    s.Redo("deleteLayer#2");
}

// All scenarios share one Scenario and one log, so adding, removing or reordering a call changes
// the text the fixture file must hold.
TEST(UndoStackEventsLog, MatchesTheExpectedScenarios)
{
    Scenario s;
    EveryPrefix(s);
    OpacityBitPatterns(s);
    DeleteGroup(s);
    MergeGroup(s);
    DuplicateAndMove(s);
    AddLayerGroup(s);
    OutOfRange(s);
    WithoutDocument(s);

    std::string actual = s.Log();
    std::string expectedPath = PENOLITH_TEST_FIXTURES_DIR "/canvas/undo-stack-events.txt";
    std::string expected = LayersInfoLog_ReadFile(expectedPath);
    if (actual != expected) {
        std::string actualPath = ::testing::TempDir() + "undo-stack-events.actual.txt";
        // Binary mode keeps the line ends as logged, so the two files can be compared directly.
        // The temporary stream closes at the end of the statement, and the file is complete before
        // the failure names it.
        std::ofstream(actualPath, std::ios::binary) << actual;
        ADD_FAILURE() << "the log differs from " << expectedPath << "; this run's log: " << actualPath;
    }
}

} // namespace
