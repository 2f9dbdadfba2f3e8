// The panel tests keep their user defaults in a private file, as the canvas
// tests do: the engine wrapper they make writes its settings there, never to
// the user's. One set-up serves both programs.
#include "app/canvas/CanvasTestEnvironment.cpp"
