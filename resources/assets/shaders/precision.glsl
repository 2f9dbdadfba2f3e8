// Shared by every stage: default float precision for GLSL ES 1.00; desktop
// GLSL 1.10 has no precision qualifiers and skips this.
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
