// The context's matrices and the position of a 2D vertex.
uniform mat4 projection;
uniform mat4 modelView;

vec4 transformPosition(vec2 position)
{
    vec4 clip = projection * modelView * vec4(position, 0.0, 1.0);
    // The engine draws flat without a depth test, and its model-view puts
    // quads on the near plane, where rounding could clip them away.
    clip.z = 0.0;
    return clip;
}
