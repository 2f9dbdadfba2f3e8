// SpeedElement: the attributes of a preset file's `Speed` element.
//
// Each known attribute sets one parameter of the Speed, through the
// `Animator` operations (key, values, curve; floats as float words) or the
// Speed accessors. `fromSpeed` and `toSpeed` also raise the file's layer
// maximum speed to their value unless it is already larger. `id` and
// `object` (which name other elements) are the preset reader's
// (XMLParserDelegate.h).
#pragma once

struct Speed;

// Applies one attribute (name and value borrowed). Answers false, changing
// nothing, for a name the element does not know. maxSpeed may be null.
bool SpeedElement_ApplyAttribute(Speed* speed, const char* name, const char* value, float* maxSpeed);
