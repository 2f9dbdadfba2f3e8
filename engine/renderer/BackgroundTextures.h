// BackgroundTextures: the images the frame draws behind the document.
//
// The background texture ("backgroundTexture", `backgroundTextureID`) fills
// `backgroundTextureFrame` in the view, optionally under a white veil; the
// checker ("checkerTexture", `checkerTextureID`, tiled) shows where the
// paper layer is hidden. The host sets them with PESetBackgroundTexture and
// PESetCheckerTexture (queued: the pixels are copied, the texture made in the
// next frame's drain) and the background's frame, visibility and veil at
// once. Null pixels remove the texture.
//
// Ownership: the registry entry of each name holds one reference of this
// module while set. Pixels are tight RGBA rows; a buffer shorter than
// width x height x 4 bytes is refused (logged) instead of read past its end.
#pragma once
