// A stamp without a grain, straight (not premultiplied) colour out: the
// tip's alpha (texture unit 0) is the coverage of the vertex colour.
#include "precision.glsl"

uniform sampler2D inputImageTexture;

varying vec2 textureCoordinate;
varying vec4 vertexColor;

void main()
{
    float alpha = vertexColor.a * texture2D(inputImageTexture, textureCoordinate).a;
    gl_FragColor = vec4(vertexColor.rgb, alpha);
}
