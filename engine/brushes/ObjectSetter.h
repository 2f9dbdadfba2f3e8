// ObjectSetter: the callback through which an animator sets one keyed value
// on the object it drives.
//
// Each settable object kind has one setter (`Brush_SetValue`,
// `Smudge_SetValue`, `Pixelator_SetValue`); it compares the key with the
// keys it knows and sets the matching value, and an unknown key changes
// nothing. Values travel as float words (`PtrFromFloat`). The record lives
// for the call only; the key is borrowed.
#pragma once

struct ObjectSetterArguments {
    void* object;     // the driven object
    const char* key;  // "brushWidth", "color.a", "width" ...
    void* value;      // float word
    void* travelled;  // float word: stroke distance covered when the value was computed
};

using ObjectSetter = void (*)(const ObjectSetterArguments* arguments);
