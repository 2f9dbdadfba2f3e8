// StrokeReplay: replaying the stroke record stream, one record per call.
//
// PEReplay takes one record (RecordEvent.h) as a data object, seeds the C
// library's generator with the record's seed, remembers its type and acts
// on it by calling the entry points a host would have called: a header
// loads the recorded preset at once and sets the brush width (scaled to
// the replay document), alpha, opacity, angle (turned with the replay),
// compositing mode and colour; touch, stylus and tap records call the input
// entry points at the mapped position (ReplayMapping.h, then the current
// layer's frame to screen pixels); fill records call the fill entry points.
// A touch or stylus begin with user data sends it first to the replay
// handler's "onReplayNeeded" "([B)V".
//
// Records come from outside and are checked before anything happens:
//  - a record whose size field is under 12, or claims more bytes than the
//    data object holds, is refused and answers 0: it has no extent a caller
//    stepping through a stream could trust;
//  - a record shorter than its type needs, a header whose document size is
//    not a positive number, a header during a live stroke or a drawing
//    callback (it would swap the renderer under the stroke), and a position
//    record before any header (no recorded size to map with) are refused
//    with a log line and answer their size: they were read, and the next
//    record follows them;
//  - the preset path and grain names are read NUL-terminated whatever the
//    record holds, and the preset path reaches the asset lookup only when
//    it is relative and under "xmls/" without "." or ".." parts.
// A refused record changes nothing: not the generator, the remembered type
// nor the brush. A type above 10 only seeds the generator, is remembered
// and answers its size.
//
// Locking: PEReplay takes the engine lock only for a header (the preset
// load and brush settings run at once); the entry points it calls take it
// themselves. The replay settings are plain values set without a lock.
#pragma once

// True for a preset path a replayed header may load: non-empty, relative,
// under "xmls/", and without "." or ".." parts.
bool StrokeReplay_IsAcceptedPresetPath(const char* path);
