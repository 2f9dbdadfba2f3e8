// The canvas display tests' fixture, shared with this program's layer panel
// tests (one definition per program).
#include "app/canvas-display/CanvasDisplayTest.cpp"
