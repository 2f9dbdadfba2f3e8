// FOUNDATION_API marks what libPenolithFoundation exports. Code that includes
// these headers may be built with hidden visibility (the engine is); the mark
// keeps its references to the library's classes and functions resolvable.
#pragma once

#define FOUNDATION_API __attribute__((visibility("default")))
