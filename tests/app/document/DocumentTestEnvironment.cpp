// The document tests keep their user defaults in a private file, as the
// canvas tests do: the engine wrapper and the new-document sheet write their
// settings there, never to the user's. One set-up serves both programs.
#include "app/canvas/CanvasTestEnvironment.cpp"
