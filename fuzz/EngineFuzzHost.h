// EngineFuzzHost: the engine as the engine fuzz entries drive it, on the
// tests' headless llvmpipe context.
//
// The first call makes the context, a small view and the document (surface
// created and sized once, drawing on layer 1); every EngineFuzzHost_Rebuild
// inputs the surface is made again, so state that slipped past the resets
// cannot pile up. Between inputs the stroke in progress is cancelled, the
// queue drained, the undo records dropped and the replay settings put back,
// so each input starts from the same engine. Stops the process when no
// context can be made (nothing could be tested).
#pragma once

constexpr int EngineFuzzHost_Width = 64;
constexpr int EngineFuzzHost_Height = 48;
constexpr int EngineFuzzHost_Rebuild = 200;

// Readies the engine for the next input.
void EngineFuzzHost_Begin();
// Runs one engine frame on the view.
void EngineFuzzHost_Frame();
// Cancels what an input left in progress and settles its events.
void EngineFuzzHost_End();
