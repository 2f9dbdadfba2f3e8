/* The engine's shared library is its static core linked whole; a library
 * target needs at least one source of its own, and this is it. */
typedef int penolith_engine_export_anchor;
