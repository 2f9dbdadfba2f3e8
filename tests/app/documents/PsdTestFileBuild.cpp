// The PSD file builder of the PSD parser's tests, built into this program
// too so that the import tests make their PSD files the same way.
#include "psdparser/PsdTestFile.cpp"
